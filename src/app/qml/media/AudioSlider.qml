import QtQuick
import QtQuick.Controls.Material
import Tolmo

// The slider of an audio player (time or volume), with a handle a gloved thumb can take.
Slider {
    id: slider

    height: Theme.target(110)
    Material.accent: Theme.accent

    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: Theme.target(56)
        height: width
        radius: width / 2
        color: slider.pressed ? Theme.accentDark : Theme.accent
    }
    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: slider.availableWidth
        height: 16
        radius: 8
        color: Theme.line

        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 8
            color: Theme.accent
        }
    }

    FocusRing {
        target: slider
        shown: slider.visualFocus
    }
}
