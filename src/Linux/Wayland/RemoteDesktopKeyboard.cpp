/*
 * Pastes into other applications by sending key codes through a RemoteDesktop portal session.
 * postPasteChord opens the session if there is none, primes the new keyboard, and then sends the
 * chord one key event at a time. The state shared by these steps is session_: openSession fills it
 * once the desktop has allowed the keyboard, sendKeys addresses its calls with it, and
 * onSessionClosed empties it so that the next paste opens a new session.
 */
#include "Linux/Wayland/RemoteDesktopKeyboard.h"

#include "Linux/Wayland/PortalRequest.h"
#include "Services/PlatformPreferencesStore.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QCoro/QCoroTimer>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLoggingCategory>

#include <chrono>

Q_LOGGING_CATEGORY(lcRemoteDesktop, "tolvan.paste.portal")

namespace tolvan {

namespace {

using namespace std::chrono_literals;

const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString restoreTokenKey = QStringLiteral("RemoteDesktopRestoreToken");

// Linux input event codes: the portal's keycodes.
constexpr int leftShift = 42;
constexpr int leftControl = 29;
constexpr int keyV = 47;

// A bit in the portal's device mask, used both to ask for the keyboard and to check what was
// granted.
constexpr uint keyboardDevice = 1;
// Kept until the user revokes it.
constexpr uint persistUntilRevoked = 2;

// Creating and selecting answer at once; starting may wait for the user's answer in a dialog.
constexpr std::chrono::milliseconds quickAnswer = 10s;
constexpr std::chrono::milliseconds userAnswer = 5min;
// The first keys after a new virtual keyboard are lost while its keymap reaches the client.
constexpr std::chrono::milliseconds primeDelay = 200ms;

// Unique per connection: a refused session may still be closing when the next take asks.
QString nextSessionToken() {
    static unsigned counter = 0;
    return QStringLiteral("tolvan_keyboard%1").arg(++counter);
}

// Blocks the calling thread until the portal replies. When the property cannot be read the result
// is 0, which the caller treats as a portal that cannot restore sessions.
uint portalVersion(const QDBusConnection& bus) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << remoteDesktop << QStringLiteral("version");
    const QDBusMessage reply = bus.call(get);
    return reply.arguments().value(0).value<QDBusVariant>().variant().toUInt();
}

// Logs the failed step and reduces the portal's outcome to what a paste can report. Only an
// unreachable portal becomes noPortal; a refusal and a request that timed out both become
// notApproved.
PlatformKeyboard::PasteResult failure(const PortalResponse& response, const char* step) {
    qCWarning(lcRemoteDesktop) << step << "failed:" << static_cast<int>(response.outcome)
                               << response.error;
    // Without a default branch, the compiler can warn here when an outcome is added.
    switch (response.outcome) {
    case PortalResponse::Outcome::unreachable:
        return PlatformKeyboard::PasteResult::noPortal;
    case PortalResponse::Outcome::cancelled:
    case PortalResponse::Outcome::ended:
    case PortalResponse::Outcome::success:
        break;
    }
    return PlatformKeyboard::PasteResult::notApproved;
}

} // namespace

RemoteDesktopKeyboard::RemoteDesktopKeyboard(QDBusConnection bus,
                                             PlatformPreferencesStore& preferences)
    : bus_(std::move(bus))
    , preferences_(preferences) {}

QCoro::Task<PlatformKeyboard::PasteResult> RemoteDesktopKeyboard::postPasteChord(PasteChord chord) {
    // An open session skips both the portal's dialog and the priming delay, so only the first
    // paste of a session pays for them.
    if (session_.isEmpty()) {
        QCoro::Task<PasteResult> opening = openSession();
        const PasteResult opened = co_await opening;
        // Here posted only means that the session is open; any other result goes to the caller as
        // it is, with no key sent.
        if (opened != PasteResult::posted) {
            co_return opened;
        }
        QCoro::Task<void> priming = primeKeyboard();
        co_await priming;
    }
    // The modifier goes down before V and comes up after it, and each press has its release, so
    // that no key stays held on the virtual keyboard.
    std::vector<KeyEvent> keys{
        {leftControl, true}, {keyV, true}, {keyV, false}, {leftControl, false}};
    if (chord == PasteChord::controlShiftV) {
        // Shift is nested inside Control: both are down when V is pressed, and they are released
        // in reverse order.
        keys = {{leftControl, true}, {leftShift, true},  {keyV, true},
                {keyV, false},       {leftShift, false}, {leftControl, false}};
    }
    QCoro::Task<void> pasting = sendKeys(std::move(keys));
    co_await pasting;
    co_return PasteResult::posted;
}

// Runs the portal's fixed sequence of CreateSession, SelectDevices and Start, stopping at the
// first step that fails. The session stays in a local until the end, so after a failure session_
// is still empty and the next paste starts over.
QCoro::Task<PlatformKeyboard::PasteResult> RemoteDesktopKeyboard::openSession() {
    QCoro::Task<PortalResponse> creating = requestFromPortal(
        bus_, remoteDesktop, QStringLiteral("CreateSession"), {},
        {{QStringLiteral("session_handle_token"), nextSessionToken()}}, quickAnswer);
    const PortalResponse created = co_await creating;
    if (created.outcome != PortalResponse::Outcome::success) {
        co_return failure(created, "CreateSession");
    }
    const QString session = created.results.value(QStringLiteral("session_handle")).toString();
    // The handle arrives as a string, but the calls that follow take it as an object path.
    const QDBusObjectPath sessionPath(session);

    QVariantMap selection{{QStringLiteral("types"), keyboardDevice}};
    // Version 2 restores an approved session without asking again.
    if (portalVersion(bus_) >= 2) {
        selection.insert(QStringLiteral("persist_mode"), persistUntilRevoked);
        const std::optional<QString> token = preferences_.string(restoreTokenKey);
        // Without a stored token the option is left out, and the desktop treats this as a first
        // request.
        if (token && !token->isEmpty()) {
            selection.insert(QStringLiteral("restore_token"), *token);
        }
    }
    QCoro::Task<PortalResponse> selecting =
        requestFromPortal(bus_, remoteDesktop, QStringLiteral("SelectDevices"),
                          {QVariant::fromValue(sessionPath)}, selection, quickAnswer);
    const PortalResponse selected = co_await selecting;
    if (selected.outcome != PortalResponse::Outcome::success) {
        co_return failure(selected, "SelectDevices");
    }

    QCoro::Task<PortalResponse> starting =
        requestFromPortal(bus_, remoteDesktop, QStringLiteral("Start"),
                          {QVariant::fromValue(sessionPath), QString()}, {}, userAnswer);
    const PortalResponse started = co_await starting;
    if (started.outcome != PortalResponse::Outcome::success) {
        co_return failure(started, "Start");
    }
    const uint devices = started.results.value(QStringLiteral("devices")).toUInt();
    // Starting can succeed without the keyboard being granted, so the mask is checked as well: 3
    // contains bit 1 and passes, 2 does not.
    if ((devices & keyboardDevice) == 0) {
        qCWarning(lcRemoteDesktop) << "The keyboard was not allowed:" << devices;
        co_return PasteResult::notApproved;
    }
    const QString restoreToken = started.results.value(QStringLiteral("restore_token")).toString();
    // A token is good for one restore, so the one returned by each start replaces the stored one.
    if (!restoreToken.isEmpty()) {
        preferences_.setString(restoreTokenKey, restoreToken);
    }
    // Set only after all checks, since postPasteChord takes a filled session_ as ready for keys.
    // The Closed signal is then subscribed to on this session's path alone.
    session_ = session;
    bus_.connect(QString(), session_, QStringLiteral("org.freedesktop.portal.Session"),
                 QStringLiteral("Closed"), this, SLOT(onSessionClosed()));
    qCInfo(lcRemoteDesktop) << "Remote desktop session" << session_ << "started";
    co_return PasteResult::posted;
}

// Sends a Shift press and release as the keys that may get lost, because Shift alone types
// nothing, then waits for the keymap to arrive before real keys follow.
QCoro::Task<void> RemoteDesktopKeyboard::primeKeyboard() {
    QCoro::Task<void> shift = sendKeys({{leftShift, true}, {leftShift, false}});
    co_await shift;
    QCoro::Task<void> settling = QCoro::sleepFor(primeDelay);
    co_await settling;
}

QCoro::Task<void> RemoteDesktopKeyboard::sendKeys(std::vector<KeyEvent> keys) {
    // The list is taken by value, so it belongs to this coroutine and stays valid while the loop
    // is suspended between keys.
    for (const KeyEvent& key : keys) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                           QStringLiteral("/org/freedesktop/portal/desktop"),
                                           remoteDesktop, QStringLiteral("NotifyKeyboardKeycode"));
        // The last argument is the key state: 1 for pressed, 0 for released.
        call << QVariant::fromValue(QDBusObjectPath(session_)) << QVariantMap() << key.evdevCode
             << static_cast<uint>(key.pressed ? 1 : 0);
        // The portal may handle calls on threads of their own: a key sent before the one ahead
        // was answered can reach the compositor first.
        QDBusPendingCall sent = bus_.asyncCall(call);
        co_await sent;
    }
}

void RemoteDesktopKeyboard::onSessionClosed() {
    qCInfo(lcRemoteDesktop) << "The desktop closed the remote desktop session" << session_;
    // The subscription is removed while session_ still holds the path it was made with; clearing
    // comes last.
    bus_.disconnect(QString(), session_, QStringLiteral("org.freedesktop.portal.Session"),
                    QStringLiteral("Closed"), this, SLOT(onSessionClosed()));
    session_.clear();
}

} // namespace tolvan
