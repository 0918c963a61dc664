import Tolmo

// The anomaly question: its title and the yes and no answers.
Card {
    id: card

    required property NodeProxy node

    objectName: node.name
    visible: node.shown
    color: Theme.accentSoft
    border.color: Theme.accent

    WidgetTitle {
        node: card.node.find("title")
        width: parent.width
    }
    YesNoRow {
        node: card.node
        width: parent.width
    }
}
