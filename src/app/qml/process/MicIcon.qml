import QtQuick

// A microphone, for dictation.
Item {
    property color color: Theme.accentText

    width: 64
    height: 96

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 32
        height: 56
        radius: 16
        color: parent.color
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 30
        width: 56
        height: 44
        radius: 22
        color: "transparent"
        border.width: 7
        border.color: parent.color
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 72
        width: 7
        height: 16
        color: parent.color
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 86
        width: 36
        height: 7
        radius: 3
        color: parent.color
    }
}
