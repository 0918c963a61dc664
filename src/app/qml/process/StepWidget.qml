import QtQuick
import Tolmo

// One widget of a step panel or of the help panel, drawn by the template it was copied from.
Loader {
    id: widget

    required property NodeProxy node
    // The answers of a step (yes/no, the value, the anomaly question), drawn in the panel's answer
    // area rather than among its texts.
    readonly property bool answer: node.templ === "buttonDecisionContent" || node.templ === "labelDecisionContent"
                                   || node.templ === "labelCompliance"
    // Whether this column draws the widget: a column of texts, or of answers.
    property bool answers: false
    readonly property bool here: answer === answers

    // A hidden widget takes no room in its column either.
    visible: node.shown && here

    readonly property var files: ({
        "textContent": "ContentText.qml",
        "imageContent": "ContentImage.qml",
        "videoContent": "ContentVideo.qml",
        "audioContent": "ContentAudio.qml",
        "labelInstructionPictoContent": "Pictograms.qml",
        "labelInstructionTypeContent": "InstructionLabel.qml",
        "labelEpiToolContent": "PpeToolItemPage.qml",
        "buttonDecisionContent": "DecisionYesNo.qml",
        "labelDecisionContent": "ValueInput.qml",
        "alternativeContent": "Alternative.qml",
        "labelCompliance": "ComplianceQuestion.qml"
    })

    // Templates without a drawing of their own show nothing.
    Component.onCompleted: {
        const file = files[node.templ]
        if (file && here)
            setSource(file, { node: node })
    }
}
