import QtQuick
import QtQuick.Layouts
import Tolvan.DesignSystem
import Tolvan.Views

// One group of a form: its title, its rows on a card and an explanation under them.
ColumnLayout {
    id: section

    property string title
    property string footer
    default property alias rows: rowColumn.data

    spacing: 8

    SectionHeader {
        Layout.leftMargin: 4
        title: section.title
        Accessible.role: Accessible.Heading
        Accessible.name: section.title
    }

    SoftCard {
        Layout.fillWidth: true
        padding: 14

        ColumnLayout {
            id: rowColumn

            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 12
        }
    }

    Text {
        objectName: "footer"
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        visible: section.footer !== ""
        text: section.footer
        font: BrandFonts.brandCaption
        color: Brand.inkSecondary
        wrapMode: Text.Wrap
    }
}
