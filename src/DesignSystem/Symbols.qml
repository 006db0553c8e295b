pragma Singleton
import QtQml

// The app's symbols as glyphs of the Material icon font (BrandFonts.symbolFamily).
QtObject {
    readonly property string micFill: "\ue029"
    readonly property string stopFill: "\ue047"
    // graphic_eq
    readonly property string waveform: "\ue1b8"
    // verified
    readonly property string checkmarkSealFill: "\uef76"
    // error
    readonly property string exclamationmarkCircleFill: "\ue000"
    // refresh
    readonly property string arrowClockwise: "\ue5d5"
    // settings
    readonly property string gear: "\ue8b8"
    readonly property string gearshape: "\ue8b8"
    // schedule
    readonly property string clock: "\ue8b5"
    // keyboard: the primer asks for keyboard control
    readonly property string textCursor: "\ue312"
    // check
    readonly property string checkmark: "\ue5ca"
    // favorite_border and favorite
    readonly property string heart: "\ue87e"
    readonly property string heartFill: "\ue87d"
    // heart_broken
    readonly property string heartSlash: "\ueac2"
    // pending: three dots in a circle
    readonly property string ellipsisCircle: "\uef64"
    // ios_share
    readonly property string squareAndArrowUp: "\ue6b8"
    // delete
    readonly property string trash: "\ue872"
    // content_copy
    readonly property string docOnDoc: "\ue14d"
    // chat: a speech bubble with lines of text
    readonly property string textBubble: "\ue0b7"
    // chevron_left
    readonly property string chevronLeft: "\ue5cb"
    // unfold_more: a value that opens a list of choices
    readonly property string chevronUpDown: "\ue5d7"
    // search
    readonly property string magnifyingglass: "\ue8b6"
}
