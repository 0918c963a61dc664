pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Qt.labs.folderlistmodel
import Tolmo

// The file picker of a device without a camera: the folders and the matching files of a folder in
// rows a gloved finger can hit. A tap on a folder opens it, a tap on a file picks it. In folder
// mode only folders are listed, and the folder shown is the choice.
Item {
    id: picker

    // The folder shown; a tap on a folder or on Up moves it.
    property url folder
    property alias nameFilters: files.nameFilters
    // Said when the folder holds nothing to choose.
    property string emptyText
    property bool folders: false

    signal picked(url file)

    onFolderChanged: files.folder = folder
    // Given none, the model's own start (the working folder) is the one shown.
    Component.onCompleted: {
        if (String(folder).length === 0)
            folder = files.folder
    }

    FolderListModel {
        id: files
        // A late update of a folder just left can make the model name that one again: it goes
        // back to the folder shown.
        onFolderChanged: {
            if (String(files.folder) !== String(picker.folder))
                files.folder = picker.folder
        }
        showDirsFirst: true
        showFiles: !picker.folders
        showDotAndDotDot: false
        showHidden: false
        caseSensitive: false
        sortField: FolderListModel.Name
    }

    Rectangle {
        id: bar
        width: parent.width
        height: Theme.target(152)
        color: Theme.page

        Button {
            id: up
            objectName: "btPickerUp"
            width: Theme.target(152)
            height: parent.height
            enabled: String(files.parentFolder).length > 0
            Accessible.name: Scene.labels.folderUp
            onClicked: picker.folder = files.parentFolder

            contentItem: Item {
                ChevronIcon {
                    anchors.centerIn: parent
                    rotation: -90
                    color: Theme.ink
                    opacity: up.enabled ? 1 : 0.3
                }
            }
            background: Rectangle {
                color: up.down ? Theme.line : "transparent"
            }

            FocusRing {
                shown: up.visualFocus
                inside: true
            }
        }
        Text {
            objectName: "pickerFolder"
            anchors.left: up.right
            anchors.right: parent.right
            anchors.rightMargin: 32
            anchors.verticalCenter: parent.verticalCenter
            text: decodeURIComponent(String(picker.folder).replace(/^file:\/\//, ""))
            textFormat: Text.PlainText
            elide: Text.ElideLeft
            font.pixelSize: Theme.labelSize
            color: Theme.inkSoft
        }
    }

    ListView {
        id: list
        objectName: "pickerList"
        y: bar.height
        width: parent.width
        height: parent.height - y
        clip: true
        model: files
        boundsBehavior: Flickable.StopAtBounds

        ScrollIndicator.vertical: ScrollIndicator {}

        delegate: Rectangle {
            id: row

            required property string fileName
            required property url fileUrl
            required property bool fileIsDir

            objectName: "pickerEntry"
            Accessible.role: Accessible.Button
            Accessible.name: row.fileName
            width: list.width
            height: Theme.target(152)
            color: tap.pressed ? Theme.accentSoft : Theme.surface
            // Tab reaches each row and Enter or Space opens it, as a tap does; a tap gives no focus,
            // so the ring shows only for the keyboard.
            activeFocusOnTab: true
            Keys.onReturnPressed: row.open()
            Keys.onEnterPressed: row.open()
            Keys.onSpacePressed: row.open()

            function open() {
                if (row.fileIsDir)
                    picker.folder = row.fileUrl
                else
                    picker.picked(row.fileUrl)
            }

            Text {
                objectName: "pickerEntryName"
                x: 48
                width: parent.width - 96
                anchors.verticalCenter: parent.verticalCenter
                text: row.fileIsDir ? row.fileName + "/" : row.fileName
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font.pixelSize: Theme.bodySize
                font.bold: row.fileIsDir
                color: Theme.ink
            }
            Rectangle {
                width: parent.width
                height: 2
                anchors.bottom: parent.bottom
                color: Theme.line
            }
            MouseArea {
                id: tap
                anchors.fill: parent
                onClicked: row.open()
            }
            FocusRing {
                shown: row.activeFocus
                inside: true
            }
        }
    }

    Text {
        objectName: "pickerEmpty"
        y: bar.height + 64
        width: parent.width
        visible: files.status === FolderListModel.Ready && files.count === 0
        text: picker.emptyText
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: Theme.bodySize
        color: Theme.inkSoft
    }
}
