import QtQuick
import QtQuick.Controls

// Content on a card: padded by `padding` on every edge, over a surface fill with a one-point
// hairline edge drawn inside its rounded shape.
Pane {
    id: card

    property real radius: 16

    padding: 16
    background: Rectangle {
        color: Brand.surface
        radius: card.radius
        // A Rectangle draws its border inside its bounds.
        border.width: 1
        border.color: Brand.hairline
    }
}
