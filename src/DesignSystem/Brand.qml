pragma Singleton
import QtQuick
import Tolvan.DesignSystem

// The palette. Every colour has a light and a dark value and follows the desktop's appearance,
// so a switch between light and dark recolours the window without a restart.
QtObject {
    readonly property color canvas: dynamic("#F0EEE4", "#171311")
    readonly property color surface: dynamic("#FFFFFF", "#221D1A")
    readonly property color surfaceMuted: dynamic("#F4ECE5", "#2B2521")
    readonly property color ink: dynamic("#3A2F2A", "#F3ECE5")
    readonly property color inkSecondary: dynamic("#8C7D74", "#B6A99E")
    readonly property color inkTertiary: dynamic("#B6A89E", "#83766C")
    readonly property color hairline: dynamic("#EADFD6", "#382F29")
    readonly property color blush: dynamic("#D9A6AC", "#E0A6AD")
    readonly property color blushSoft: dynamic("#ECD9DA", "#3A2A2C")
    readonly property color rose: dynamic("#C2606C", "#D3737F")
    readonly property color sage: dynamic("#8FA693", "#9DB4A1")

    // The value for the appearance being drawn; light unless the desktop asks for dark.
    function dynamic(light: color, dark: color): color {
        return Appearance.dark ? dark : light
    }

    function withOpacity(colour: color, opacity: real): color {
        return Qt.rgba(colour.r, colour.g, colour.b, opacity)
    }

    // From `from` at 0 to `to` at 1; a spring's overshoot stays on `to`.
    function mix(from: color, to: color, amount: real): color {
        const t = Math.max(0, Math.min(amount, 1))
        return Qt.rgba(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                       from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t)
    }
}
