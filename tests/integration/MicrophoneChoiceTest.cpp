// Choosing the microphone against a private sound server with two: its default `vmic` and a
// second one plugged in by the test, each fed by a speaker of its own. The recorder and the
// device list run on the real capture engine.
#include "Linux/NothingPlaying.h"
#include "Linux/PulseAudioCapture.h"
#include "Linux/PulseInputDevices.h"
#include "Services/AudioRecorder.h"

#include "RecorderSteps.h"
#include "SoundFixtures.h"
#include "VirtualMicrophone.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tolvan {
namespace {

using testing::makeSpeech;
using testing::startRecordingFrom;
using testing::stopRecording;
using testing::VirtualMicrophone;

const QString desk = QStringLiteral("deskmic");
const QString deskDescription = QStringLiteral("Desk-Microphone");

// An upper limit only: the waits that use it end as soon as their condition holds.
constexpr int kWaitMs = 10000;

// Full scale is 1.0. An empty take gives 0 and so looks like silence, which is why a test for
// silence must check the length as well.
double rms(const std::vector<float>& samples) {
    double energy = 0.0;
    for (const float sample : samples) {
        energy += static_cast<double>(sample) * sample;
    }
    return samples.empty() ? 0.0 : std::sqrt(energy / static_cast<double>(samples.size()));
}

std::unique_ptr<AudioRecorder> makeRecorder() {
    return std::make_unique<AudioRecorder>(std::make_unique<PulseAudioCapture>(),
                                           std::make_shared<NothingPlaying>());
}

// googletest builds a new fixture for each test, so every test has its own server and may unplug
// or restart things without affecting the next.
class MicrophoneChoice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isReady()) << server.error().toStdString();
        // A negative number means the plugging failed. The number is kept because unplugging goes
        // by it and not by the microphone's name.
        deskModule = server.plugMicrophone(desk, deskDescription);
        ASSERT_GE(deskModule, 0);
        speech = makeSpeech(server.directory(), QStringLiteral("speech"),
                            QStringLiteral("This sentence is spoken into the desk microphone."));
        ASSERT_FALSE(speech.isEmpty());
    }

    // A take from `microphone` while the speech plays into `speaker` (a microphone's name, or
    // empty for the default one's speaker); whether it fell back, and the take.
    std::pair<bool, RecordedAudio> recordWhilePlaying(const QString& microphone,
                                                      const QString& speaker) {
        auto recorder = makeRecorder();
        bool fellBack = false;
        // Recording begins before the player starts, so the beginning of the speech can't be
        // missed.
        const std::optional<AppError> error = startRecordingFrom(*recorder, microphone, fellBack);
        // EXPECT and not ASSERT, here and below: googletest's fatal assertions need a function
        // that returns void.
        EXPECT_EQ(error, std::nullopt);
        std::unique_ptr<QProcess> player = speaker.isEmpty()
                                               ? server.startPlaying(speech)
                                               : server.startPlayingInto(speaker, speech);
        EXPECT_TRUE(player->waitForFinished(60000));
        EXPECT_EQ(player->exitCode(), 0);
        // Gives sound still in the server's buffers time to reach the recorder after the player
        // has exited.
        QTest::qWait(300);
        return {fellBack, stopRecording(*recorder)};
    }

    VirtualMicrophone server;
    int deskModule = -1;
    QString speech;
};

// Each microphone hears only its own speaker: the chosen one's speech is in the take, the other's
// is not.
struct RouteCase {
    const char* name;
    // Empty means no choice, so the server's default is recorded.
    QString microphone;
    QString speaker;
    bool hears;
};

class MicrophoneChoiceRoutes : public MicrophoneChoice,
                               public ::testing::WithParamInterface<RouteCase> {};

TEST_P(MicrophoneChoiceRoutes, RecordsFromTheChosenMicrophoneOnly) {
    const RouteCase& c = GetParam();

    const auto [fellBack, take] = recordWhilePlaying(c.microphone, c.speaker);

    EXPECT_FALSE(fellBack);
    // More than a second at 16 kHz. Without this an empty take, whose RMS is 0, would pass the
    // silence check below.
    ASSERT_GT(take.samples.size(), 16000u);
    if (c.hears) {
        // The two limits lie a factor of 20 apart, so neither faint noise nor quiet speech can
        // satisfy the wrong one.
        EXPECT_GT(rms(take.samples), 0.02);
    } else {
        EXPECT_LT(rms(take.samples), 0.001);
    }
}

// All four pairings of recorded microphone and speaker. The silent cases show that routes don't
// leak, the loud ones that the silence isn't just a dead recorder.
INSTANTIATE_TEST_SUITE_P(
    Cases, MicrophoneChoiceRoutes,
    ::testing::Values(RouteCase{"ChosenHearsItsSpeaker", desk, desk, true},
                      RouteCase{"ChosenIgnoresTheDefaultsSpeaker", desk, QString(), false},
                      RouteCase{"DefaultIgnoresTheChosensSpeaker", QString(), desk, false},
                      RouteCase{"DefaultHearsItsSpeaker", QString(), QString(), true}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

TEST_F(MicrophoneChoice, AnUnpluggedChoiceFallsBackToTheDefaultAndSaysSo) {
    ASSERT_TRUE(server.unplug(deskModule));

    // The desk microphone's name is still asked for, but the speech goes to the default's speaker,
    // so a loud take can only come from the default.
    const auto [fellBack, take] = recordWhilePlaying(desk, QString());

    EXPECT_TRUE(fellBack);
    EXPECT_GT(rms(take.samples), 0.02) << "the default microphone records";
}

TEST_F(MicrophoneChoice, TheListFollowsMicrophonesThatComeAndGo) {
    PulseInputDevices devices;
    std::vector<InputDevice> listed;
    int updates = 0;
    devices.watchDevices([&](const std::vector<InputDevice>& now) {
        listed = now;
        ++updates;
    });
    const auto has = [&listed](const QString& name) {
        return std::any_of(listed.begin(), listed.end(),
                           [&name](const InputDevice& device) { return device.name == name; });
    };
    // qWaitFor keeps the event loop running, so device updates can arrive while the test waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return has(desk); }, kWaitMs));
    EXPECT_TRUE(has(QStringLiteral("vmic")));
    // PulseAudio gives each output a monitor source, and the speakers feeding the microphones are
    // outputs, so there are monitors here to leave out.
    for (const InputDevice& device : listed) {
        EXPECT_FALSE(device.name.endsWith(QStringLiteral(".monitor")))
            << device.name.toStdString() << " mirrors an output";
        if (device.name == desk) {
            EXPECT_EQ(device.description, deskDescription);
        }
    }

    ASSERT_TRUE(server.unplug(deskModule));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !has(desk); }, kWaitMs));
    EXPECT_TRUE(has(QStringLiteral("vmic")));

    // Remembered so that the headset has to arrive through a further callback.
    const int seen = updates;
    ASSERT_GE(server.plugMicrophone(QStringLiteral("headset"), QStringLiteral("Headset")), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return has(QStringLiteral("headset")); }, kWaitMs));
    EXPECT_GT(updates, seen);
}

// The server's restart empties the list until it is back; then the list, the subscription and the
// meter are all made again.
TEST_F(MicrophoneChoice, TheListAndTheLevelFollowTheSoundServerThroughARestart) {
    PulseInputDevices devices;
    std::vector<InputDevice> listed;
    devices.watchDevices([&listed](const std::vector<InputDevice>& now) { listed = now; });
    float loudest = 0.0f;
    // The empty name meters the default microphone, the one that startPlaying feeds below.
    devices.watchLevel(QString(), [&loudest](float level) { loudest = std::max(loudest, level); });
    const auto has = [&listed](const QString& name) {
        return std::any_of(listed.begin(), listed.end(),
                           [&name](const InputDevice& device) { return device.name == name; });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return has(desk); }, kWaitMs));

    server.stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed.empty(); }, kWaitMs));
    ASSERT_TRUE(server.start()) << server.error().toStdString();

    EXPECT_TRUE(QTest::qWaitFor([&] { return has(QStringLiteral("vmic")); }, kWaitMs));
    EXPECT_FALSE(has(desk)) << "plugged in before the restart only";
    // Plugged in only after the list is back, so it can't be part of the first listing of the new
    // server; it has to come as a change.
    ASSERT_GE(server.plugMicrophone(QStringLiteral("headset"), QStringLiteral("Headset")), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return has(QStringLiteral("headset")); }, kWaitMs))
        << "the subscription was not made again";

    // The maximum is cleared so that a level from before this point can't satisfy the wait below.
    loudest = 0.0f;
    std::unique_ptr<QProcess> player = server.startPlaying(speech);
    EXPECT_TRUE(QTest::qWaitFor([&] { return loudest > 0.1f; }, kWaitMs))
        << "the meter was not opened again";
    devices.stopLevel();
    player->waitForFinished(60000);
}

TEST_F(MicrophoneChoice, TheLevelFollowsTheMeteredMicrophoneOnly) {
    PulseInputDevices devices;
    float loudest = 0.0f;
    // Keeps the maximum, so even a short burst from the wrong microphone still shows when the test
    // checks later.
    devices.watchLevel(desk, [&loudest](float level) { loudest = std::max(loudest, level); });

    std::unique_ptr<QProcess> other = server.startPlaying(speech);
    // Waits through the event loop and not with waitForFinished, so level callbacks can come in
    // during the whole clip.
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->state() == QProcess::NotRunning; }, 60000));
    EXPECT_LT(loudest, 0.01f) << "the default microphone's speech is not the desk's";

    // The second half proves that the meter works at all; a dead one would have passed the check
    // above.
    std::unique_ptr<QProcess> own = server.startPlayingInto(desk, speech);
    EXPECT_TRUE(QTest::qWaitFor([&] { return loudest > 0.1f; }, kWaitMs));
    devices.stopLevel();
    own->waitForFinished(60000);
}

} // namespace
} // namespace tolvan
