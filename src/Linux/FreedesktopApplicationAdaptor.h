#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace tolvan {

class ApplicationBusService;

// The desktops' own interface for starting an application and running its desktop actions,
// beside Tolvan's interface on the same object. Desktops that honour DBusActivatable in
// app.tolvan.Tolvan.desktop call it instead of running the entry's Exec lines; the action names
// are the entry's.
class FreedesktopApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit FreedesktopApplicationAdaptor(ApplicationBusService* service);

public Q_SLOTS:
    void Activate(const QVariantMap& platformData);
    // Tolvan opens no files: it comes forward as for Activate.
    void Open(const QStringList& uris, const QVariantMap& platformData);
    // "copy-latest" and "toggle-dictation"; any other name is an error for the caller.
    void ActivateAction(const QString& name, const QVariantList& parameter,
                        const QVariantMap& platformData, const QDBusMessage& call);

private:
    ApplicationBusService& service_;
};

} // namespace tolvan
