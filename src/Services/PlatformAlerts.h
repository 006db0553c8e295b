#pragma once

#include <QString>

namespace tolvan {

// The two ways the app gets the user's attention outside its window: a short alert sound when a
// take fails, and a badge on the app's icon while a take records.
class PlatformAlerts {
public:
    virtual ~PlatformAlerts() = default;

    // Plays the desktop's alert sound once; never blocks for the length of the sound.
    virtual void playAlertSound() = 0;
    // Shows a short text on the app's icon; an empty text removes the badge.
    virtual void setBadgeLabel(const QString& label) = 0;
};

} // namespace tolvan
