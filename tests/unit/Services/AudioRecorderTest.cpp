/*
 * Runs an AudioRecorder against a fake audio engine and fake media players that log to one shared
 * Timeline, so the order of calls across both can be compared as a list of strings. The main
 * thread starts and stops the recorder, while sound blocks are pushed through the tap from another
 * thread. timeline.take() returns the log and empties it, so a test calls it between steps to see
 * just the calls of the next one. Tests of the level and of a start that outlives its recorder
 * wait in QTest::qWait, which keeps the event loop running.
 */
#include "Services/AudioRecorder.h"

#include "FakeAudioEngine.h"
#include "RecorderSteps.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tolvan {
namespace {

using testing::constantBlock;
using testing::FakeAudioEngine;
using testing::FakeAudioSystem;
using testing::FakePlayback;
using testing::startRecording;
using testing::stopRecording;
using testing::Timeline;
using Events = std::vector<std::string>;

// The format comes first because a start with an unusable input ends there. removeTap precedes
// installTap so that a tap left by a failed start is replaced.
const Events kEngineStart{"inputFormat", "removeTap", "installTap", "start"};
const Events kEngineStop{"removeTap", "stop"};

// Joins expected call lists. The first operand is taken by value, so the constants stay unchanged.
// One side has to be an Events already, hence Events{"pause"} in the sums below.
Events operator+(Events a, const Events& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class AudioRecorderTest : public ::testing::Test {
protected:
    // Blocks reach the tap on a thread of their own, as they do from the sound server.
    void deliverOffMainThread(std::vector<AudioBuffer> blocks) {
        // Capturing by reference is sound because join below ends the thread before blocks goes
        // out of scope.
        std::thread server([&] {
            for (const AudioBuffer& block : blocks) {
                audio.deliver(block);
            }
        });
        // After the join deliver has returned for each block, so a following stopRecording is not
        // racing with them.
        server.join();
    }

    // The order of these members matters: audio and playback take the timeline, and recorder takes
    // both. Being last, the recorder is destroyed first, while what it uses still exists.
    Timeline timeline;
    FakeAudioSystem audio{timeline};
    // false means the players have nothing to pause, so these tests never expect a "resume".
    std::shared_ptr<FakePlayback> playback = std::make_shared<FakePlayback>(timeline, false);
    AudioRecorder recorder{std::make_unique<FakeAudioEngine>(audio), playback};
};

// Checks a plain start: no error, one change signal, the engine calls in order and the tap's size
// and format.
TEST_F(AudioRecorderTest, StartTapsTheInputAndStartsTheEngineOffTheMainThread) {
    QSignalSpy recordingChanged(&recorder, &AudioRecorder::isRecordingChanged);

    EXPECT_EQ(startRecording(recorder), std::nullopt);

    EXPECT_TRUE(recorder.isRecording());
    EXPECT_EQ(recordingChanged.count(), 1);
    EXPECT_EQ(timeline.take(), kEngineStart);
    EXPECT_EQ(audio.tapFrames, 2048u);
    EXPECT_EQ(audio.tapFormat.sampleRate, 48000.0);
    EXPECT_EQ(audio.tapFormat.channelCount, 1u);
    // callThreads holds the threads that called the engine. The main thread must not be among
    // them.
    EXPECT_EQ(audio.callThreads.count(std::this_thread::get_id()), 0u);
    stopRecording(recorder);
}

// Compares the take with what the chunk listener heard and shows that the duration is measured by
// the clock, not counted from samples.
TEST_F(AudioRecorderTest, StopReturnsTheConvertedTakeWithItsDurationByTheClock) {
    // The listener runs on the delivering side, not on the main thread, so the data it collects is
    // guarded.
    std::mutex lock;
    std::vector<float> heard;
    std::set<std::thread::id> chunkThreads;
    ASSERT_EQ(startRecording(recorder, false,
                             [&](const std::vector<float>& chunk) {
                                 std::lock_guard guard(lock);
                                 heard.insert(heard.end(), chunk.begin(), chunk.end());
                                 chunkThreads.insert(std::this_thread::get_id());
                             }),
              std::nullopt);
    // Drops the calls made by the start, so that the check after the stop sees the stop alone.
    timeline.take();
    // Created after the start, so the single signal it counts is the change back to idle.
    QSignalSpy recordingChanged(&recorder, &AudioRecorder::isRecordingChanged);

    // 0.43 s of sound delivered at once, then a second of nothing.
    deliverOffMainThread(std::vector<AudioBuffer>(10, constantBlock(audio.input, 0.1f)));
    QTest::qWait(1000);
    const RecordedAudio take = stopRecording(recorder);

    EXPECT_EQ(take.sampleRate, 16000.0);
    // 10 blocks of 2048 frames at 48000 Hz give 20480 / 3, about 6826 samples at 16000 Hz. The 64
    // allow for frames the converter still holds back.
    EXPECT_GT(take.samples.size(), 10u * 2048 / 3 - 64);
    EXPECT_EQ(take.samples, heard);
    // The samples cover about 0.43 s, so a duration of at least 1.0 can come just from the clock.
    EXPECT_GE(take.duration, 1.0);
    EXPECT_LT(take.duration, 2.0);
    EXPECT_EQ(chunkThreads.count(std::this_thread::get_id()), 0u);

    EXPECT_EQ(timeline.take(), kEngineStop);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(recorder.level(), 0.0f);
    EXPECT_EQ(recordingChanged.count(), 1);
    // deliver returns false when no tap is there to receive the block.
    EXPECT_FALSE(audio.deliver(constantBlock(audio.input, 0.1f))) << "the tap is still installed";
}

// A second start must be harmless: no error, no calls, no signal, and the sound recorded so far is
// kept.
TEST_F(AudioRecorderTest, StartWhileRecordingNeitherRestartsTheEngineNorResetsTheTake) {
    ASSERT_EQ(startRecording(recorder, true), std::nullopt);
    deliverOffMainThread({constantBlock(audio.input, 0.1f), constantBlock(audio.input, 0.1f)});
    timeline.take();
    QSignalSpy recordingChanged(&recorder, &AudioRecorder::isRecordingChanged);

    // Nor does it ask the media players anything.
    EXPECT_EQ(startRecording(recorder, true), std::nullopt);

    // Empty means there is not even a "pause", although this start asks for playback to be paused.
    EXPECT_TRUE(timeline.take().empty());
    EXPECT_EQ(recordingChanged.count(), 0);
    EXPECT_TRUE(recorder.isRecording());
    // Both blocks came before the second start. A reset would leave nothing, whereas two blocks
    // give about 1365 samples.
    EXPECT_GT(stopRecording(recorder).samples.size(), 2u * 2048 / 3 - 64);
}

// Covers a recorder that was never started and, in the second round, one that has already finished
// a take.
TEST_F(AudioRecorderTest, StopWhenIdleReturnsAnEmptyTakeAndChangesNothing) {
    for (int take = 0; take < 2; ++take) {
        QSignalSpy recordingChanged(&recorder, &AudioRecorder::isRecordingChanged);
        QSignalSpy levelChanged(&recorder, &AudioRecorder::levelChanged);

        const RecordedAudio empty = stopRecording(recorder);

        EXPECT_TRUE(empty.samples.empty());
        EXPECT_EQ(empty.sampleRate, 16000.0);
        EXPECT_EQ(empty.duration, 0.0);
        EXPECT_TRUE(timeline.take().empty());
        // Counts cannot be negative, so a sum of 0 means that neither signal was sent.
        EXPECT_EQ(recordingChanged.count() + levelChanged.count(), 0);

        // The second round stops idle after a whole take.
        ASSERT_EQ(startRecording(recorder), std::nullopt);
        stopRecording(recorder);
        // Empties the log so that the next round can expect no calls from its idle stop.
        timeline.take();
    }
}

// No block is delivered, so the samples are empty, yet the duration is above zero because it runs
// by the clock.
TEST_F(AudioRecorderTest, StopRightAfterStartReturnsWhatWasConvertedSoFar) {
    ASSERT_EQ(startRecording(recorder), std::nullopt);
    const RecordedAudio take = stopRecording(recorder);

    EXPECT_TRUE(take.samples.empty());
    EXPECT_EQ(take.sampleRate, 16000.0);
    EXPECT_GT(take.duration, 0.0);
    EXPECT_LT(take.duration, 0.5);
}

TEST_F(AudioRecorderTest, EachTakeHasItsOwnSamples) {
    std::vector<size_t> sizes;
    // The longer take comes first. Samples left over from it would raise the second from about
    // 2048 to about 6144.
    for (size_t blocks : {6u, 3u}) {
        ASSERT_EQ(startRecording(recorder), std::nullopt);
        deliverOffMainThread(std::vector<AudioBuffer>(blocks, constantBlock(audio.input, 0.1f)));
        sizes.push_back(stopRecording(recorder).samples.size());
    }
    // Each new converter holds back its own first frames; roughly 2048 ÷ 3 per block.
    EXPECT_NEAR(static_cast<double>(sizes[0]), 6 * 2048 / 3.0, 64);
    EXPECT_NEAR(static_cast<double>(sizes[1]), 3 * 2048 / 3.0, 64);
}

// The start is still on the executor when the recorder goes; it then finds nobody to update.
TEST(AudioRecorderLifetime, StartFinishingAfterTheRecorderIsGoneTouchesNothing) {
    Timeline timeline;
    FakeAudioSystem audio{timeline};
    auto recorder = std::make_unique<AudioRecorder>(
        std::make_unique<FakeAudioEngine>(audio), std::make_shared<FakePlayback>(timeline, false));

    // Holding the task without awaiting it lets the test go on while the start is still pending.
    QCoro::Task<bool> starting = recorder->start(false, QString(), {});
    recorder.reset();
    // Runs the event loop, so that the pending start can come back to the main thread and finish.
    QTest::qWait(100);

    // The coroutine must run to its end even without a recorder, or a caller awaiting it would
    // hang.
    EXPECT_TRUE(starting.isReady());
    EXPECT_EQ(timeline.take(), kEngineStart);
}

// Nobody is left to stop that take, so its start gives the paused media back at once.
TEST(AudioRecorderLifetime, MediaPausedByAStartThatOutlivesTheRecorderPlaysAgain) {
    // Both outcomes must give the same log: the error arises in the engine's "start", the last of
    // its calls, and "resume" follows either way.
    for (const bool engineFails : {false, true}) {
        Timeline timeline;
        FakeAudioSystem audio{timeline};
        audio.startError = engineFails ? std::optional<QString>("Access denied") : std::nullopt;
        auto recorder =
            std::make_unique<AudioRecorder>(std::make_unique<FakeAudioEngine>(audio),
                                            std::make_shared<FakePlayback>(timeline, true));

        // Asks for playback to be paused, and the players above are set up with something to
        // pause.
        QCoro::Task<bool> starting = recorder->start(true, QString(), {});
        recorder.reset();
        QTest::qWait(100);

        EXPECT_TRUE(starting.isReady());
        EXPECT_EQ(timeline.take(), Events{"pause"} + kEngineStart + Events{"resume"})
            << (engineFails ? "engine fails" : "engine starts");
    }
}

// One way for a start to fail: the input and engine error to set up, the error expected back and
// the engine calls expected before giving up.
struct StartFailure {
    const char* name;
    AudioFormat input;
    std::optional<QString> engineError;
    AppError failure;
    Events engineCalls;
};

// Takes the recorder and fakes from the fixture and adds GetParam for the case.
class AudioRecorderStartFailure : public AudioRecorderTest,
                                  public ::testing::WithParamInterface<StartFailure> {};

TEST_P(AudioRecorderStartFailure, LeavesTheRecorderIdleAndCanBeRetried) {
    const StartFailure& c = GetParam();
    // Set before the start, since the recorder asks for the input format when it starts.
    audio.input = c.input;
    audio.startError = c.engineError;
    QSignalSpy recordingChanged(&recorder, &AudioRecorder::isRecordingChanged);

    EXPECT_EQ(startRecording(recorder), c.failure);

    EXPECT_EQ(timeline.take(), c.engineCalls);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(recordingChanged.count(), 0);
    // A failed start leaves no take behind, so the stop behaves as on an idle recorder and, as the
    // next check shows, does not call the engine.
    EXPECT_EQ(stopRecording(recorder).duration, 0.0);
    EXPECT_TRUE(timeline.take().empty());

    // Once the input is back, the next start replaces whatever tap the failed one left.
    audio.input = {44100.0, 2};
    audio.startError.reset();
    EXPECT_EQ(startRecording(recorder), std::nullopt);
    // The retry goes through the full sequence again, including the format query, so the changed
    // input is picked up.
    EXPECT_EQ(timeline.take(), kEngineStart);
    EXPECT_TRUE(recorder.isRecording());
    stopRecording(recorder);
}

// Without channels, or with a rate of 0 for which there is no converter, the start ends after
// reading the format and installs no tap. A refusal by the engine comes last, after all four
// calls, and its text is carried in the error. GoogleTest accepts just letters, digits and
// underscores in case names.
INSTANTIATE_TEST_SUITE_P(Cases, AudioRecorderStartFailure,
                         ::testing::Values(StartFailure{"noChannels",
                                                        {48000.0, 0},
                                                        std::nullopt,
                                                        AppError(AppError::Kind::missingInput),
                                                        {"inputFormat"}},
                                           StartFailure{
                                               "noConverterForTheRate",
                                               {0.0, 2},
                                               std::nullopt,
                                               AppError(AppError::Kind::converterUnavailable),
                                               {"inputFormat"}},
                                           StartFailure{"engineRefuses",
                                                        {48000.0, 1},
                                                        "Connection refused",
                                                        AppError(AppError::Kind::soundSystemRefused,
                                                                 "Connection refused"),
                                                        kEngineStart}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PauseCase {
    const char* name;
    // What the caller asks for at the start; pausesSomething is whether the players then have
    // anything to pause.
    bool pausingPlayback;
    bool pausesSomething;
    std::optional<QString> engineError;
    Events timeline; // over start, stop and one more stop
};

// Does not build on AudioRecorderTest, whose playback is fixed at false; here it depends on the
// case.
class AudioRecorderPause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(AudioRecorderPause, PausesBeforeTheEngineStartsAndResumesOnceWhatItPaused) {
    const PauseCase& c = GetParam();
    Timeline timeline;
    FakeAudioSystem audio{timeline};
    audio.startError = c.engineError;
    AudioRecorder recorder{std::make_unique<FakeAudioEngine>(audio),
                           std::make_shared<FakePlayback>(timeline, c.pausesSomething)};

    // The result is ignored because cases with and without an engine error share this body. The
    // log is what tells them apart.
    startRecording(recorder, c.pausingPlayback);
    stopRecording(recorder);
    // A second stop must add nothing to the log, above all no second "resume".
    stopRecording(recorder);

    EXPECT_EQ(timeline.take(), c.timeline);
}

// "pause" is logged whenever pausing was asked for, even if nothing was playing, but "resume"
// follows just when something was paused. After a normal take it comes once the engine has
// stopped. After an engine error kEngineStop is missing, because a stop on an idle recorder does
// not call the engine.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioRecorderPause,
    ::testing::Values(
        PauseCase{"pausedBeforeStartResumedFirstAtStop", true, true, std::nullopt,
                  Events{"pause"} + kEngineStart + kEngineStop + Events{"resume"}},
        PauseCase{"resumedOnceWhenTheEngineFails", true, true, "Access denied",
                  Events{"pause"} + kEngineStart + Events{"resume"}},
        PauseCase{"nothingPausedNothingResumed", true, false, std::nullopt,
                  Events{"pause"} + kEngineStart + kEngineStop},
        PauseCase{"nothingPausedAndEngineFails", true, false, "Access denied",
                  Events{"pause"} + kEngineStart},
        PauseCase{"notPausing", false, true, std::nullopt, kEngineStart + kEngineStop},
        PauseCase{"notPausingAndEngineFails", false, true, "Access denied", kEngineStart}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows the level through a quiet passage, an unchanged one, a loud one and the stop, counting
// signals on the way.
TEST_F(AudioRecorderTest, LevelFollowsTheLatestBlockAndNotifiesOnlyOnChange) {
    ASSERT_EQ(startRecording(recorder), std::nullopt);
    QSignalSpy levelChanged(&recorder, &AudioRecorder::levelChanged);

    deliverOffMainThread(std::vector<AudioBuffer>(3, constantBlock(audio.input, 0.01f)));
    QTest::qWait(150);
    // The level is the RMS times 24: 0.01 gives 0.24. Several blocks are sent so that the
    // converter's filter has filled and the value has settled.
    EXPECT_NEAR(recorder.level(), 0.24f, 1e-3);
    const qsizetype afterQuiet = levelChanged.count();
    EXPECT_GE(afterQuiet, 1);

    // Several polls of an unchanged level.
    QTest::qWait(250);
    EXPECT_EQ(levelChanged.count(), afterQuiet);

    deliverOffMainThread({constantBlock(audio.input, 0.5f), constantBlock(audio.input, 0.5f)});
    QTest::qWait(150);
    // 0.5 times 24 would be 12, so the level is capped at exactly 1.0.
    EXPECT_EQ(recorder.level(), 1.0f);

    stopRecording(recorder);
    EXPECT_EQ(recorder.level(), 0.0f);
    const qsizetype afterStop = levelChanged.count();
    // Waits for several polling intervals after the stop: a late poll must not bring back the loud
    // level or send another signal.
    QTest::qWait(250);
    EXPECT_EQ(recorder.level(), 0.0f);
    EXPECT_EQ(levelChanged.count(), afterStop);
}

TEST_F(AudioRecorderTest, LevelReachesTheMetersAtMostOnceEvery60Milliseconds) {
    ASSERT_EQ(startRecording(recorder), std::nullopt);
    QSignalSpy levelChanged(&recorder, &AudioRecorder::levelChanged);

    // A level that changes with every block, many times per polling interval.
    std::atomic<bool> running{true};
    std::atomic<int> delivered{0};
    std::thread server([&] {
        for (int i = 0; running; ++i) {
            // Alternates between levels of 0.24 and 0.48, so that successive polls have a change
            // to report.
            audio.deliver(constantBlock(audio.input, i % 2 == 0 ? 0.01f : 0.02f));
            ++delivered;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const auto begin = std::chrono::steady_clock::now();
    QTest::qWait(600);
    // Measured instead of assumed, because qWait can take longer than 600 ms and more updates
    // would then be allowed.
    const auto elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    // Read before stopRecording, which sets the level back to 0 and would add a signal of its own.
    const qsizetype updates = levelChanged.count();
    running = false;
    // The thread uses locals of this test by reference, so it has to end before they do.
    server.join();
    stopRecording(recorder);

    // Shows that far more blocks arrived than updates are allowed; otherwise the limit below would
    // prove nothing.
    EXPECT_GT(delivered, 100);
    // 600 ms allow 600 / 60 = 10 updates, plus one for where the first poll falls in the interval.
    EXPECT_LE(updates, static_cast<qsizetype>(elapsed / 60.0) + 1);
    // The lower bound catches a meter that keeps to the limit by hardly updating.
    EXPECT_GE(updates, 3);
}

} // namespace
} // namespace tolvan
