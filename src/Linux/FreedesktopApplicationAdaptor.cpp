/*
 * Turns calls on the desktop's org.freedesktop.Application interface into calls on the service
 * object it is attached to. Activating and opening both just show Tolvan, while an action is
 * picked by its name and an unknown one is answered with an error.
 */
#include "Linux/FreedesktopApplicationAdaptor.h"

#include "Linux/ApplicationBusService.h"

#include <QDBusConnection>

namespace tolvan {

// As the adaptor's QObject parent, the service is both what Qt exports the interface on and what
// deletes the adaptor.
FreedesktopApplicationAdaptor::FreedesktopApplicationAdaptor(ApplicationBusService* service)
    : QDBusAbstractAdaptor(service)
    , service_(*service) {}

void FreedesktopApplicationAdaptor::Activate(const QVariantMap&) {
    service_.Show();
}

void FreedesktopApplicationAdaptor::Open(const QStringList&, const QVariantMap&) {
    service_.Show();
}

void FreedesktopApplicationAdaptor::ActivateAction(const QString& name, const QVariantList&,
                                                   const QVariantMap&, const QDBusMessage& call) {
    if (name == QStringLiteral("copy-latest")) {
        service_.CopyLatestTranscript();
    } else if (name == QStringLiteral("toggle-dictation")) {
        service_.ToggleDictation();
    } else if (name == QStringLiteral("quit")) {
        service_.Quit();
    } else {
        // The error replaces the empty reply Qt would send.
        call.setDelayedReply(true);
        QDBusConnection::sessionBus().send(call.createErrorReply(
            QDBusError::InvalidArgs, tr("Tolvan has no action \"%1\".").arg(name)));
    }
}

} // namespace tolvan
