// The shortcut and its command as the desktops that bind keys themselves write them.
#include "Linux/DesktopBindingText.h"

#include <gtest/gtest.h>

namespace tolvan {
namespace {

// The order of the label is not kept: Meta+Shift+F5 becomes Shift+Mod4+F5 for sway and
// <Shift><Super>F5 for GNOME. Letters come out in lower case. A shortcut that cannot be written
// gives an empty string from both functions.
TEST(DesktopBindingText, ShortcutsInEachDesktopsWords) {
    const struct {
        DictationShortcut shortcut;
        QString sway;
        QString gnome;
    } cases[] = {
        {{2, 4096 | 2048, QStringLiteral("Ctrl+Alt+D")},
         QStringLiteral("bindsym Ctrl+Alt+d exec '/usr/bin/tolvan' toggle"),
         QStringLiteral("<Control><Alt>d")},
        {DictationShortcut::defaultShortcut(),
         QStringLiteral("bindsym Ctrl+Alt+space exec '/usr/bin/tolvan' toggle"),
         QStringLiteral("<Control><Alt>space")},
        {{96, 512 | 256, QStringLiteral("Meta+Shift+F5")},
         QStringLiteral("bindsym Shift+Mod4+F5 exec '/usr/bin/tolvan' toggle"),
         QStringLiteral("<Shift><Super>F5")},
        // A code outside the key table has no name to bind.
        {{999, 4096, QStringLiteral("Ctrl+Key 999")}, QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortcut.label.toStdString());
        EXPECT_EQ(DesktopBindingText::swayLine(c.shortcut, QStringLiteral("/usr/bin/tolvan")),
                  c.sway);
        EXPECT_EQ(DesktopBindingText::gnomeAccelerator(c.shortcut), c.gnome);
    }
}

// Inside single quotes the shell leaves spaces and $HOME alone. Only the apostrophe needs care:
// the quote is closed, an escaped apostrophe added and the quote opened again, so it's becomes
// 'it'\''s'.
TEST(DesktopBindingText, TheProgramPathReachesTheShellAsOneWord) {
    EXPECT_EQ(DesktopBindingText::toggleCommand(QStringLiteral("/opt/my apps/it's $HOME/tolvan")),
              QStringLiteral("'/opt/my apps/it'\\''s $HOME/tolvan' toggle"));
}

} // namespace
} // namespace tolvan
