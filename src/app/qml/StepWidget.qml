import QtQuick
import Tolmo

// One widget of a step panel or of the help panel, drawn by the template it was copied from.
Loader {
    id: widget

    required property NodeProxy node

    sourceComponent: {
        switch (node.templ) {
        case "textContent": return textContent
        case "imageContent": return imageContent
        case "videoContent": return videoContent
        case "audioContent": return audioContent
        case "labelInstructionPictoContent": return pictograms
        case "labelInstructionTypeContent": return instructionLabel
        case "labelEpiToolContent": return ppeToolItem
        case "buttonDecisionContent": return decisionYesNo
        case "labelDecisionContent": return valueInput
        case "alternativeContent": return alternative
        case "labelCompliance": return complianceQuestion
        default: return null
        }
    }

    Component {
        id: textContent
        ContentText { node: widget.node }
    }
    Component {
        id: imageContent
        ContentImage { node: widget.node }
    }
    Component {
        id: videoContent
        ContentVideo { node: widget.node }
    }
    Component {
        id: audioContent
        ContentAudio { node: widget.node }
    }
    Component {
        id: pictograms
        Pictograms { node: widget.node }
    }
    Component {
        id: instructionLabel
        InstructionLabel { node: widget.node }
    }
    Component {
        id: ppeToolItem
        PpeToolItemPage { node: widget.node }
    }
    Component {
        id: decisionYesNo
        DecisionYesNo { node: widget.node }
    }
    Component {
        id: valueInput
        ValueInput { node: widget.node }
    }
    Component {
        id: alternative
        Alternative { node: widget.node }
    }
    Component {
        id: complianceQuestion
        ComplianceQuestion { node: widget.node }
    }
}
