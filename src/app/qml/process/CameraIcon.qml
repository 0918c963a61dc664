import QtQuick

// A camera, for the evidence capture.
Item {
    property color color: Theme.accentText

    width: 96
    height: 76

    Rectangle {
        x: 30
        width: 36
        height: 18
        radius: 6
        color: parent.color
    }
    Rectangle {
        y: 12
        width: parent.width
        height: parent.height - 12
        radius: 14
        color: parent.color

        Rectangle {
            anchors.centerIn: parent
            width: 38
            height: 38
            radius: 19
            color: Theme.accent
            border.width: 6
            border.color: Theme.accentText
        }
    }
}
