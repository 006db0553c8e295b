import QtQuick
import QtQuick.Layouts
import Tolvan.DesignSystem

// A section's title above its cards: upper case, small, tracked, in the secondary ink. It takes
// the full width a layout gives it; elsewhere give it a width.
Text {
    property string title

    text: title.toUpperCase()
    font: BrandFonts.sectionTitle
    color: Brand.inkSecondary
    horizontalAlignment: Text.AlignLeft
    Layout.fillWidth: true
}
