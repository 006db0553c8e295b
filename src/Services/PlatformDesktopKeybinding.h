#pragma once

#include "Services/DictationShortcut.h"

#include <optional>

namespace tolvan {

// A keybinding in the desktop's own settings that runs `tolvan toggle`, for desktops that give
// apps no shortcuts of their own (GNOME 43–47). Used on the main thread only.
class PlatformDesktopKeybinding {
public:
    // Why the desktop's settings took no binding; whoever shows it words it.
    enum class Refusal {
        // The desktop's keyboard shortcut settings are not installed.
        settingsMissing,
        // The desktop has no name for the shortcut's key.
        keyWithoutName,
        // The settings are locked or read-only.
        settingsLocked,
    };

    virtual ~PlatformDesktopKeybinding() = default;

    // The binding this app added is there, from this run or an earlier one.
    virtual bool isWritten() = 0;
    // Adds the binding, or points the one already added at the shortcut; why not when the
    // desktop's settings refuse it (nothing when it was written).
    virtual std::optional<Refusal> write(const DictationShortcut& shortcut) = 0;
    // Takes the binding this app added out again; nothing when there is none.
    virtual void remove() = 0;
};

} // namespace tolvan
