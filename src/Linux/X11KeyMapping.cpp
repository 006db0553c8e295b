/*
 * Translates a stored shortcut into what an X grab needs: the key code goes through Qt's key to a
 * keysym, and the Carbon modifier bits become X modifier bits. Both functions are pure lookups
 * without a display, so whether the keyboard has the key is not decided here.
 */
#include "Linux/X11KeyMapping.h"

#include "Services/DictationShortcut.h"
#include "Services/KeyCodeTable.h"

#include <QChar>

#include <X11/X.h>
#include <X11/keysym.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <type_traits>

namespace tolvan::X11KeyMapping {

// The header spells the type as unsigned long to do without the X11 headers; this keeps the two
// the same.
static_assert(std::is_same_v<KeySym, unsigned long>);

namespace {

struct NamedKey {
    Qt::Key key;
    KeySym keysym;
};

// Keys without a character; every other key of the table is Latin-1, whose keysyms are the
// characters' own code points.
const NamedKey namedKeys[] = {
    {Qt::Key_Return, XK_Return}, {Qt::Key_Tab, XK_Tab},       {Qt::Key_Backspace, XK_BackSpace},
    {Qt::Key_Escape, XK_Escape}, {Qt::Key_Delete, XK_Delete}, {Qt::Key_Left, XK_Left},
    {Qt::Key_Right, XK_Right},   {Qt::Key_Down, XK_Down},     {Qt::Key_Up, XK_Up},
    {Qt::Key_F1, XK_F1},         {Qt::Key_F2, XK_F2},         {Qt::Key_F3, XK_F3},
    {Qt::Key_F4, XK_F4},         {Qt::Key_F5, XK_F5},         {Qt::Key_F6, XK_F6},
    {Qt::Key_F7, XK_F7},         {Qt::Key_F8, XK_F8},         {Qt::Key_F9, XK_F9},
    {Qt::Key_F10, XK_F10},       {Qt::Key_F11, XK_F11},       {Qt::Key_F12, XK_F12},
};

} // namespace

unsigned long keysym(uint32_t keyCode) {
    const std::optional<Qt::Key> key = KeyCodeTable::qtKey(keyCode);
    if (!key) {
        return NoSymbol;
    }
    // For example, Qt::Key_A is 0x41 and becomes 0x61, which is XK_a, while Qt::Key_1 stays 0x31.
    if (*key < 0x100) {
        // Qt names letter keys in upper case; the unshifted keysym is the lower-case one.
        return QChar(*key).toLower().unicode();
    }
    const auto named = std::ranges::find(namedKeys, *key, &NamedKey::key);
    return named == std::end(namedKeys) ? NoSymbol : named->keysym;
}

// Bits other than these four are dropped, and no known bit gives 0. Command with shift, for
// example, gives Mod4Mask | ShiftMask, 0x40 | 0x01 = 0x41.
unsigned int modifierMask(uint32_t carbonModifiers) {
    unsigned int mask = 0;
    if (carbonModifiers & DictationShortcut::commandModifier) {
        mask |= Mod4Mask;
    }
    if (carbonModifiers & DictationShortcut::shiftModifier) {
        mask |= ShiftMask;
    }
    if (carbonModifiers & DictationShortcut::optionModifier) {
        mask |= Mod1Mask;
    }
    if (carbonModifiers & DictationShortcut::controlModifier) {
        mask |= ControlMask;
    }
    return mask;
}

} // namespace tolvan::X11KeyMapping
