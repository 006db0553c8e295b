#pragma once

#include "Services/PlatformKeyboard.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <vector>

namespace tolvan {

class PlatformPreferencesStore;

// Ctrl+V through the desktop portal's RemoteDesktop keyboard (KDE Plasma, GNOME). One portal
// session is opened on the first paste that needs it (the desktop may ask the user first) and
// kept for the app's life; where the portal can, it is restored next time without asking,
// with the token kept in the preferences.
class RemoteDesktopKeyboard final : public QObject, public PlatformKeyboard {
    Q_OBJECT
public:
    RemoteDesktopKeyboard(QDBusConnection bus, PlatformPreferencesStore& preferences);

    // The route is decided by the session; whether the desktop allows it is only known when
    // the first paste asks.
    bool maySendKeystrokes() override { return true; }
    // Control+V by key code: a key symbol reaches only what the current layout has.
    QCoro::Task<PasteResult> postPasteChord(PasteChord chord) override;

private slots:
    void onSessionClosed();

private:
    // Opens the portal session, or says why there is none.
    QCoro::Task<PasteResult> openSession();
    QCoro::Task<void> primeKeyboard();
    struct KeyEvent {
        // A Linux input event code: the portal's key codes.
        int evdevCode;
        bool pressed;
    };
    // One after the other, each once the portal has taken the one before.
    QCoro::Task<void> sendKeys(std::vector<KeyEvent> keys);

    QDBusConnection bus_;
    PlatformPreferencesStore& preferences_;
    // Empty while there is no session.
    QString session_;
};

} // namespace tolvan
