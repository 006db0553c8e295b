#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

namespace tolvan {

// The global dictation shortcut as it is stored: a key code, a Carbon modifier mask (command
// 256, shift 512, option 2048, control 4096) and the label shown to the user.
struct DictationShortcut {
    Q_GADGET
    Q_PROPERTY(quint32 keyCode MEMBER keyCode)
    Q_PROPERTY(quint32 carbonModifiers MEMBER carbonModifiers)
    Q_PROPERTY(QString label MEMBER label)

public:
    uint32_t keyCode = 0;
    uint32_t carbonModifiers = 0;
    QString label;

    // Option-Space.
    static DictationShortcut defaultShortcut() { return {49, 2048, QStringLiteral("⌥Space")}; }

    friend bool operator==(const DictationShortcut&, const DictationShortcut&) = default;
};

} // namespace tolvan
