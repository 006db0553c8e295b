#include "Views/AccessibilityPrimerState.h"

#include "Services/AppSettings.h"
#include "Services/PlatformKeyboard.h"
#include "Services/SystemTextInjector.h"

#include <QPointer>

namespace tolvan {

AccessibilityPrimerState::AccessibilityPrimerState(AppSettings& settings, Services services,
                                                   QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , textInjector_(services.textInjector)
    , systemSettings_(services.workspace)
    , isGranted_(services.keyboard.maySendKeystrokes()) {
    connect(&settings_, &AppSettings::dictationShortcutChanged, this,
            &AccessibilityPrimerState::shortcutLabelChanged);
    if (!isGranted_) {
        waitForGrant(services.grantWait);
    }
}

AccessibilityPrimerState::~AccessibilityPrimerState() {
    closing_.request_stop();
}

QString AccessibilityPrimerState::shortcutLabel() const {
    return settings_.dictationShortcut().label;
}

void AccessibilityPrimerState::showHow() {
    if (!didRequest_) {
        didRequest_ = true;
        emit didRequestChanged();
    }
}

void AccessibilityPrimerState::relaunch() {
    textInjector_.relaunch();
}

void AccessibilityPrimerState::showInFiles() {
    systemSettings_.revealAppInFiles();
}

// A wait that ends without the grant leaves the primer as it is; it checks again only when it
// is opened again.
QCoro::Task<void> AccessibilityPrimerState::waitForGrant(std::chrono::milliseconds timeout) {
    QPointer<AccessibilityPrimerState> self(this);
    QCoro::Task<bool> waiting = textInjector_.waitForAccessibility(timeout, closing_.get_token());
    const bool granted = co_await waiting;
    if (self && granted && !isGranted_) {
        isGranted_ = true;
        emit isGrantedChanged();
    }
}

} // namespace tolvan
