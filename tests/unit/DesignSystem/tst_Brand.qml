import QtQuick
import QtTest
import Tolvan.DesignSystem

// The palette in both appearances, and a switch between them reaching what is already drawn.
TestCase {
    id: testCase

    name: "Brand"

    Component {
        id: swatch

        Rectangle {
            color: Brand.canvas
        }
    }

    function cleanup() {
        Appearance.dark = false
    }

    function test_colour_data() {
        return [
            { tag: "canvas", light: "#f0eee4", dark: "#171311" },
            { tag: "surface", light: "#ffffff", dark: "#221d1a" },
            { tag: "surfaceMuted", light: "#f4ece5", dark: "#2b2521" },
            { tag: "ink", light: "#3a2f2a", dark: "#f3ece5" },
            { tag: "inkSecondary", light: "#8c7d74", dark: "#b6a99e" },
            { tag: "inkTertiary", light: "#b6a89e", dark: "#83766c" },
            { tag: "hairline", light: "#eadfd6", dark: "#382f29" },
            { tag: "blush", light: "#d9a6ac", dark: "#e0a6ad" },
            { tag: "blushSoft", light: "#ecd9da", dark: "#3a2a2c" },
            { tag: "rose", light: "#c2606c", dark: "#d3737f" },
            { tag: "sage", light: "#8fa693", dark: "#9db4a1" },
        ]
    }

    // A colour's name carries its alpha when that is not 1.
    function test_colour(data) {
        Appearance.dark = false
        compare(String(Brand[data.tag]), data.light)
        Appearance.dark = true
        compare(String(Brand[data.tag]), data.dark)
        Appearance.dark = false
        compare(String(Brand[data.tag]), data.light)
    }

    function test_switchRecoloursWhatIsDrawn() {
        const drawn = createTemporaryObject(swatch, testCase)
        compare(String(drawn.color), "#f0eee4")

        Appearance.dark = true

        compare(String(drawn.color), "#171311")
    }
}
