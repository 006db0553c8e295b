pragma Singleton
import QtQml

// The app's symbols as glyphs of the Material icon font (BrandFonts.symbolFamily).
QtObject {
    readonly property string micFill: "\ue029"
    readonly property string stopFill: "\ue047"
}
