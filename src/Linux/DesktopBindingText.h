#pragma once

#include "Services/DictationShortcut.h"

#include <QString>

// How the desktops that bind keys themselves write the dictation shortcut and its command.
namespace tolvan::DesktopBindingText {

// The command a binding runs: the running program's absolute path, quoted for a shell, and
// "toggle".
QString toggleCommand(const QString& programPath);

// sway's configuration line, such as "bindsym Ctrl+Alt+d exec '/usr/bin/tolvan' toggle".
// Empty for a key without an X keysym name.
QString swayLine(const DictationShortcut& shortcut, const QString& programPath);

// GNOME's accelerator, such as "<Control><Alt>d". Empty for a key without an X keysym name.
QString gnomeAccelerator(const DictationShortcut& shortcut);

} // namespace tolvan::DesktopBindingText
