#include "Linux/Wayland/PortalHotKeyService.h"

#include "Linux/Wayland/PortalShortcuts.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QLoggingCategory>
#include <QPointer>

#include <chrono>

Q_LOGGING_CATEGORY(lcGlobalShortcuts, "tolvan.hotkey.portal")

namespace tolvan {

namespace {

using namespace std::chrono_literals;

const QString globalShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// Binding may open the desktop's shortcut dialog and wait for the user.
constexpr std::chrono::milliseconds userAnswer = 5min;

// KDE names its shortcut component after the session token: one fixed token keeps one
// component, whose trigger a later session updates, instead of one per session holding the key.
const QString sessionToken = QStringLiteral("tolvan_dictation");

} // namespace

PortalHotKeyService::PortalHotKeyService(QDBusConnection bus)
    : bus_(std::move(bus)) {
    registerPortalShortcutType();
    bus_.connect(QString(), portalPath, globalShortcuts, QStringLiteral("Activated"), this,
                 SLOT(onActivated(QDBusMessage)));
    bus_.connect(QString(), portalPath, globalShortcuts, QStringLiteral("Deactivated"), this,
                 SLOT(onDeactivated(QDBusMessage)));
}

PortalHotKeyService::~PortalHotKeyService() {
    closeSession();
}

void PortalHotKeyService::installHandler(PressHandler handler) {
    handler_ = std::move(handler);
}

void PortalHotKeyService::installReleaseHandler(ReleaseHandler handler) {
    releaseHandler_ = std::move(handler);
}

void PortalHotKeyService::installFailureHandler(FailureHandler handler) {
    failureHandler_ = std::move(handler);
}

HotKeyRegistration PortalHotKeyService::registerHotKey(uint32_t keyCode, uint32_t carbonModifiers,
                                                       uint32_t identifier) {
    const QString trigger = portalTrigger(keyCode, carbonModifiers);
    if (trigger.isEmpty()) {
        return HotKeyRegistration::keyNotOnLayout;
    }
    closeSession();
    identifier_ = identifier;
    // Runs on by itself; a later registration or unregistration makes its answer stale.
    bind(trigger, identifier);
    return HotKeyRegistration::registered;
}

void PortalHotKeyService::unregisterHotKey(uint32_t identifier) {
    if (identifier_ == identifier) {
        closeSession();
        identifier_.reset();
    }
}

QCoro::Task<void> PortalHotKeyService::bind(QString trigger, uint32_t identifier) {
    const QList<PortalShortcut> shortcuts{
        {shortcutId,
         {{QStringLiteral("description"), tr("Start and stop dictation")},
          {QStringLiteral("preferred_trigger"), trigger}}}};
    // KDE 5.27 follows an early draft that takes the shortcuts when the session is created;
    // current portals take them in BindShortcuts. Both get them.
    QCoro::Task<PortalResponse> creating =
        requestFromPortal(bus_, globalShortcuts, QStringLiteral("CreateSession"), {},
                          {{QStringLiteral("session_handle_token"), sessionToken},
                           {QStringLiteral("shortcuts"), QVariant::fromValue(shortcuts)}},
                          userAnswer);
    QPointer<PortalHotKeyService> self(this);
    const PortalResponse created = co_await creating;
    if (!self) {
        co_return;
    }
    if (created.outcome != PortalResponse::Outcome::success) {
        bindingFailed(identifier, "CreateSession", created);
        co_return;
    }
    const QString session = created.results.value(QStringLiteral("session_handle")).toString();
    if (identifier_ != identifier) {
        // Unregistered or replaced meanwhile.
        QDBusMessage close = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"), session,
            QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close"));
        bus_.send(close);
        co_return;
    }
    session_ = session;

    QCoro::Task<PortalResponse> binding = requestFromPortal(
        bus_, globalShortcuts, QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(session)), QVariant::fromValue(shortcuts), QString()},
        {}, userAnswer);
    const PortalResponse bound = co_await binding;
    if (!self) {
        co_return;
    }
    if (bound.outcome != PortalResponse::Outcome::success) {
        bindingFailed(identifier, "BindShortcuts", bound);
        co_return;
    }
    qCInfo(lcGlobalShortcuts) << "Bound" << shortcutId << "as" << trigger << "in" << session;
}

void PortalHotKeyService::bindingFailed(uint32_t identifier, const char* request,
                                        const PortalResponse& response) {
    qCWarning(lcGlobalShortcuts) << request << "failed:" << static_cast<int>(response.outcome)
                                 << response.error;
    // A registration unregistered or replaced meanwhile has nobody to tell.
    if (identifier_ != identifier || !failureHandler_) {
        return;
    }
    failureHandler_(identifier, response.outcome == PortalResponse::Outcome::cancelled
                                    ? HotKeyBindingFailure::declined
                                    : HotKeyBindingFailure::notBound);
}

void PortalHotKeyService::closeSession() {
    if (session_.isEmpty()) {
        return;
    }
    QDBusMessage close = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), session_,
        QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close"));
    bus_.send(close);
    session_.clear();
}

std::optional<uint32_t> PortalHotKeyService::registrationOf(const QDBusMessage& signal) const {
    // (o session_handle, s shortcut_id, t timestamp, a{sv} options)
    const QString session = signal.arguments().value(0).value<QDBusObjectPath>().path();
    const QString shortcut = signal.arguments().value(1).toString();
    // KDE 5.27 may name a session of an earlier run of the app that had the same token.
    const bool ours =
        session == session_ || (!session_.isEmpty() && session.endsWith(u'/' + sessionToken));
    if (!ours || shortcut != shortcutId) {
        return std::nullopt;
    }
    return identifier_;
}

void PortalHotKeyService::onActivated(const QDBusMessage& activation) {
    const std::optional<uint32_t> identifier = registrationOf(activation);
    if (identifier && handler_) {
        handler_(*identifier);
    }
}

void PortalHotKeyService::onDeactivated(const QDBusMessage& deactivation) {
    const std::optional<uint32_t> identifier = registrationOf(deactivation);
    if (identifier && releaseHandler_) {
        releaseHandler_(*identifier);
    }
}

} // namespace tolvan
