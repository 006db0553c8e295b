import QtQuick

// A toolbar's background in the canvas colour, for `background:` of a ToolBar or TabBar, so the
// bar never takes the style's own colour.
Rectangle {
    color: Brand.canvas
}
