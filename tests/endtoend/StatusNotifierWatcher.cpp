/*
 * Acts as the desktop's registry of tray items: applications register over D-Bus, items_ keeps
 * what they sent, and signals announce it.
 */
#include "StatusNotifierWatcher.h"

namespace tolvan::testing {

namespace {

const QString kService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPath = QStringLiteral("/StatusNotifierWatcher");

} // namespace

StatusNotifierWatcher::StatusNotifierWatcher(QDBusConnection bus)
    : bus_(std::move(bus)) {
    // The object is exported before the name is claimed, so it can answer as soon as the name is
    // seen.
    isReady_ = bus_.registerObject(kPath, this,
                                   QDBusConnection::ExportScriptableContents |
                                       QDBusConnection::ExportAllProperties) &&
               bus_.registerService(kService);
}

StatusNotifierWatcher::~StatusNotifierWatcher() {
    bus_.unregisterService(kService);
    bus_.unregisterObject(kPath);
}

void StatusNotifierWatcher::RegisterStatusNotifierItem(const QString& service) {
    // Registering the same string again adds no entry and sends no second signal.
    if (!items_.contains(service)) {
        items_.append(service);
        emit StatusNotifierItemRegistered(service);
    }
}

void StatusNotifierWatcher::RegisterStatusNotifierHost(const QString&) {
    // Hosts are announced but not kept.
    emit StatusNotifierHostRegistered();
}

} // namespace tolvan::testing
