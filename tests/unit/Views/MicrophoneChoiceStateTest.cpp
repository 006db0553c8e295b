// The Settings screen's "Microphone" row over a device list the test changes: what it lists,
// what a choice stores, and what it meters.
#include "Views/MicrophoneChoiceState.h"

#include "Services/AppSettings.h"
#include "Services/InMemoryPreferencesStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

namespace tolvan {
namespace {

// The sound system's inputs as the test sets them; tells the row at once, as the main thread
// would be told.
class FakeInputDevices final : public PlatformInputDevices {
public:
    // Stores the callback and then calls it before returning, so a row built over this fake can
    // list both inputs without an event loop. An empty callback is stored but not called, which
    // ends the notices.
    void watchDevices(DevicesChanged changed) override {
        changed_ = std::move(changed);
        if (changed_) {
            changed_(devices);
        }
    }
    // Replaces the name and the callback together, so one input at most is metered at a time.
    void watchLevel(const QString& name, LevelChanged changed) override {
        metered = name;
        level_ = std::move(changed);
    }
    // Clears the name to nullopt, which differs from the empty string: nullopt means nothing is
    // metered, empty means the system default is.
    void stopLevel() override {
        metered.reset();
        level_ = {};
    }

    // The list is replaced before the callback runs, so the row and the fake agree on it.
    void set(std::vector<InputDevice> now) {
        devices = std::move(now);
        if (changed_) {
            changed_(devices);
        }
    }
    // Without a watcher the level is dropped, so it can be sent at any time.
    void sendLevel(float level) {
        if (level_) {
            level_(level);
        }
    }

    std::vector<InputDevice> devices{
        {QStringLiteral("alsa_input.builtin"), QStringLiteral("Built-in")},
        {QStringLiteral("alsa_input.usb"), QStringLiteral("USB Headset")}};
    std::optional<QString> metered;

private:
    DevicesChanged changed_;
    LevelChanged level_;
};

class MicrophoneChoiceStateTest : public ::testing::Test {
protected:
    InMemoryPreferencesStore preferences;
    // Built from the store above it, so the two must stay in this order.
    AppSettings settings{preferences};
    FakeInputDevices devices;
};

TEST_F(MicrophoneChoiceStateTest, ListsTheSystemDefaultFirstThenTheInputsByDescription) {
    MicrophoneChoiceState row(settings, devices);

    EXPECT_EQ(row.choices(),
              QStringList({QStringLiteral("System default"), QStringLiteral("Built-in"),
                           QStringLiteral("USB Headset")}));
    EXPECT_EQ(row.currentIndex(), 0);
}

TEST_F(MicrophoneChoiceStateTest, ChoosingStoresTheInputsNameAndDescription) {
    MicrophoneChoiceState row(settings, devices);

    // Entry 0 is the system default, so entry 2 is devices[1], the USB headset.
    row.choose(2);

    EXPECT_EQ(settings.microphone(), QStringLiteral("alsa_input.usb"));
    EXPECT_EQ(preferences.string(QStringLiteral("microphone")), QStringLiteral("alsa_input.usb"));
    // A second AppSettings over the same store reads the description back, which shows that it was
    // written there and not just held by the first.
    EXPECT_EQ(AppSettings(preferences).microphoneDescription(), QStringLiteral("USB Headset"));
    EXPECT_EQ(row.currentIndex(), 2);

    row.choose(0);
    // An empty name stands for the system default.
    EXPECT_EQ(settings.microphone(), QString());
    EXPECT_EQ(row.currentIndex(), 0);
}

TEST_F(MicrophoneChoiceStateTest, FollowsInputsThatComeAndGoAndKeepsAnUnpluggedChoiceMarked) {
    MicrophoneChoiceState row(settings, devices);
    row.choose(2);
    QSignalSpy changed(&row, &MicrophoneChoiceState::choicesChanged);

    devices.set({{QStringLiteral("alsa_input.builtin"), QStringLiteral("Built-in")}});

    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(row.choices(),
              QStringList({QStringLiteral("System default"), QStringLiteral("Built-in"),
                           QStringLiteral("USB Headset (not connected)")}));
    EXPECT_EQ(row.currentIndex(), 2);
    EXPECT_EQ(settings.microphone(), QStringLiteral("alsa_input.usb")) << "the choice is kept";

    // The headset comes back in first place, so the choice moves from entry 2 to entry 1: it is
    // matched by name, not by position.
    devices.set({{QStringLiteral("alsa_input.usb"), QStringLiteral("USB Headset")},
                 {QStringLiteral("alsa_input.builtin"), QStringLiteral("Built-in")}});
    EXPECT_EQ(row.choices(),
              QStringList({QStringLiteral("System default"), QStringLiteral("USB Headset"),
                           QStringLiteral("Built-in")}));
    EXPECT_EQ(row.currentIndex(), 1);
}

TEST_F(MicrophoneChoiceStateTest, MetersTheHighlightedInputOnlyWhileAsked) {
    MicrophoneChoiceState row(settings, devices);
    EXPECT_EQ(devices.metered, std::nullopt) << "nothing records until the screen asks";

    row.meter(0);
    EXPECT_EQ(devices.metered, QString()) << "the default";
    row.meter(2);
    EXPECT_EQ(devices.metered, QStringLiteral("alsa_input.usb"));
    devices.sendLevel(0.5f);
    EXPECT_FLOAT_EQ(row.level(), 0.5f);

    // No entry is highlighted: metering ends and the last level of 0.5 must not linger.
    row.meter(-1);
    EXPECT_EQ(devices.metered, std::nullopt);
    EXPECT_FLOAT_EQ(row.level(), 0.0f);
}

} // namespace
} // namespace tolvan
