#include "Services/GlobalHotKey.h"

#include "Services/PlatformHotKeyService.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtGlobal>

#include <limits>
#include <unordered_map>

namespace tolvan {

namespace {

// One copy for all registrations of the run.
struct Dispatcher {
    PlatformHotKeyService* service = nullptr;
    bool isInstalled = false;
    QString unavailableReason;
    uint32_t nextIdentifier = 1;
    std::unordered_map<uint32_t, GlobalHotKey::PressCallback> handlers;
};

Dispatcher& dispatcher() {
    static Dispatcher shared;
    return shared;
}

// The service reports a press from inside its own event handling; the callback runs on a later
// turn, and only if the registration is still alive by then.
void dispatchPress(uint32_t identifier) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [identifier] {
            const auto found = dispatcher().handlers.find(identifier);
            if (found == dispatcher().handlers.end()) {
                return;
            }
            // A copy: the callback may unregister and so erase its own entry.
            const GlobalHotKey::PressCallback onPress = found->second;
            onPress();
        },
        Qt::QueuedConnection);
}

} // namespace

void GlobalHotKey::setPlatformService(PlatformHotKeyService* service) {
    dispatcher().service = service;
    dispatcher().isInstalled = false;
}

bool GlobalHotKey::isAvailable() {
    return dispatcher().service != nullptr;
}

void GlobalHotKey::setUnavailableReason(const QString& reason) {
    dispatcher().unavailableReason = reason;
}

QString GlobalHotKey::unavailableReason() {
    const QString& reason = dispatcher().unavailableReason;
    return reason.isEmpty() ? QStringLiteral("Global shortcuts aren't available in this session.")
                            : reason;
}

std::unique_ptr<GlobalHotKey> GlobalHotKey::create(uint32_t keyCode, uint32_t modifiers,
                                                   PressCallback onPress,
                                                   HotKeyRegistration* answer) {
    Dispatcher& shared = dispatcher();
    if (shared.service != nullptr && !shared.isInstalled) {
        shared.isInstalled = true;
        shared.service->installHandler(dispatchPress);
    }
    const uint32_t identifier = shared.nextIdentifier;
    if (identifier == std::numeric_limits<uint32_t>::max()) {
        qFatal("Global hot key identifiers are used up");
    }
    shared.nextIdentifier += 1;
    shared.handlers[identifier] = std::move(onPress);

    const HotKeyRegistration registration =
        shared.service == nullptr ? HotKeyRegistration::heldElsewhere
                                  : shared.service->registerHotKey(keyCode, modifiers, identifier);
    if (answer != nullptr) {
        *answer = registration;
    }
    if (registration != HotKeyRegistration::registered) {
        shared.handlers.erase(identifier);
        return nullptr;
    }
    return std::unique_ptr<GlobalHotKey>(new GlobalHotKey(shared.service, identifier));
}

GlobalHotKey::GlobalHotKey(PlatformHotKeyService* service, uint32_t identifier)
    : service_(service)
    , identifier_(identifier)
    , isRegistered_(true) {}

GlobalHotKey::~GlobalHotKey() {
    unregister();
}

void GlobalHotKey::unregister() {
    if (!isRegistered_) {
        return;
    }
    service_->unregisterHotKey(identifier_);
    dispatcher().handlers.erase(identifier_);
    isRegistered_ = false;
}

} // namespace tolvan
