/*
 * Chooses the paste chord from the names of the focused window. Its instance and class are
 * compared with a built-in list and with the classes from the settings; one match gives
 * Ctrl+Shift+V, none gives Ctrl+V. When no window is reported, a separate setting decides alone.
 * The window and the settings are asked again on each call, so a change counts from the next paste
 * on.
 */
#include "Services/TerminalWindows.h"

#include "Services/AppSettings.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPasteTarget, "tolvan.paste.target")

namespace tolvan {

namespace {

// WM_CLASS instances and classes, and Wayland app_ids, of the common terminal emulators.
const QStringList builtInTerminals = {
    QStringLiteral("gnome-terminal-server"),
    QStringLiteral("gnome-terminal"),
    QStringLiteral("org.gnome.Terminal"),
    QStringLiteral("org.gnome.Console"),
    QStringLiteral("kgx"),
    QStringLiteral("org.gnome.Ptyxis"),
    QStringLiteral("ptyxis"),
    QStringLiteral("konsole"),
    QStringLiteral("org.kde.konsole"),
    QStringLiteral("yakuake"),
    QStringLiteral("xterm"),
    QStringLiteral("uxterm"),
    QStringLiteral("rxvt"),
    QStringLiteral("urxvt"),
    QStringLiteral("rxvt-unicode"),
    QStringLiteral("kitty"),
    QStringLiteral("alacritty"),
    QStringLiteral("foot"),
    QStringLiteral("footclient"),
    QStringLiteral("tilix"),
    QStringLiteral("com.gexperts.Tilix"),
    QStringLiteral("terminator"),
    QStringLiteral("xfce4-terminal"),
    QStringLiteral("org.wezfurlong.wezterm"),
    QStringLiteral("wezterm"),
    QStringLiteral("wezterm-gui"),
    QStringLiteral("lxterminal"),
    QStringLiteral("qterminal"),
    QStringLiteral("mate-terminal"),
    QStringLiteral("sakura"),
    QStringLiteral("terminology"),
    QStringLiteral("guake"),
    QStringLiteral("tilda"),
    QStringLiteral("st-256color"),
    QStringLiteral("ghostty"),
    QStringLiteral("com.mitchellh.ghostty"),
    QStringLiteral("io.elementary.terminal"),
    QStringLiteral("deepin-terminal"),
    QStringLiteral("cool-retro-term"),
};

// Whole names are compared, not parts of them: " XTerm " matches "xterm", but "xterm-2" does not.
// The check for an empty name keeps a window that lacks one of its names from matching an empty
// entry among the added classes.
bool names(const QStringList& classes, const QString& name) {
    return !name.isEmpty() && classes.contains(name.trimmed(), Qt::CaseInsensitive);
}

} // namespace

bool isTerminalWindow(const WindowClass& window, const QStringList& addedClasses) {
    // The loop goes over pointers so that neither list is copied.
    for (const QStringList* classes : {&builtInTerminals, &addedClasses}) {
        if (names(*classes, window.instance) || names(*classes, window.className)) {
            return true;
        }
    }
    return false;
}

PlatformKeyboard::PasteChord TerminalPasteChord::forFocusedWindow() {
    const std::optional<WindowClass> window = focusedWindow_.focusedWindowClass();
    if (!window) {
        const bool controlShiftV = settings_.pasteWithControlShiftV();
        qCDebug(lcPasteTarget) << "The session does not name the focused window; pasting with"
                               << (controlShiftV ? "Ctrl+Shift+V, as chosen" : "Ctrl+V");
        return controlShiftV ? PlatformKeyboard::PasteChord::controlShiftV
                             : PlatformKeyboard::PasteChord::controlV;
    }
    // For a named window the chord setting used above plays no part: even with Ctrl+Shift+V chosen
    // there, a window found in neither list gets Ctrl+V.
    const bool terminal = isTerminalWindow(*window, settings_.terminalWindowClasses());
    qCDebug(lcPasteTarget) << "Focused window" << window->instance << window->className
                           << (terminal ? "is a terminal" : "is no terminal");
    return terminal ? PlatformKeyboard::PasteChord::controlShiftV
                    : PlatformKeyboard::PasteChord::controlV;
}

} // namespace tolvan
