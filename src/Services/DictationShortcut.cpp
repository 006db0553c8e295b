/*
 * Builds shortcuts from key codes, key events and stored key sequences, and writes them back as
 * text. The ways in meet in fromKeyCode(), which checks key and mask and makes the label: stored
 * text is parsed and passed to fromKeyEvent(), which first translates Qt's key and modifiers. One
 * modifier table serves both directions, so a valid mask turned into Qt flags and back stays the
 * same.
 */
#include "Services/DictationShortcut.h"

#include "Services/KeyCodeTable.h"

#include <QKeySequence>

namespace tolvan {

namespace {

struct ModifierBit {
    uint32_t mask;
    Qt::KeyboardModifier qt;
};

// Meta is the key X11 calls Super.
constexpr ModifierBit modifierBits[] = {
    {DictationShortcut::controlModifier, Qt::ControlModifier},
    {DictationShortcut::optionModifier, Qt::AltModifier},
    {DictationShortcut::shiftModifier, Qt::ShiftModifier},
    {DictationShortcut::commandModifier, Qt::MetaModifier},
};

constexpr uint32_t allModifiers =
    DictationShortcut::controlModifier | DictationShortcut::optionModifier |
    DictationShortcut::shiftModifier | DictationShortcut::commandModifier;

// Qt flags without a table entry are dropped here, so they never reach the mask check in
// fromKeyCode().
uint32_t modifierMask(Qt::KeyboardModifiers modifiers) {
    uint32_t mask = 0;
    for (const ModifierBit& bit : modifierBits) {
        if (modifiers.testFlag(bit.qt)) {
            mask |= bit.mask;
        }
    }
    return mask;
}

Qt::KeyboardModifiers qtModifiers(uint32_t mask) {
    Qt::KeyboardModifiers modifiers;
    for (const ModifierBit& bit : modifierBits) {
        if (mask & bit.mask) {
            modifiers |= bit.qt;
        }
    }
    return modifiers;
}

// The key sequence of a table key: its unshifted Qt key, so Shift+1 stays Shift+1 and not
// Shift+!, as X11 grabs it and desktop settings show it.
QKeySequence keySequence(Qt::Key key, uint32_t mask) {
    return QKeySequence(QKeyCombination(qtModifiers(mask), key));
}

} // namespace

std::optional<DictationShortcut> DictationShortcut::fromKeyCode(uint32_t keyCode,
                                                                uint32_t modifiers) {
    const std::optional<Qt::Key> key = KeyCodeTable::qtKey(keyCode);
    // The mask needs at least one bit and none beyond the four: 4096 + 2048 = 6144 passes, while 0
    // and 6145 are refused.
    if (!key || modifiers == 0 || (modifiers & ~allModifiers) != 0) {
        return std::nullopt;
    }
    return DictationShortcut{keyCode, modifiers,
                             keySequence(*key, modifiers).toString(QKeySequence::NativeText)};
}

DictationShortcut DictationShortcut::defaultShortcut() {
    // Dereferenced unchecked, so key code 49 must stay in the key table.
    return *fromKeyCode(49, controlModifier | optionModifier);
}

std::optional<DictationShortcut> DictationShortcut::fromKeyEvent(int key,
                                                                 Qt::KeyboardModifiers modifiers) {
    // Keypad keys share Qt keys with the main block but are different keys to grab.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        return std::nullopt;
    }
    const std::optional<uint32_t> keyCode = KeyCodeTable::keyCode(key);
    if (!keyCode) {
        return std::nullopt;
    }
    return fromKeyCode(*keyCode, modifierMask(modifiers));
}

std::optional<DictationShortcut> DictationShortcut::fromPortableText(const QString& text) {
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // Empty text counts 0 and "Ctrl+K, Ctrl+C" counts 2; refusing both also keeps sequence[0] in
    // range.
    if (sequence.count() != 1) {
        return std::nullopt;
    }
    const QKeyCombination combination = sequence[0];
    return fromKeyEvent(combination.key(), combination.keyboardModifiers());
}

QString DictationShortcut::portableText() const {
    const std::optional<Qt::Key> key = KeyCodeTable::qtKey(keyCode);
    return key ? keySequence(*key, carbonModifiers).toString(QKeySequence::PortableText)
               : QString();
}

} // namespace tolvan
