#pragma once

#include "Services/PlatformHotKeyService.h"

#include "Linux/Wayland/PortalRequest.h"

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <optional>

namespace tolvan {

// The dictation shortcut through the desktop portal's GlobalShortcuts interface (KDE Plasma
// 5.27 on, GNOME 48 on, Hyprland): one portal session per registration binds the shortcut
// "toggle-dictation" with the user's combination as the preferred trigger; the desktop may let
// the user choose another. Each activation is one press, each deactivation its release.
class PortalHotKeyService final : public QObject, public PlatformHotKeyService {
    Q_OBJECT
public:
    static inline const QString shortcutId = QStringLiteral("toggle-dictation");

    explicit PortalHotKeyService(QDBusConnection bus);
    ~PortalHotKeyService() override;

    void installHandler(PressHandler handler) override;
    void installReleaseHandler(ReleaseHandler handler) override;
    void installFailureHandler(FailureHandler handler) override;
    // Deactivated is part of the interface from its first version.
    bool reportsReleases() const override { return true; }
    // Asks the portal to bind the shortcut and returns at once; a portal that then refuses is
    // logged and reported to the failure handler.
    HotKeyRegistration registerHotKey(uint32_t keyCode, uint32_t carbonModifiers,
                                      uint32_t identifier) override;
    void unregisterHotKey(uint32_t identifier) override;

private slots:
    void onActivated(const QDBusMessage& activation);
    void onDeactivated(const QDBusMessage& deactivation);

private:
    QCoro::Task<void> bind(QString trigger, uint32_t identifier);
    // A request of the registration's binding that the portal did not carry out.
    void bindingFailed(uint32_t identifier, const char* request, const PortalResponse& response);
    void closeSession();
    // The registration a signal's (session, shortcut id) arguments belong to, if ours.
    std::optional<uint32_t> registrationOf(const QDBusMessage& signal) const;

    QDBusConnection bus_;
    PressHandler handler_;
    ReleaseHandler releaseHandler_;
    FailureHandler failureHandler_;
    // The registration the session belongs to; nothing while none is registered.
    std::optional<uint32_t> identifier_;
    // Empty until the portal has made the session.
    QString session_;
};

} // namespace tolvan
