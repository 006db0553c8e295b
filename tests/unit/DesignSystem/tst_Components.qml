import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtTest
import Tolvan.DesignSystem

// The section header, the soft card and the toolbar background.
TestCase {
    id: testCase

    name: "Components"
    width: 400
    height: 400
    visible: true
    when: windowShown

    Component {
        id: headerInLayout

        ColumnLayout {
            width: 300

            property alias header: header

            SectionHeader {
                id: header
                title: "Recent takes"
            }
        }
    }

    Component {
        id: card

        SoftCard {
            padding: 10
            radius: 12

            property alias content: content

            Rectangle {
                id: content
                implicitWidth: 50
                implicitHeight: 30
            }
        }
    }

    Component {
        id: toolbar

        ToolBar {
            background: CanvasToolbarBackground {}
        }
    }

    function cleanup() {
        Appearance.dark = false
    }

    function test_sectionHeaderTitle_data() {
        return [
            { tag: "words", title: "Recent takes", shown: "RECENT TAKES" },
            { tag: "full case mapping", title: "Straße", shown: "STRASSE" },
            { tag: "empty", title: "", shown: "" },
        ]
    }

    function test_sectionHeaderTitle(data) {
        const column = createTemporaryObject(headerInLayout, testCase)
        column.header.title = data.title
        compare(column.header.text, data.shown)
    }

    function test_sectionHeaderStyle() {
        const header = createTemporaryObject(headerInLayout, testCase).header

        compare(header.font.family, BrandFonts.sectionTitle.family)
        compare(header.font.weight, Font.DemiBold)
        // Fonts keep spacing in 64ths of a pixel.
        fuzzyCompare(header.font.letterSpacing, 0.6, 1 / 64)
        verify(header.font.pointSize < BrandFonts.brandCaption.pointSize)
        compare(header.horizontalAlignment, Text.AlignLeft)
        compare(header.width, 300)
        compare(String(header.color), "#8c7d74")
        Appearance.dark = true
        compare(String(header.color), "#b6a99e")
    }

    function test_softCardPadsItsContent() {
        const made = createTemporaryObject(card, testCase)

        compare(made.implicitWidth, 70)
        compare(made.implicitHeight, 50)
        const origin = made.content.mapToItem(made, 0, 0)
        compare(origin.x, 10)
        compare(origin.y, 10)
    }

    function test_softCardSurface_data() {
        return [{ tag: "light", dark: false, fill: "#ffffff", edge: "#eadfd6" },
                { tag: "dark", dark: true, fill: "#221d1a", edge: "#382f29" }]
    }

    function test_softCardSurface(data) {
        Appearance.dark = data.dark
        const made = createTemporaryObject(card, testCase)

        compare(String(made.background.color), data.fill)
        compare(String(made.background.border.color), data.edge)
        compare(made.background.border.width, 1)
        compare(made.background.radius, 12)
        compare(made.background.width, made.width)
        compare(made.background.height, made.height)
    }

    function test_toolbarBackgroundIsTheCanvas() {
        const bar = createTemporaryObject(toolbar, testCase)

        verify(bar.background.visible)
        compare(String(bar.background.color), "#f0eee4")
        Appearance.dark = true
        compare(String(bar.background.color), "#171311")
    }
}
