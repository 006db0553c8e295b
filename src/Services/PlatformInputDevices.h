#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace tolvan {

// One input the sound system offers: its stable name, and the description people read.
struct InputDevice {
    QString name;
    QString description;
};

// The sound system's list of inputs (never monitors of outputs) as it changes, and the level of
// one of them while the Settings screen shows it. Callbacks come on the main thread.
class PlatformInputDevices {
public:
    using DevicesChanged = std::function<void(const std::vector<InputDevice>& devices)>;
    using LevelChanged = std::function<void(float level)>;

    virtual ~PlatformInputDevices() = default;

    // From now on `changed` gets the whole list at once and again each time an input comes or
    // goes; an empty list when there is no sound server. An empty `changed` stops telling.
    virtual void watchDevices(DevicesChanged changed) = 0;
    // Meters the input with this name (empty: the default) until stopLevel(); 0…1 peaks.
    virtual void watchLevel(const QString& name, LevelChanged changed) = 0;
    virtual void stopLevel() = 0;
};

} // namespace tolvan
