#pragma once

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>

namespace tolvan {

// How a desktop portal answered one request.
struct PortalResponse {
    enum class Outcome {
        // The portal did what was asked; `results` holds its answer.
        success,
        // The user said no, or closed the dialog.
        cancelled,
        // The portal ended the request another way, or never answered.
        ended,
        // No portal answered the call: none runs, or it lacks the interface.
        unreachable,
    };
    Outcome outcome = Outcome::ended;
    QVariantMap results;
    // The bus's error for an unreachable portal, for the log.
    QString error;
};

// Calls one method of the desktop portal's object whose answer comes later through a Request
// object's Response signal, and waits for that answer. The request's handle token is added to
// `options`, which go last in the call.
QCoro::Task<PortalResponse> requestFromPortal(QDBusConnection bus, QString interface,
                                              QString method, QVariantList arguments,
                                              QVariantMap options,
                                              std::chrono::milliseconds timeout);

namespace detail {

// Turns the Request's Response signal into a Qt signal that can be awaited.
class PortalResponseListener : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void onResponse(uint code, const QVariantMap& results) { emit answered(code, results); }

signals:
    void answered(uint code, const QVariantMap& results);
};

} // namespace detail

} // namespace tolvan
