#pragma once

#include "Views/AccessibilityPrimerState.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tolvan {

class AppSettings;

// The window content's state: whether the first-run keyboard-control primer is shown over the
// tabs. It comes once the microphone primer has been seen, while the global shortcut is on and
// this session can't send keystrokes, and only until the user dismisses it.
class ContentViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A ContentViewState comes from the app.")
    Q_PROPERTY(bool showAccessibilityPrimer READ showAccessibilityPrimer NOTIFY
                   showAccessibilityPrimerChanged)
    // The open primer's state; null while it is not shown.
    Q_PROPERTY(tolvan::AccessibilityPrimerState* accessibilityPrimer READ accessibilityPrimer NOTIFY
                   showAccessibilityPrimerChanged)

public:
    ContentViewState(AppSettings& settings, AccessibilityPrimerState::Services primerServices,
                     QObject* parent = nullptr);

    bool showAccessibilityPrimer() const { return accessibilityPrimer_ != nullptr; }
    AccessibilityPrimerState* accessibilityPrimer() const { return accessibilityPrimer_; }

    // Each time the window content is shown.
    Q_INVOKABLE void appear();
    // The primer's way out: it is not offered again.
    Q_INVOKABLE void dismissAccessibilityPrimer();

signals:
    void showAccessibilityPrimerChanged();

private:
    AppSettings& settings_;
    AccessibilityPrimerState::Services primerServices_;
    QPointer<AccessibilityPrimerState> accessibilityPrimer_;
};

} // namespace tolvan
