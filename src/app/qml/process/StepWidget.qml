import QtQuick
import Tolmo

// One widget of a step panel or of the help panel, drawn by the template it was copied from.
Loader {
    required property NodeProxy node
    // A hidden widget takes no room in its column either.
    visible: node.shown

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
        if (file)
            setSource(file, { node: node })
    }
}
