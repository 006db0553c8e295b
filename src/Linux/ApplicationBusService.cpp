#include "Linux/ApplicationBusService.h"

#include "Linux/ApplicationBus.h"
#include "Linux/FreedesktopApplicationAdaptor.h"
#include "Services/HotKeyDictationController.h"
#include "Services/TolvanAppIntents.h"

#include <QDBusConnection>

namespace tolvan {

ApplicationBusService::ApplicationBusService(const LatestTranscriptStore& latestTranscript,
                                             PlatformClipboard& clipboard,
                                             HotKeyDictationController& controller,
                                             WindowActions actions, QObject* parent)
    : QObject(parent)
    , latestTranscript_(latestTranscript)
    , clipboard_(clipboard)
    , controller_(controller)
    , actions_(std::move(actions)) {
    new FreedesktopApplicationAdaptor(this);
}

bool ApplicationBusService::exportOnSessionBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.registerObject(ApplicationBus::objectPath, this,
                                                   QDBusConnection::ExportScriptableSlots |
                                                       QDBusConnection::ExportAllProperties |
                                                       QDBusConnection::ExportAdaptors);
}

bool ApplicationBusService::isDictating() const {
    return controller_.isDictating();
}
bool ApplicationBusService::isFinalizing() const {
    return controller_.isFinalizing();
}
bool ApplicationBusService::isHotKeyRegistered() const {
    return controller_.isHotKeyRegistered();
}
qlonglong ApplicationBusService::deliveryCount() const {
    return controller_.deliveryCount();
}
QString ApplicationBusService::lastDelivery() const {
    return controller_.lastDeliveryText();
}
QString ApplicationBusService::errorMessage() const {
    return controller_.errorMessageText();
}
QString ApplicationBusService::liveTranscript() const {
    return controller_.liveTranscript();
}

QString ApplicationBusService::CopyLatestTranscript() {
    return CopyLatestTolvanTranscriptIntent::perform(latestTranscript_, clipboard_);
}

void ApplicationBusService::ToggleDictation() {
    const std::optional<QString> dropped = controller_.requestToggle();
    // A desktop action reaches here through another object, and has no caller to tell.
    if (dropped && calledFromDBus()) {
        sendErrorReply(ApplicationBus::toggleDroppedError, *dropped);
    }
}

void ApplicationBusService::Show() {
    actions_.show();
}

void ApplicationBusService::Quit() {
    actions_.quit();
}

} // namespace tolvan
