/*
 * Carries out one portal request, whose outcome comes in two steps: the method's reply on the bus,
 * then a Response signal from a Request object. requestFromPortal is a coroutine that subscribes
 * at the path it expects, sends the call, awaits the reply and then awaits the signal until the
 * timeout. The listener is a local of the coroutine, so it lives across both waits and ends with
 * it.
 */
#include "Linux/Wayland/PortalRequest.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QCoro/QCoroSignal>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>

#include <atomic>

namespace tolvan {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

QString nextHandleToken() {
    // Counting up gives each request of this process its own token (tolvan1, tolvan2), so answers
    // to requests running side by side arrive on different paths.
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("tolvan%1").arg(++counter);
}

// The portal puts the Request object at a path made of our bus name and the token, so the
// answer can be listened for before the call goes out.
QString requestPath(const QDBusConnection& bus, const QString& token) {
    // The unique name loses its colon and its dots become underscores: ":1.42" with token
    // "tolvan1" gives "/org/freedesktop/portal/desktop/request/1_42/tolvan1".
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    return portalPath + QStringLiteral("/request/") + sender + u'/' + token;
}

bool listen(QDBusConnection& bus, const QString& path, detail::PortalResponseListener* listener) {
    return bus.connect(QString(), path, requestInterface, QStringLiteral("Response"), listener,
                       SLOT(onResponse(uint, QVariantMap)));
}

} // namespace

QCoro::Task<PortalResponse> requestFromPortal(QDBusConnection bus, QString interface,
                                              QString method, QVariantList arguments,
                                              QVariantMap options,
                                              std::chrono::milliseconds timeout) {
    const QString token = nextHandleToken();
    options.insert(QStringLiteral("handle_token"), token);
    detail::PortalResponseListener listener;
    const QString expectedPath = requestPath(bus, token);
    listen(bus, expectedPath, &listener);

    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, interface, method);
    // Appended only now, once handle_token is in the options; the portal's methods take their
    // options as the last argument.
    arguments.append(options);
    call.setArguments(arguments);
    QDBusPendingCall pending = bus.asyncCall(call);
    const QDBusMessage reply = co_await pending;
    PortalResponse response;
    // An error reply means that no Request will answer, so waiting for the signal would only run
    // into the timeout.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        bus.disconnect(QString(), expectedPath, requestInterface, QStringLiteral("Response"),
                       &listener, SLOT(onResponse(uint, QVariantMap)));
        response.outcome = PortalResponse::Outcome::unreachable;
        response.error = reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
        co_return response;
    }
    // Portals older than the predictable path answer on the object they return.
    const QString actualPath = reply.arguments().value(0).value<QDBusObjectPath>().path();
    // The second subscription is made only for a different path; connecting twice to the same one
    // could deliver the answer twice.
    if (!actualPath.isEmpty() && actualPath != expectedPath) {
        listen(bus, actualPath, &listener);
    }

    auto answered = qCoro(&listener, &detail::PortalResponseListener::answered, timeout);
    const auto answer = co_await answered;
    bus.disconnect(QString(), expectedPath, requestInterface, QStringLiteral("Response"), &listener,
                   SLOT(onResponse(uint, QVariantMap)));
    if (!actualPath.isEmpty() && actualPath != expectedPath) {
        bus.disconnect(QString(), actualPath, requestInterface, QStringLiteral("Response"),
                       &listener, SLOT(onResponse(uint, QVariantMap)));
    }
    // No value means the timeout passed; the response then keeps its default outcome, ended, with
    // empty results.
    if (!answer) {
        co_return response;
    }
    const auto& [code, results] = *answer;
    // The portal's response codes: 0 is success, 1 is cancelled by the user, and any other value
    // counts as ended.
    response.outcome = code == 0   ? PortalResponse::Outcome::success
                       : code == 1 ? PortalResponse::Outcome::cancelled
                                   : PortalResponse::Outcome::ended;
    response.results = results;
    co_return response;
}

} // namespace tolvan
