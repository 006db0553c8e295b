#pragma once

#include "Services/PlatformFocusedWindow.h"
#include "Services/PlatformKeyboard.h"

#include <QStringList>

namespace tolvan {

class AppSettings;

// Whether the window is a terminal emulator: its instance or class names one of the common
// terminals or one the user added, ignoring case.
bool isTerminalWindow(const WindowClass& window, const QStringList& addedClasses);

// Picks the paste chord for the focused window: terminals paste on Ctrl+Shift+V. A window the
// session does not name gets the chord the user chose for such sessions, Ctrl+V unless chosen.
class TerminalPasteChord {
public:
    TerminalPasteChord(PlatformFocusedWindow& focusedWindow, const AppSettings& settings)
        : focusedWindow_(focusedWindow)
        , settings_(settings) {}

    PlatformKeyboard::PasteChord forFocusedWindow();

private:
    PlatformFocusedWindow& focusedWindow_;
    const AppSettings& settings_;
};

} // namespace tolvan
