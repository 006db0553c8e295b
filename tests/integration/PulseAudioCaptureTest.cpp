// The recorder on the real capture engine, against a private sound server whose default source
// is a virtual microphone fed from WAV files.
#include "Linux/PulseAudioCapture.h"
#include "Linux/NothingPlaying.h"
#include "Services/AudioRecorder.h"

#include "RecorderSteps.h"
#include "SoundFixtures.h"
#include "VirtualMicrophone.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace tolvan {
namespace {

using testing::makeSound;
using testing::makeSpeech;
using testing::readMono16k;
using testing::startRecording;
using testing::stopRecording;
using testing::VirtualMicrophone;
using Setup = VirtualMicrophone::Setup;

constexpr double kRate = 16000.0;

std::unique_ptr<AudioRecorder> makeRecorder() {
    return std::make_unique<AudioRecorder>(std::make_unique<PulseAudioCapture>(),
                                           std::make_shared<NothingPlaying>());
}

// Gives the vector's size when nothing is loud, so the result may be one past the last index.
size_t firstLoud(const std::vector<float>& samples) {
    const auto loud = std::find_if(samples.begin(), samples.end(),
                                   [](float sample) { return std::abs(sample) > 0.02f; });
    return static_cast<size_t>(loud - samples.begin());
}

// The best normalised correlation of the whole reference with the take, near the lag where
// both first get loud.
double bestCorrelation(const std::vector<float>& take, const std::vector<float>& reference) {
    // Signed, because the take may get loud before the reference does. With onsets at 5000 and 800
    // the rough lag is 4200, and the loop tries 4040 to 4360, 10 ms to either side.
    const long roughLag =
        static_cast<long>(firstLoud(take)) - static_cast<long>(firstLoud(reference));
    double best = 0.0;
    for (long lag = roughLag - 160; lag <= roughLag + 160; ++lag) {
        double product = 0.0, takeEnergy = 0.0, referenceEnergy = 0.0;
        for (size_t i = 0; i < reference.size(); ++i) {
            const long j = static_cast<long>(i) + lag;
            // Reference samples that fall outside the take are matched with 0. They still count in
            // the reference's energy, so a take with its start or end cut off scores lower.
            const double t = j >= 0 && j < static_cast<long>(take.size()) ? take[j] : 0.0;
            product += t * reference[i];
            takeEnergy += t * t;
            referenceEnergy += static_cast<double>(reference[i]) * reference[i];
        }
        // A silent stretch has no energy to divide by and leaves the best score as it is. Dividing
        // by both energies makes the score independent of volume: 1 is the same waveform, and a
        // negative match is reported as 0.
        if (takeEnergy > 0.0) {
            best = std::max(best, product / std::sqrt(takeEnergy * referenceEnergy));
        }
    }
    return best;
}

// RMS of the loudest half second.
double loudestRms(const std::vector<float>& samples) {
    const size_t window = 8000;
    double loudest = 0.0;
    for (size_t start = 0; start + window <= samples.size(); start += 800) {
        double energy = 0.0;
        for (size_t i = start; i < start + window; ++i) {
            energy += static_cast<double>(samples[i]) * samples[i];
        }
        loudest = std::max(loudest, std::sqrt(energy / window));
    }
    return loudest;
}

// Missing from the clock's length: the wait for the first block, the last partial block and
// what the converter holds back.
void expectLengthMatchesTheClock(const RecordedAudio& take) {
    EXPECT_EQ(take.sampleRate, kRate);
    const double seconds = static_cast<double>(take.samples.size()) / kRate;
    // The limits are uneven because samples may be missing but hardly any can be extra. A take of
    // 2 s by the clock must have more than 1.85 s and less than 2.02 s of samples.
    EXPECT_GT(seconds, take.duration - 0.15);
    EXPECT_LT(seconds, take.duration + 0.02);
}

TEST(PulseAudioCapture, RecordsPlayedSpeechAt16kHzTakeAfterTake) {
    VirtualMicrophone microphone;
    ASSERT_TRUE(microphone.isReady()) << microphone.error().toStdString();
    const QString speech = makeSpeech(microphone.directory(), QStringLiteral("speech"),
                                      QStringLiteral("Please record this sentence and keep every "
                                                     "word of it in the take."));
    ASSERT_FALSE(speech.isEmpty());
    const std::vector<float> reference = readMono16k(speech);
    ASSERT_GT(reference.size(), 16000u);
    auto recorder = makeRecorder();

    // The second take runs on the same engine and connection.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Guards `heard` in case chunks are delivered on another thread while the test waits. It
        // is read without the lock only after the recording has stopped.
        std::mutex lock;
        std::vector<float> heard;
        ASSERT_EQ(startRecording(*recorder, false,
                                 [&](const std::vector<float>& chunk) {
                                     std::lock_guard guard(lock);
                                     heard.insert(heard.end(), chunk.begin(), chunk.end());
                                 }),
                  std::nullopt);
        // Long enough for blocks to arrive, so the level of exactly 0 is tested on a running
        // recording.
        QTest::qWait(200);
        EXPECT_EQ(recorder->level(), 0.0f) << "the microphone is silent before the speech";

        std::unique_ptr<QProcess> player = microphone.startPlaying(speech);
        float loudest = 0.0f;
        // Polls the level every 20 ms while the clip plays, since its peak would be gone by the
        // time the player exits.
        while (player->state() != QProcess::NotRunning) {
            QTest::qWait(20);
            loudest = std::max(loudest, recorder->level());
        }
        ASSERT_EQ(player->exitCode(), 0);
        // The end of the clip may still be on its way through the server when the player exits;
        // stopping at once could cut it off.
        QTest::qWait(300);
        const RecordedAudio take = stopRecording(*recorder);
        // Made after the stop, so it counts only signals that come too late.
        QSignalSpy levelChanged(recorder.get(), &AudioRecorder::levelChanged);

        expectLengthMatchesTheClock(take);
        // For takes under 3 s this is stricter than the fixed 0.15 s allowed above.
        EXPECT_NEAR(static_cast<double>(take.samples.size()) / kRate, take.duration,
                    0.05 * take.duration);
        // Recording started before the clip and ended after it, so the take must be the longer
        // one.
        EXPECT_GT(take.duration, static_cast<double>(reference.size()) / kRate);
        EXPECT_GT(bestCorrelation(take.samples, reference), 0.9);
        // Counted from the first loud sample in each. With a reference of 60000 samples that gets
        // loud at 800 and a take that gets loud at 5000, the take needs at least 64200.
        EXPECT_GE(take.samples.size(),
                  firstLoud(take.samples) + reference.size() - firstLoud(reference))
            << "the end of the speech is missing";
        // Exact equality: the chunks joined in order are the take, with none lost, repeated or
        // changed.
        EXPECT_EQ(take.samples, heard);
        EXPECT_GT(loudest, 0.3f);
        EXPECT_EQ(recorder->level(), 0.0f);
        // Leaves time for a meter update still queued at the stop, which must not raise the level
        // again or send a signal.
        QTest::qWait(200);
        EXPECT_EQ(recorder->level(), 0.0f);
        EXPECT_EQ(levelChanged.count(), 0);
    }
}

TEST(PulseAudioCapture, StartWhileRecordingKeepsTheOneTake) {
    VirtualMicrophone microphone;
    ASSERT_TRUE(microphone.isReady()) << microphone.error().toStdString();
    auto recorder = makeRecorder();

    ASSERT_EQ(startRecording(*recorder), std::nullopt);
    QTest::qWait(500);
    // A second start is no error, but it must not begin a new take either.
    EXPECT_EQ(startRecording(*recorder), std::nullopt);
    EXPECT_TRUE(recorder->isRecording());
    QTest::qWait(500);
    const RecordedAudio take = stopRecording(*recorder);

    // Both waits of 500 ms have to be in the take. Had the second start begun again, only about
    // half a second would be left.
    EXPECT_GT(take.duration, 1.0);
    expectLengthMatchesTheClock(take);
}

TEST(PulseAudioCapture, StopRightAfterStartAndStopWhenIdle) {
    VirtualMicrophone microphone;
    ASSERT_TRUE(microphone.isReady()) << microphone.error().toStdString();
    auto recorder = makeRecorder();

    // Stopping without a start gives an empty take that still carries the sample rate.
    const RecordedAudio idle = stopRecording(*recorder);
    EXPECT_TRUE(idle.samples.empty());
    EXPECT_EQ(idle.sampleRate, kRate);
    EXPECT_EQ(idle.duration, 0.0);

    ASSERT_EQ(startRecording(*recorder), std::nullopt);
    const RecordedAudio quick = stopRecording(*recorder);
    EXPECT_EQ(quick.sampleRate, kRate);
    EXPECT_GT(quick.duration, 0.0);
    // Only an upper limit, because no block may have arrived before such an early stop and the
    // take can be empty.
    EXPECT_LE(static_cast<double>(quick.samples.size()) / kRate, quick.duration + 0.05);
    EXPECT_FALSE(recorder->isRecording());
}

// The engine outlives its server: the next take connects to the new one.
TEST(PulseAudioCapture, RecordsAgainAfterTheServerRestarts) {
    // Made outside the loop, and before any server runs, so both rounds use the same engine. Each
    // round's server goes away at the end of the loop body.
    auto recorder = makeRecorder();
    for (int server = 0; server < 2; ++server) {
        SCOPED_TRACE(server);
        VirtualMicrophone microphone;
        ASSERT_TRUE(microphone.isReady()) << microphone.error().toStdString();

        ASSERT_EQ(startRecording(*recorder), std::nullopt);
        QTest::qWait(300);
        const RecordedAudio take = stopRecording(*recorder);

        EXPECT_GT(take.samples.size(), 0u);
        expectLengthMatchesTheClock(take);
    }
}

class PulseAudioCaptureMissingInput : public ::testing::TestWithParam<Setup> {};

TEST_P(PulseAudioCaptureMissingInput, RefusesToStart) {
    VirtualMicrophone server({.setup = GetParam()});
    // Must hold for `noServer` too, so being ready means that the requested setup is in place, not
    // that a server answers.
    ASSERT_TRUE(server.isReady()) << server.error().toStdString();
    auto recorder = makeRecorder();

    EXPECT_EQ(startRecording(*recorder), AppError(AppError::Kind::missingInput));
    EXPECT_FALSE(recorder->isRecording());
}

// Three ways to have nothing to record from. With `monitorOnly` the recorder must refuse and not
// record an output's monitor in place of a microphone.
INSTANTIATE_TEST_SUITE_P(Cases, PulseAudioCaptureMissingInput,
                         ::testing::Values(Setup::noServer, Setup::noDevices, Setup::monitorOnly),
                         [](const auto& info) {
                             switch (info.param) {
                             case Setup::noServer:
                                 return "noServer";
                             case Setup::noDevices:
                                 return "noDevices";
                             case Setup::monitorOnly:
                                 return "onlyAMonitor";
                             default:
                                 return "other";
                             }
                         });

struct StereoCase {
    const char* name;
    QStringList effects; // after a 1 s, 0.5 amplitude sine in both channels
    double rms;          // of the recorded mono take
};

class PulseAudioCaptureStereo : public ::testing::TestWithParam<StereoCase> {};

// A two-channel microphone is recorded in its own channel count and averaged to mono.
TEST_P(PulseAudioCaptureStereo, AveragesTheChannels) {
    const StereoCase& c = GetParam();
    VirtualMicrophone microphone({.channels = 2});
    ASSERT_TRUE(microphone.isReady()) << microphone.error().toStdString();
    const QString tone = makeSound(
        microphone.directory(), QStringLiteral("tone"),
        {QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"), QStringLiteral("2")},
        QStringList{QStringLiteral("synth"), QStringLiteral("1"), QStringLiteral("sine"),
                    QStringLiteral("440"), QStringLiteral("vol"), QStringLiteral("0.5")} +
            c.effects);
    ASSERT_FALSE(tone.isEmpty());
    auto recorder = makeRecorder();

    // The recording spans the whole tone, with silence before and after it, hence the loudest half
    // second below.
    ASSERT_EQ(startRecording(*recorder), std::nullopt);
    ASSERT_TRUE(microphone.play(tone));
    QTest::qWait(200);
    const RecordedAudio take = stopRecording(*recorder);

    // The tolerance is 5 % of the full level in every case, about 0.018. Taken from `c.rms` it
    // would be 0 for the opposite phase and no real recording could pass.
    EXPECT_NEAR(loudestRms(take.samples), c.rms, 0.05 * 0.3536);
}

// A sine of amplitude 0.5 has an RMS of 0.5 / √2 = 0.3536. With one channel silent the average has
// amplitude 0.25, so 0.1768; with the second channel inverted the two cancel to 0. Taking just the
// left channel would give 0.3536 in all three cases.
INSTANTIATE_TEST_SUITE_P(Cases, PulseAudioCaptureStereo,
                         ::testing::Values(StereoCase{"sameInBoth", {}, 0.3536},
                                           StereoCase{"leftOnly",
                                                      {QStringLiteral("remix"), QStringLiteral("1"),
                                                       QStringLiteral("0")},
                                                      0.1768},
                                           StereoCase{"oppositePhase",
                                                      {QStringLiteral("remix"), QStringLiteral("1"),
                                                       QStringLiteral("1i")},
                                                      0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tolvan
