#include "Linux/ApplicationBusService.h"

#include "Linux/ApplicationBus.h"
#include "Services/TolvanAppIntents.h"

#include <QDBusConnection>

namespace tolvan {

ApplicationBusService::ApplicationBusService(const LatestTranscriptStore& latestTranscript,
                                             PlatformClipboard& clipboard, QObject* parent)
    : QObject(parent)
    , latestTranscript_(latestTranscript)
    , clipboard_(clipboard) {}

bool ApplicationBusService::registerOnSessionBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.registerService(ApplicationBus::serviceName)) {
        return false;
    }
    return bus.registerObject(ApplicationBus::objectPath, this,
                              QDBusConnection::ExportScriptableSlots);
}

QString ApplicationBusService::CopyLatestTranscript() {
    return CopyLatestTolvanTranscriptIntent::perform(latestTranscript_, clipboard_);
}

} // namespace tolvan
