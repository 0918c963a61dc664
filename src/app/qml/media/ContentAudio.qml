import QtQuick
import Tolmo

// An audio content: a title and the player the engine started, the content item's or the
// question's; or the line saying that the audio cannot be played.
Card {
    id: card

    required property NodeProxy node

    objectName: node.name
    visible: node.shown

    WidgetTitle {
        node: card.node.find("title")
        width: parent.width
    }
    AudioPlayer {
        node: card.node.find("musicPlayer")
        width: parent.width
    }
    QuestionAudio {
        node: card.node.find("musicManager")
        width: parent.width
    }
    NodeText {
        node: card.node.find("unavailable")
        width: parent.width
        color: Theme.accent
        font.bold: true
    }
}
