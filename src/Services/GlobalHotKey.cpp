/*
 * Keeps one table of callbacks by identifier for the whole process and ties it to the platform
 * service. create() hands the service its three handlers once, stores the callbacks and asks for
 * the key; unregister() undoes the request and the entries. Reports from the service go through
 * dispatchLater(), which queues a call and looks the callback up only when that call runs. The
 * service has to be set before create() and must outlive its registrations, since each keeps a
 * plain pointer to it.
 */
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
    std::unordered_map<uint32_t, GlobalHotKey::ReleaseCallback> releaseHandlers;
    std::unordered_map<uint32_t, GlobalHotKey::FailureCallback> failureHandlers;
};

Dispatcher& dispatcher() {
    static Dispatcher shared;
    return shared;
}

// The service reports a press, a release or a failure from inside its own event handling; the
// callback runs on a later turn, in the order they came, and only if the registration is still
// alive by then.
template <typename... Args>
void dispatchLater(
    uint32_t identifier,
    std::unordered_map<uint32_t, std::function<void(Args...)>> Dispatcher::*callbacks,
    Args... args) {
    // The application object is the context, so it must exist by the first report, and the
    // callback runs in its thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [identifier, callbacks, args...] {
            const auto& registered = dispatcher().*callbacks;
            const auto found = registered.find(identifier);
            // An entry can hold an empty function, since onRelease and onFailure are optional;
            // calling one would throw std::bad_function_call.
            if (found == registered.end() || !found->second) {
                return;
            }
            // A copy: the callback may unregister and so erase its own entry.
            const std::function<void(Args...)> callback = found->second;
            callback(args...);
        },
        Qt::QueuedConnection);
}

void dispatchPress(uint32_t identifier) {
    dispatchLater(identifier, &Dispatcher::handlers);
}

void dispatchRelease(uint32_t identifier) {
    dispatchLater(identifier, &Dispatcher::releaseHandlers);
}

void dispatchFailure(uint32_t identifier, HotKeyBindingFailure failure) {
    dispatchLater(identifier, &Dispatcher::failureHandlers, failure);
}

} // namespace

void GlobalHotKey::setPlatformService(PlatformHotKeyService* service) {
    dispatcher().service = service;
    // A newly set service has not been given the handlers yet; the next create() installs them.
    dispatcher().isInstalled = false;
}

bool GlobalHotKey::reportsReleases() {
    return dispatcher().service != nullptr && dispatcher().service->reportsReleases();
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
                                                   HotKeyRegistration* answer,
                                                   ReleaseCallback onRelease,
                                                   FailureCallback onFailure) {
    Dispatcher& shared = dispatcher();
    if (shared.service != nullptr && !shared.isInstalled) {
        shared.isInstalled = true;
        shared.service->installHandler(dispatchPress);
        shared.service->installReleaseHandler(dispatchRelease);
        shared.service->installFailureHandler(dispatchFailure);
    }
    const uint32_t identifier = shared.nextIdentifier;
    // The largest value, 4294967295, is never handed out, so the counter cannot wrap round to an
    // identifier still in use.
    if (identifier == std::numeric_limits<uint32_t>::max()) {
        qFatal("Global hot key identifiers are used up");
    }
    shared.nextIdentifier += 1;
    // Stored before the request, so a queued report finds its callbacks even if the service runs
    // the event loop inside registerHotKey().
    shared.handlers[identifier] = std::move(onPress);
    shared.releaseHandlers[identifier] = std::move(onRelease);
    shared.failureHandlers[identifier] = std::move(onFailure);

    const HotKeyRegistration registration =
        shared.service == nullptr ? HotKeyRegistration::heldElsewhere
                                  : shared.service->registerHotKey(keyCode, modifiers, identifier);
    if (answer != nullptr) {
        *answer = registration;
    }
    // A refusal takes the entries out again, but the identifier stays used up.
    if (registration != HotKeyRegistration::registered) {
        shared.handlers.erase(identifier);
        shared.releaseHandlers.erase(identifier);
        shared.failureHandlers.erase(identifier);
        return nullptr;
    }
    // The constructor is private, which std::make_unique cannot reach.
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
    // Goes to the service that took the registration, even if another has been set since. Erasing
    // the entries afterwards makes reports still in the queue do nothing.
    service_->unregisterHotKey(identifier_);
    dispatcher().handlers.erase(identifier_);
    dispatcher().releaseHandlers.erase(identifier_);
    dispatcher().failureHandlers.erase(identifier_);
    // Lets the destructor run after an explicit unregister() without giving the key back twice.
    isRegistered_ = false;
}

} // namespace tolvan
