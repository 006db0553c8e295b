#include "Views/ContentViewState.h"

#include "Services/AppSettings.h"
#include "Services/PlatformKeyboard.h"

namespace tolvan {

ContentViewState::ContentViewState(AppSettings& settings,
                                   AccessibilityPrimerState::Services primerServices,
                                   QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , primerServices_(primerServices) {}

void ContentViewState::appear() {
    // The session is asked last: that is the one question that reaches the display server.
    if (accessibilityPrimer_ || !settings_.globalHotKeyEnabled() ||
        !settings_.hasSeenPermissionPrimer() || settings_.hasSeenAccessibilityPrimer() ||
        primerServices_.keyboard.maySendKeystrokes()) {
        return;
    }
    accessibilityPrimer_ = new AccessibilityPrimerState(settings_, primerServices_, this);
    emit showAccessibilityPrimerChanged();
}

void ContentViewState::dismissAccessibilityPrimer() {
    settings_.setHasSeenAccessibilityPrimer(true);
    if (accessibilityPrimer_) {
        // The sheet still shows it while it closes.
        accessibilityPrimer_->deleteLater();
        accessibilityPrimer_.clear();
        emit showAccessibilityPrimerChanged();
    }
}

} // namespace tolvan
