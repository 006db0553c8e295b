/*
 * Stores the badge text and signals only when it really differs.
 */
#include "Linux/DesktopAlerts.h"

namespace tolvan {

void DesktopAlerts::setBadgeLabel(const QString& label) {
    if (badgeLabel_ == label) {
        return;
    }
    badgeLabel_ = label;
    emit badgeLabelChanged();
}

} // namespace tolvan
