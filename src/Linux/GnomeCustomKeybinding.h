#pragma once

#include "Services/PlatformDesktopKeybinding.h"

#include <QString>

namespace tolvan {

// The dictation shortcut as one of GNOME's custom keybindings (Settings → Keyboard → Keyboard
// Shortcuts → Custom Shortcuts), which GNOME's settings daemon runs as a command. Written
// through GIO's GSettings into whatever settings backend the session uses (dconf on GNOME), at a
// path of our own, so later runs find, update and remove it without touching the user's others.
class GnomeCustomKeybinding final : public PlatformDesktopKeybinding {
public:
    // `programPath` is the tolvan the binding runs with "toggle".
    explicit GnomeCustomKeybinding(QString programPath);

    bool isWritten() override;
    std::optional<Refusal> write(const DictationShortcut& shortcut) override;
    void remove() override;

    // Where the binding's own settings live.
    static QString bindingPath();

private:
    QString programPath_;
};

} // namespace tolvan
