import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The process screen's header: the module's name, the header label with the process name, the
// step title, and the menu button with its highlight. Its height never changes: the name takes
// one line and the title three, each elided; a tap on them shows the whole texts (`expand`).
Rectangle {
    id: header

    readonly property NodeProxy node: Scene.node("header")
    readonly property NodeProxy menu: Scene.node("btMenu")
    readonly property NodeProxy focusMark: Scene.node("menuFocus")
    readonly property NodeProxy stepTitle: Scene.node("titleStepName")
    readonly property NodeProxy label: Scene.node("startProcess")
    readonly property NodeProxy name: Scene.node("nameProcess")
    // The title names the process itself (on the begin and end panels): the name line keeps only
    // its label, so that the name is not shown twice.
    readonly property bool titleIsName: stepTitle.text === name.text
    readonly property string processLine: titleIsName ? label.text
                                                      : label.text + (label.text.length > 0 && name.text.length > 0 ? " " : "") + name.text
    readonly property int padding: 40
    readonly property int titleSize: 68

    // Asks for the whole name and title: [heading, text] pairs.
    signal expand(var entries)

    objectName: "header"
    height: 2 * padding + homeMetrics.height + 12 + processMetrics.height + 16 + 3 * titleMetrics.height * title.lineHeight
    visible: node.shown
    // Fades out when the process is left.
    opacity: Theme.openness(node)
    color: Theme.accent
    clip: true

    FontMetrics {
        id: homeMetrics
        font.pixelSize: Theme.labelSize
        font.bold: true
    }
    FontMetrics {
        id: processMetrics
        font.pixelSize: Theme.labelSize + 4
    }
    FontMetrics {
        id: titleMetrics
        font.pixelSize: header.titleSize
        font.bold: true
    }

    // The whole text block is the tap that shows the texts in full.
    AbstractButton {
        id: expandButton
        objectName: "btTitleExpand"
        x: texts.x - 24
        y: texts.y - 16
        width: texts.width + 48
        height: header.height - 2 * y
        enabled: header.node.shown && (processText.truncated || title.truncated)
        Accessible.name: Scene.labels.expand
        onClicked: header.expand(header.titleIsName ? [[header.label.text, header.name.text]]
                                                    : [[header.label.text, header.name.text], ["", header.stepTitle.text]])
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        background: Rectangle {
            radius: Theme.radius
            color: expandButton.down ? Theme.accentDark : "transparent"
        }

        FocusRing {
            target: expandButton.background
            shown: expandButton.visualFocus
            light: true
            inside: true
        }
    }

    Column {
        id: texts
        x: Theme.margin
        y: header.padding
        width: menuButton.x - x - 40
        spacing: 12

        Text {
            objectName: "titleHome"
            readonly property NodeProxy source: Scene.node("titleHome")
            width: parent.width
            height: homeMetrics.height
            visible: source.shown
            text: source.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: homeMetrics.font
            color: Theme.accentText
            opacity: 0.85
        }
        Text {
            id: processText
            objectName: "startProcess"
            width: parent.width
            height: processMetrics.height
            visible: header.label.shown && header.processLine.length > 0
            text: header.processLine
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: processMetrics.font
            color: Theme.accentText
        }
        Text {
            id: title
            objectName: "titleStepName"
            width: parent.width
            visible: header.stepTitle.shown && text.length > 0
            text: header.stepTitle.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            font: titleMetrics.font
            lineHeight: 1.05
            color: Theme.accentText
        }
    }

    Button {
        id: menuButton
        objectName: "btMenu"
        x: parent.width - Theme.margin - width + 24
        y: 40
        width: Theme.target(160)
        height: width
        visible: header.menu.shown
        enabled: header.menu.interactable
        Accessible.name: Scene.labels.menu
        onClicked: header.menu.click()

        contentItem: Text {
            text: "\u2630"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 88
            color: Theme.accentText
        }
        background: Rectangle {
            radius: width / 2
            color: menuButton.down ? Theme.accentDark : "transparent"
            border.width: 5
            border.color: "#80ffffff"
        }

        // The menu has something for this step (evidence or help).
        Rectangle {
            objectName: "menuFocus"
            x: parent.width - width + 6
            y: -6
            width: 52
            height: 52
            radius: 26
            visible: header.focusMark.shown
            color: "#ffd54a"
            border.width: 6
            border.color: Theme.accent
        }

        FocusRing {
            target: menuButton.background
            shown: menuButton.visualFocus
            light: true
        }
    }
}
