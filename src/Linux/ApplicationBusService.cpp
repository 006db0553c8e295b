#include "Linux/ApplicationBusService.h"

#include "Linux/ApplicationBus.h"
#include "Linux/FreedesktopApplicationAdaptor.h"
#include "Services/HotKeyDictationController.h"
#include "Services/TolvanAppIntents.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <utility>

namespace tolvan {

namespace {

const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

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
    // Every property, with the controller's signal that says it changed.
    const std::pair<const char*, void (HotKeyDictationController::*)()> properties[] = {
        {"IsDictating", &HotKeyDictationController::isDictatingChanged},
        {"IsFinalizing", &HotKeyDictationController::isFinalizingChanged},
        {"IsHotKeyRegistered", &HotKeyDictationController::isHotKeyRegisteredChanged},
        {"DeliveryCount", &HotKeyDictationController::deliveryCountChanged},
        {"LastDelivery", &HotKeyDictationController::lastDeliveryChanged},
        {"ErrorMessage", &HotKeyDictationController::errorMessageChanged},
        {"LiveTranscript", &HotKeyDictationController::liveTranscriptChanged},
    };
    for (const auto& [name, changed] : properties) {
        connect(&controller_, changed, this, [this, name = name] { announceChange(name); });
    }
}

bool ApplicationBusService::exportOnSessionBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    exported_ = bus.isConnected() && bus.registerObject(ApplicationBus::objectPath, this,
                                                        QDBusConnection::ExportScriptableSlots |
                                                            QDBusConnection::ExportAllProperties |
                                                            QDBusConnection::ExportAdaptors);
    return exported_;
}

// Panels and scripts follow a take through this signal instead of polling the properties.
void ApplicationBusService::announceChange(const char* name) {
    if (!exported_) {
        return;
    }
    QDBusMessage changed = QDBusMessage::createSignal(
        ApplicationBus::objectPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"));
    changed << ApplicationBus::interfaceName
            << QVariantMap{{QString::fromLatin1(name), property(name)}} << QStringList();
    QDBusConnection::sessionBus().send(changed);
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
