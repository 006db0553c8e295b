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
}
