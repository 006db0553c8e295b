/*
 * Maps between list positions and the input names kept in the settings. The device watcher refills
 * connected_, and entries() builds the list anew from it and the current settings on each call, so
 * choices(), currentIndex(), choose() and meter() count positions alike. Position 0 is the system
 * default and stands outside entries(), so position n is element n - 1. A change of devices or of
 * the setting emits choicesChanged, which announces both the list and the current position.
 */
#include "Views/MicrophoneChoiceState.h"

#include "Services/AppSettings.h"

#include <algorithm>

namespace tolvan {

MicrophoneChoiceState::MicrophoneChoiceState(AppSettings& settings, PlatformInputDevices& devices,
                                             QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , devices_(devices) {
    connect(&settings_, &AppSettings::microphoneChanged, this,
            &MicrophoneChoiceState::choicesChanged);
    devices_.watchDevices([this](const std::vector<InputDevice>& connected) {
        connected_ = connected;
        emit choicesChanged();
    });
}

MicrophoneChoiceState::~MicrophoneChoiceState() {
    // The device callback captures this, so an empty one takes its place before the object goes.
    devices_.watchDevices({});
    meter(-1);
}

std::vector<MicrophoneChoiceState::Entry> MicrophoneChoiceState::entries() const {
    std::vector<Entry> result;
    for (const InputDevice& device : connected_) {
        result.push_back({device.name, device.description, true});
    }
    const QString chosen = settings_.microphone();
    const bool listed = std::any_of(result.begin(), result.end(),
                                    [&chosen](const Entry& entry) { return entry.name == chosen; });
    // An empty name means the system default, which needs no entry of its own.
    if (!chosen.isEmpty() && !listed) {
        result.push_back({chosen, settings_.microphoneDescription(), false});
    }
    return result;
}

QStringList MicrophoneChoiceState::choices() const {
    QStringList result{tr("System default")};
    for (const Entry& entry : entries()) {
        result << (entry.connected ? entry.description
                                   : tr("%1 (not connected)").arg(entry.description));
    }
    return result;
}

int MicrophoneChoiceState::currentIndex() const {
    const QString chosen = settings_.microphone();
    if (chosen.isEmpty()) {
        return 0;
    }
    const std::vector<Entry> all = entries();
    const auto found = std::find_if(all.begin(), all.end(),
                                    [&chosen](const Entry& entry) { return entry.name == chosen; });
    // entries() adds a chosen input that is not connected, so the search finds a match. With two
    // connected inputs and the second chosen, the offset is 1 and the result 2.
    return static_cast<int>(found - all.begin()) + 1;
}

void MicrophoneChoiceState::choose(int index) {
    const std::vector<Entry> all = entries();
    if (index == 0) {
        settings_.setMicrophone(QString(), QString());
    } else if (index > 0 && index <= static_cast<int>(all.size())) {
        const Entry& entry = all[static_cast<size_t>(index - 1)];
        settings_.setMicrophone(entry.name, entry.description);
    }
}

void MicrophoneChoiceState::meter(int index) {
    const std::vector<Entry> all = entries();
    // A chosen input that is listed but not connected counts as unknown here, so highlighting it
    // stops the meter just as -1 does.
    const bool known = index == 0 || (index > 0 && index <= static_cast<int>(all.size()) &&
                                      all[static_cast<size_t>(index - 1)].connected);
    if (!known) {
        if (std::exchange(metering_, false)) {
            devices_.stopLevel();
        }
        setLevel(0.0f);
        return;
    }
    const QString name = index == 0 ? QString() : all[static_cast<size_t>(index - 1)].name;
    metering_ = true;
    // Drops the level of the entry metered before, until the first report for this one.
    setLevel(0.0f);
    devices_.watchLevel(name, [this](float level) { setLevel(level); });
}

void MicrophoneChoiceState::setLevel(float value) {
    if (level_ != value) {
        level_ = value;
        emit levelChanged();
    }
}

} // namespace tolvan
