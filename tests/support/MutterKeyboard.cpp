/*
 * Sends key events through mutter's remote desktop service on D-Bus. The constructor waits for the
 * service, creates a session and starts it; from then on each call goes to that session's object
 * path. Failures are kept in error_, which isReady() reads, so a key press that fails later also
 * ends readiness.
 */
#include "MutterKeyboard.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTest>

namespace tolvan::testing {

namespace {

const QString kService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
constexpr int kCallTimeoutMs = 5000;
constexpr int kServiceCapMs = 15000;
constexpr std::uint32_t kShift = 0xffe1;

} // namespace

MutterKeyboard::MutterKeyboard(const QDBusConnection& bus)
    : bus_(bus) {
    // mutter takes its names on the bus only after its display takes clients.
    if (!QTest::qWaitFor([this] { return bus_.interface()->isServiceRegistered(kService).value(); },
                         kServiceCapMs)) {
        error_ = QStringLiteral("mutter does not serve ") + kService;
        return;
    }
    const QDBusMessage created = bus_.call(
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                       kService, QStringLiteral("CreateSession")),
        QDBus::Block, kCallTimeoutMs);
    // An error reply holds no object path, so the path comes out empty and the one check below
    // covers a refused call, a timeout and a malformed answer.
    session_ = created.arguments().value(0).value<QDBusObjectPath>().path();
    if (session_.isEmpty()) {
        error_ = QStringLiteral("mutter made no remote desktop session: ") + created.errorMessage();
        return;
    }
    // The first keys of a new keyboard are lost while its keymap reaches the clients: one that
    // nobody reads goes first, long before a test presses any.
    if (call(QStringLiteral("Start"), {})) {
        press({kShift});
    }
}

MutterKeyboard::~MutterKeyboard() {
    // Without a session path there is nothing to stop.
    if (!session_.isEmpty()) {
        call(QStringLiteral("Stop"), {});
    }
}

// {Alt_L, s} sends Alt_L down, s down, s up, Alt_L up. After a failed press the remaining keys are
// not pressed, but a release is still sent for every key, so none stays held; that is why the
// second loop calls sendKey before it looks at sent.
bool MutterKeyboard::press(const std::vector<std::uint32_t>& keysyms) {
    bool sent = true;
    for (const std::uint32_t keysym : keysyms) {
        sent = sent && sendKey(keysym, true);
    }
    for (auto keysym = keysyms.rbegin(); keysym != keysyms.rend(); ++keysym) {
        sent = sendKey(*keysym, false) && sent;
    }
    return sent;
}

bool MutterKeyboard::sendKey(std::uint32_t keysym, bool pressed) {
    // The C++ types decide the D-Bus signature: an unsigned integer and a boolean.
    return call(QStringLiteral("NotifyKeyboardKeysym"), {static_cast<uint>(keysym), pressed});
}

// Blocks until the reply or the time limit. error_ holds the latest failure, and a later success
// does not clear it.
bool MutterKeyboard::call(const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        kService, session_, QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"), method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus_.call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        error_ = method + QStringLiteral(" failed: ") + reply.errorMessage();
        return false;
    }
    return true;
}

} // namespace tolvan::testing
