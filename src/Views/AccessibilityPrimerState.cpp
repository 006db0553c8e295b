/*
 * Tells a screen whether the session lets the app send keystrokes, and builds the advice to show
 * when it does not. The constructor asks the keyboard once; a negative answer starts a coroutine
 * that waits on the text injector and can turn the grant from false to true, never back.
 * Destruction asks that wait to stop. The advice depends on the paste mechanism given at
 * construction.
 */
#include "Views/AccessibilityPrimerState.h"

#include "Services/AppSettings.h"
#include "Services/PlatformKeyboard.h"
#include "Services/SystemTextInjector.h"

#include <QPointer>

namespace tolvan {

AccessibilityPrimerState::AccessibilityPrimerState(AppSettings& settings, Services services,
                                                   QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , textInjector_(services.textInjector)
    , systemSettings_(services.workspace)
    , paste_(services.paste)
    , isGranted_(services.keyboard.maySendKeystrokes()) {
    // Passing the signal on is enough, because the label is read from the settings on each call.
    // The steps share this signal, as the portal's first step contains the label.
    connect(&settings_, &AppSettings::dictationShortcutChanged, this,
            &AccessibilityPrimerState::shortcutLabelChanged);
    if (!isGranted_) {
        // The returned task is dropped: a QCoro task starts at once and runs on without its
        // handle, so the constructor does not block.
        waitForGrant(services.grantWait);
    }
}

AccessibilityPrimerState::~AccessibilityPrimerState() {
    // Destroying a stop_source does not request a stop by itself, so the wait has to be told here.
    closing_.request_stop();
}

QString AccessibilityPrimerState::shortcutLabel() const {
    return settings_.dictationShortcut().label;
}

QStringList AccessibilityPrimerState::steps() const {
    // x11Keystrokes leaves the switch for the return at the end, so each mechanism gets a list.
    switch (paste_) {
    case PasteMechanism::x11Keystrokes:
        break;
    case PasteMechanism::remoteDesktopPortal:
        return {
            tr("Press %1 in any app and say a few words").arg(shortcutLabel()),
            tr("When your desktop asks whether Tolvan may control your keyboard (“Remote "
               "desktop” or “Input devices”), allow it"),
            tr("Desktops that can remember the answer ask only once; others ask again each time "
               "Tolvan starts"),
            tr("Turned it down? Relaunch Tolvan to be asked again")};
    case PasteMechanism::virtualKeyboard:
        return {tr("Use a compositor that offers apps a virtual keyboard (sway and Hyprland do), "
                   "and keep it switched on in its configuration"),
                tr("Relaunch Tolvan so it connects to it")};
    case PasteMechanism::none:
        return {tr("Log out, and on the login screen pick a session where apps may paste: an "
                   "X11 session, GNOME, KDE Plasma, sway or Hyprland"),
                tr("Log back in"), tr("Relaunch Tolvan so the change takes effect")};
    }
    return {tr("Log out, and on the login screen pick a session that runs on X11 (often called "
               "“on Xorg”)"),
            tr("On X11, keep the X server's XTEST extension switched on — it is, unless someone "
               "turned it off"),
            tr("Log back in"), tr("Relaunch Tolvan so the change takes effect")};
}

QString AccessibilityPrimerState::stepsNote() const {
    switch (paste_) {
    case PasteMechanism::x11Keystrokes:
        return tr("On Wayland, GNOME and KDE Plasma ask you once to let Tolvan paste; sway and "
                  "Hyprland let it paste straight away.");
    case PasteMechanism::remoteDesktopPortal:
    case PasteMechanism::virtualKeyboard:
    case PasteMechanism::none:
        break;
    }
    return tr("Until then your words wait on the clipboard for Ctrl+V.");
}

void AccessibilityPrimerState::showHow() {
    if (!didRequest_) {
        didRequest_ = true;
        emit didRequestChanged();
    }
}

void AccessibilityPrimerState::relaunch() {
    textInjector_.relaunch();
}

void AccessibilityPrimerState::showInFiles() {
    systemSettings_.revealAppInFiles();
}

// A wait that ends without the grant leaves the primer as it is; it checks again only when it
// is opened again.
QCoro::Task<void> AccessibilityPrimerState::waitForGrant(std::chrono::milliseconds timeout) {
    // Taken before the first suspension, since this object may be destroyed while the coroutine is
    // suspended. After co_await, members may be touched only once `self` has been found non-null.
    QPointer<AccessibilityPrimerState> self(this);
    // The token shares ownership of the stop state, so it stays usable after closing_ is gone.
    QCoro::Task<bool> waiting = textInjector_.waitForAccessibility(timeout, closing_.get_token());
    const bool granted = co_await waiting;
    if (self && granted && !isGranted_) {
        isGranted_ = true;
        emit isGrantedChanged();
    }
}

} // namespace tolvan
