#include "Services/DictationShortcut.h"

#include "Services/KeyCodeTable.h"

namespace tolvan {

namespace {

uint32_t carbonMask(Qt::KeyboardModifiers modifiers) {
    uint32_t carbon = 0;
    if (modifiers.testFlag(Qt::MetaModifier)) {
        carbon |= DictationShortcut::commandModifier;
    }
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        carbon |= DictationShortcut::shiftModifier;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        carbon |= DictationShortcut::optionModifier;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        carbon |= DictationShortcut::controlModifier;
    }
    return carbon;
}

// What the key types regardless of Control, Alt and Meta: Qt names printable keys by their
// Latin-1 character (letters in upper case, shifted symbols as typed).
QString characters(int key) {
    return key > 0 && key < 0x100 ? QString(QChar(key)) : QString();
}

} // namespace

std::optional<DictationShortcut> DictationShortcut::fromKeyEvent(int key,
                                                                 Qt::KeyboardModifiers modifiers) {
    const uint32_t carbon = carbonMask(modifiers);
    if (carbon == 0) {
        return std::nullopt;
    }
    // Keypad keys share Qt keys with the main block but are different keys to grab.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        return std::nullopt;
    }
    const std::optional<uint32_t> keyCode = KeyCodeTable::keyCode(key);
    if (!keyCode) {
        return std::nullopt;
    }
    return DictationShortcut{*keyCode, carbon, labelFor(*keyCode, characters(key), carbon)};
}

QString DictationShortcut::keyNameFor(uint32_t keyCode, const QString& characters) {
    if (const std::optional<QString> name = KeyCodeTable::fixedName(keyCode)) {
        return *name;
    }
    if (!characters.isEmpty()) {
        return characters.toUpper();
    }
    return QStringLiteral("Key ") + QString::number(keyCode);
}

QString DictationShortcut::labelFor(uint32_t keyCode, const QString& characters,
                                    uint32_t carbonModifiers) {
    QString label;
    if (carbonModifiers & controlModifier) {
        label += QStringLiteral("⌃");
    }
    if (carbonModifiers & optionModifier) {
        label += QStringLiteral("⌥");
    }
    if (carbonModifiers & shiftModifier) {
        label += QStringLiteral("⇧");
    }
    if (carbonModifiers & commandModifier) {
        label += QStringLiteral("⌘");
    }
    return label + keyNameFor(keyCode, characters);
}

} // namespace tolvan
