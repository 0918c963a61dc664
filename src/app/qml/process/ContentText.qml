import Tolmo

// A text content: a title and a long text that wraps (the panel scrolls).
Card {
    id: card

    required property NodeProxy node

    objectName: node.name
    visible: node.shown

    WidgetTitle {
        node: card.node.find("title")
        width: parent.width
    }
    NodeText {
        node: card.node.find("text")
        width: parent.width
        color: Theme.inkSoft
        lineHeight: 1.25
    }
}
