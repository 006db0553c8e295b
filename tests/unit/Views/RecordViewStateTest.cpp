/*
 * Drives the Record screen's state through whole takes and checks what the user sees and what is
 * left behind in the history, the clipboard and the preferences. A test scripts the fake engine,
 * starts a take by press, toggle or shortcut, delivers sound from a second thread, ends the take
 * and waits for Idle. Two clocks matter: a press is judged by the fixture's own clock, while the
 * length of a take comes from real time. The screen and the shortcut share one take, so the phase
 * of the screen follows both.
 */
#include "Views/RecordViewState.h"

#include "Core/VoiceActivityTrimmer.h"
#include "Models/HistoryStore.h"
#include "Models/TranscriptEntry.h"
#include "Services/AppSettings.h"
#include "Services/AudioRecorder.h"
#include "Services/DictationTake.h"
#include "Services/HotKeyDictationController.h"
#include "Services/InMemoryPreferencesStore.h"
#include "Services/InputSourceCheck.h"
#include "Services/LatestTranscriptStore.h"
#include "Services/SystemTextInjector.h"
#include "Speech/SpeechTranscriber.h"

#include "FakeAudioEngine.h"
#include "FakeDesktop.h"
#include "FakeSpeechEngine.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <ostream>
#include <thread>

// Stands in the global namespace because QString does: GoogleTest finds PrintTo by
// argument-dependent lookup and would miss one declared inside tolvan.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tolvan {
namespace {

using namespace std::chrono_literals;
using testing::CallLog;
using testing::constantBlock;
using testing::FakeAlerts;
using testing::FakeAudioEngine;
using testing::FakeAudioSystem;
using testing::FakeClipboard;
using testing::FakeInputSources;
using testing::FakeKeyboard;
using testing::FakePlayback;
using testing::FakeSpeechEngine;
using testing::FakeWorkspace;
using testing::Timeline;

// The flag tells a guess, which later results may replace, from final text. The leading blank
// shows up unchanged in the live text and is gone from the finished transcript.
const SpeechResult guessHello{QStringLiteral(" hello"), false};
const SpeechResult finalHelloWorld{QStringLiteral(" hello world."), true};
const SpeechResult finalGoodMorning{QStringLiteral(" Good morning."), true};
// The finalizer's text of the live session's " hello world." and " Good morning.".
const QString helloGoodMorning = QStringLiteral("Hello world.\n\nGood morning. ");
// The finished form of " Good morning.": the blank in front is dropped and one is added behind.
const QString goodMorning = QStringLiteral("Good morning. ");

const QString holdOrTap = QStringLiteral("Hold or tap to record");
const QString releaseToFinish = QStringLiteral("Release to finish");
const QString tapToFinish = QStringLiteral("Tap to finish");
const QString transcribing = QStringLiteral("Transcribing on device…");
const QString copiedToClipboard = QStringLiteral("Copied to clipboard");
const QString savedToHistory = QStringLiteral("Saved to history");
const QString hotKeyTakeRecording =
    QStringLiteral("A hot-key dictation take is already recording.");

// Longer than a slip of the finger: the take is speech.
constexpr int kSpokenMs = 350;

using Phases = std::vector<RecordPhase>;
using Texts = std::vector<QString>;

// A Record screen wired to fakes of every service, next to a hot-key controller with a recorder
// of its own. Presses are timed by a clock the test moves; the phase and status line are logged
// on every change.
class RecordViewStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        keyboard.allowed = true;
        // Every stream the engine opens is then told the vocabulary, which counts them.
        settings.setCustomVocabulary({QStringLiteral("Tolvan")});
        // Connected after the screen was built, so the first Idle is not in the log. Tests compare
        // the whole list, which also catches a change too many or in the wrong order.
        QObject::connect(&screen, &RecordViewState::phaseChanged,
                         [this] { phases.push_back(screen.phase()); });
        QObject::connect(&screen, &RecordViewState::statusTextChanged,
                         [this] { statuses.push_back(screen.statusText()); });
    }

    void TearDown() override {
        // A failed test must not leave a take running.
        engine->releaseFeeds();
        // A failure left in place would turn the end of the running take into an error, and a held
        // feed or microphone check would keep it from ending.
        engine->feedFailure.reset();
        microphone.isHolding = false;
        // The two takes never run together.
        if (controller.isDictating()) {
            // The controller is asked first because the screen's phase says Recording for a
            // shortcut's take too. The take must be stopped by the side that started it.
            controller.toggle();
        } else if (isRecording()) {
            screen.toggleRecording();
        }
        // Waits while the members still exist, as they are destroyed after this method. The result
        // is not checked here; the owner below shows whether the take was let go.
        eventually([this] { return isIdle(); });
        EXPECT_EQ(take.owner(), std::nullopt);
    }

    RecordViewState::Services services() {
        // Reads the fixture's clock at each call, so moving `clock` is seen at once. Called while
        // the members are being initialised, so everything named here must be declared before
        // `screen`.
        return {take, clipboard, workspace, latest, [this] { return clock; }};
    }

    static bool eventually(const std::function<bool()>& condition) {
        // Runs the event loop while it polls, so signals queued from other threads arrive. Gives
        // up after ten seconds and returns false, which the callers assert on.
        return QTest::qWaitFor(condition, 10000);
    }

    // The phase covers the shortcut's takes as well, so Idle means that neither side shows a
    // running take.
    bool isIdle() const { return screen.phase() == RecordPhase::Idle; }

    // A take of the shortcut that is heard and delivered, the given one of this run.
    void takeByShortcut(qint64 delivery) {
        // `delivery` is the controller's running total, so the first call in a test passes 1 and
        // the second 2. An ASSERT here ends just this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        engine->finalResults = {finalGoodMorning};
        controller.toggle();
        ASSERT_TRUE(eventually([this] { return controller.isDictating(); }));
        speak(audio, 2);
        // Real time has to pass, because a take of a quarter second or less is dropped and would
        // never be delivered.
        QTest::qWait(kSpokenMs);
        controller.toggle();
        ASSERT_TRUE(eventually([&] { return controller.deliveryCount() == delivery && isIdle(); }));
    }
    bool isRecording() const { return screen.phase() == RecordPhase::Recording; }

    // A take of the window whose recognition failed with "decoder broke", kept for Retry; the
    // engine is mended afterwards.
    void failedWindowTake() {
        engine->finalResults = {finalGoodMorning};
        // Set before the take starts, so the live session meets the failure with its first feed.
        engine->feedFailure = "decoder broke";
        screen.toggleRecording();
        ASSERT_TRUE(eventually([this] { return isRecording(); }));
        speak(audio, 2);
        ASSERT_TRUE(engine->waitForFeeds(1, false));
        QTest::qWait(kSpokenMs);
        screen.toggleRecording();
        ASSERT_TRUE(eventually([this] { return isIdle() && screen.canRetry(); }));
        // Mended after the take has ended: the live session's failure alone is made good by
        // transcribing the whole recording, so that second try has to fail too for anything to be
        // kept for Retry.
        engine->feedFailure.reset();
    }

    // Blocks reach the tap on a thread of their own, as they do from the sound server.
    // Block by block, each fed to the engine before the next comes: a busy machine would join
    // blocks that queue up into one feed, and the engine's scripted results are one per feed.
    void speakEachFed(int blocks) {
        for (int i = 0; i < blocks; ++i) {
            // Read before the block is sent, so that the wait below is for this block's feed and
            // not an earlier one.
            const int fed = engine->feedCount();
            speak(audio, 1);
            ASSERT_TRUE(eventually([&] { return engine->feedCount() > fed; }));
        }
    }

    // A value of 0 makes silence, the default a steady sound. Returning means that the blocks were
    // delivered, not that the engine has been fed with them.
    static void speak(FakeAudioSystem& system, int blocks, float value = 0.3f) {
        std::thread server([&] {
            for (int i = 0; i < blocks; ++i) {
                system.deliver(constantBlock(system.input, value));
            }
        });
        // The thread uses the caller's variables by reference, so it has to end before this method
        // returns.
        server.join();
    }

    // A press held through a spoken take, released after half a second.
    void heldTake(int blocks = 4) {
        screen.pressDown();
        ASSERT_TRUE(eventually([this] { return isRecording(); }));
        speak(audio, blocks);
        // Two lengths count here: 350 ms of real time make the take long enough to keep, and 500
        // ms on the test's clock make the press a hold, so the release ends the take.
        QTest::qWait(kSpokenMs);
        clock += 500ms;
        screen.pressUp();
        ASSERT_TRUE(eventually([this] { return isIdle(); }));
    }

    size_t streamsOpened() const { return engine->contexts().size(); }
    QList<TranscriptEntry*> historyEntries() { return historyStore->history().entries(); }
    // Reads the stored key directly, so it shows what reached the preferences. Gives nullopt as
    // long as nothing was written.
    std::optional<QString> latestTranscript() const {
        return preferences.string(QStringLiteral("latestTranscriptText"));
    }
    long logCount(const std::string& entry) const {
        return std::count(log.begin(), log.end(), entry);
    }
    // Keeps the order and the full text of each write, so a test can tell one copy from two and a
    // wrong text from the right one.
    CallLog clipboardWrites() const {
        CallLog writes;
        std::copy_if(log.begin(), log.end(), std::back_inserter(writes),
                     [](const std::string& entry) { return entry.starts_with("clipboard "); });
        return writes;
    }
    // What the screen's sound system was asked, since the last call.
    bool engineWasAsked(const std::string& event) {
        // Moves the new events into audioEvents and searches that whole list. A "start" that was
        // collected while waiting for "stop" is therefore still found by a later question.
        for (std::string& asked : timeline.take()) {
            audioEvents.push_back(std::move(asked));
        }
        return std::find(audioEvents.begin(), audioEvents.end(), event) != audioEvents.end();
    }

    // The members are built from top to bottom and destroyed in reverse. Most take references to
    // earlier ones, so an entry can't move above what it is built from; the screen comes last and
    // goes first.
    CallLog log;
    Phases phases;
    Texts statuses;
    std::vector<std::string> audioEvents;
    // Stands still unless a test adds to it. Its starting point has no meaning, since just the
    // difference between press and release counts.
    std::chrono::steady_clock::time_point clock;

    InMemoryPreferencesStore preferences;
    AppSettings settings{preferences};
    QString historyError;
    std::unique_ptr<HistoryStore> historyStore = HistoryStore::openInMemory(historyError);
    std::shared_ptr<FakeSpeechEngine> engine = std::make_shared<FakeSpeechEngine>();
    SpeechTranscriber transcriber{engine};
    FakeClipboard clipboard{log};
    FakeKeyboard keyboard{log};
    FakeWorkspace workspace{log};
    SystemTextInjector injector{clipboard, keyboard, workspace};
    FakeInputSources microphone{log};
    InputSourceCheck inputCheck{microphone};
    FakeAlerts alerts{log};

    // One recorder and one take for the screen and the shortcut, as in the app.
    Timeline timeline;
    FakeAudioSystem audio{timeline};
    AudioRecorder recorder{std::make_unique<FakeAudioEngine>(audio),
                           std::make_shared<FakePlayback>(timeline, false)};
    LatestTranscriptStore latest{preferences};
    // Shared by the controller and the screen below. Its owner tells which of them holds it, and
    // it has none when neither does.
    DictationTake take{
        settings, historyStore->history(), {recorder, inputCheck, latest, alerts, transcriber}};
    HotKeyDictationController controller{settings, take, {injector, alerts}};
    RecordViewState screen{settings, historyStore->history(), &controller, services()};
};

struct OutcomeCase {
    const char* name;
    bool copyToClipboard;
    QString status;
    // The complete list of expected writes, so an empty one demands that the clipboard was left
    // alone.
    CallLog clipboardWrites;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << c.name;
}

const OutcomeCase outcomeCases[] = {
    {"copied", true, copiedToClipboard, {"clipboard " + helloGoodMorning.toStdString()}},
    {"savedOnly", false, savedToHistory, {}},
};

// Adds a table row to the shared fixture, so TEST_P has both the wired screen and its case.
class HeldPress : public RecordViewStateTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(HeldPress, RecordsWithLiveTextWhileHeldAndKeepsTheLiveSessionsTextOnRelease) {
    const OutcomeCase& c = GetParam();
    settings.setCopyToClipboard(c.copyToClipboard);
    // Only the live session's feeds get the first two results: a whole-take transcription would
    // end up with " Good morning." alone.
    engine->feedResults = {{guessHello}, {finalHelloWorld}};
    // Comes when a session ends. The live session has " hello world." by then, so the finished
    // text holds both as two paragraphs.
    engine->finalResults = {finalGoodMorning};
    // Taken before the press as the lower limit for the entry's creation time.
    const QDateTime before = QDateTime::currentDateTime();

    screen.pressDown();
    ASSERT_TRUE(eventually([this] { return isRecording(); }));
    EXPECT_EQ(screen.statusText(), releaseToFinish);
    // The first feed brings the guess and the second the final text that takes its place. Four
    // blocks joined into fewer feeds could leave the second result unused.
    speakEachFed(4);
    ASSERT_TRUE(
        eventually([this] { return screen.liveText() == QStringLiteral(" hello world."); }));
    EXPECT_TRUE(screen.showsLiveCard());
    QTest::qWait(kSpokenMs);
    clock += 500ms;
    screen.pressUp();
    ASSERT_TRUE(eventually([this] { return isIdle(); }));

    // Nothing may come between these three, and the log was empty before the press.
    EXPECT_EQ(phases, (Phases{RecordPhase::Recording, RecordPhase::Processing, RecordPhase::Idle}));
    EXPECT_EQ(statuses, (Texts{releaseToFinish, transcribing, c.status}));
    EXPECT_EQ(screen.lastTranscript(), helloGoodMorning);
    EXPECT_EQ(screen.liveText(), QString());
    EXPECT_FALSE(screen.showsLiveCard());
    EXPECT_FALSE(screen.hasErrorMessage());
    EXPECT_EQ(clipboardWrites(), c.clipboardWrites);
    const QList<TranscriptEntry*> entries = historyEntries();
    ASSERT_EQ(entries.size(), 1);
    const TranscriptEntry* entry = entries.front();
    // Compares pointers: the screen refers to the history's own entry, not to a copy of it.
    EXPECT_EQ(screen.lastEntry(), entry);
    EXPECT_EQ(entry->text(), helloGoodMorning);
    EXPECT_GE(entry->createdAt(), before);
    // The duration is in seconds, so 350 ms becomes 0.35; dividing by 1000.0 avoids integer
    // division, which would give 0 and prove nothing.
    EXPECT_GE(entry->duration(), kSpokenMs / 1000.0);
    EXPECT_EQ(entry->source(), QStringLiteral("fake-engine"));
    EXPECT_EQ(entry->copiedToClipboard(), c.copyToClipboard);
    EXPECT_FALSE(entry->favorite());
    EXPECT_FALSE(historyStore->history().hasChanges()) << "the record was not saved";
    EXPECT_EQ(latestTranscript(), helloGoodMorning);
}

INSTANTIATE_TEST_SUITE_P(RecordViewState, HeldPress, ::testing::ValuesIn(outcomeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordViewStateTest, ATapKeepsRecordingUntilTheNextPressWhoseReleaseDoesNothingMore) {
    engine->finalResults = {finalGoodMorning};
    screen.pressDown();
    ASSERT_TRUE(eventually([this] { return isRecording(); }));
    // 200 ms is under the 350 ms of a hold, so this release leaves the take running and the status
    // line changes from releasing to tapping.
    clock += 200ms;
    screen.pressUp();
    speak(audio, 2);
    QTest::qWait(kSpokenMs);
    EXPECT_TRUE(isRecording());
    EXPECT_EQ(screen.statusText(), tapToFinish);

    screen.pressDown();
    // This press ends the take. Its own release, 100 ms later, finds nothing to do and must not
    // begin a new take.
    clock += 100ms;
    screen.pressUp();
    ASSERT_TRUE(eventually([this] { return isIdle(); }));

    EXPECT_EQ(phases, (Phases{RecordPhase::Recording, RecordPhase::Processing, RecordPhase::Idle}));
    EXPECT_EQ(statuses, (Texts{releaseToFinish, tapToFinish, transcribing, copiedToClipboard}));
    EXPECT_EQ(screen.lastTranscript(), goodMorning);
    // Each start asks for the microphone once, so a second entry would mean another take had
    // begun.
    EXPECT_EQ(logCount("may record"), 1) << "a release started another take";
}

TEST_F(RecordViewStateTest, APressHeldForThreeHundredFiftyMillisecondsIsAHold) {
    // The two rows stand on either side of the limit: 349 ms is still a tap, and 350 ms itself
    // already counts as a hold.
    const struct {
        std::chrono::milliseconds held;
        bool stops;
    } cases[] = {{349ms, false}, {350ms, true}};
    for (const auto& c : cases) {
        // Adds the length of the press to failure messages, since both rows run in one test.
        SCOPED_TRACE(c.held.count());
        screen.pressDown();
        ASSERT_TRUE(eventually([this] { return isRecording(); }));
        clock += c.held;
        screen.pressUp();

        if (c.stops) {
            ASSERT_TRUE(eventually([this] { return isIdle(); }));
        } else {
            // Gives a wrongly stopped take time to show itself; checking at once could pass too
            // early.
            QTest::qWait(50);
            EXPECT_TRUE(isRecording());
            EXPECT_EQ(screen.statusText(), tapToFinish);
            // A tap left the take running, so another press ends it before the next row starts.
            screen.pressDown();
            screen.pressUp();
            ASSERT_TRUE(eventually([this] { return isIdle(); }));
        }
    }
}

TEST_F(RecordViewStateTest, TheAssistiveActionStartsAndStopsATake) {
    engine->finalResults = {finalGoodMorning};
    // No press is involved, so the status line goes straight to tapping and never tells the user
    // to release.
    screen.toggleRecording();
    ASSERT_TRUE(eventually([this] { return isRecording(); }));
    EXPECT_EQ(screen.statusText(), tapToFinish);
    speak(audio, 2);
    QTest::qWait(kSpokenMs);

    screen.toggleRecording();
    ASSERT_TRUE(eventually([this] { return isIdle(); }));

    EXPECT_EQ(statuses, (Texts{tapToFinish, transcribing, copiedToClipboard}));
    EXPECT_EQ(screen.lastTranscript(), goodMorning);
}

TEST_F(RecordViewStateTest, ATakeOfAQuarterSecondOrLessLeavesNoTrace) {
    engine->feedResults = {{guessHello}};
    engine->finalResults = {finalGoodMorning};
    screen.pressDown();
    ASSERT_TRUE(eventually([this] { return isRecording(); }));
    // The press counts as a hold on the test's clock, while hardly any real time has passed. The
    // release therefore ends a take that is too short to keep.
    clock += 500ms;
    screen.pressUp();
    ASSERT_TRUE(eventually([this] { return isIdle(); }));

    // Processing is left out, as a dropped take is not transcribed.
    EXPECT_EQ(phases, (Phases{RecordPhase::Recording, RecordPhase::Idle}));
    EXPECT_EQ(statuses, (Texts{releaseToFinish, holdOrTap}));
    EXPECT_TRUE(historyEntries().empty());
    EXPECT_FALSE(screen.hasErrorMessage());
    EXPECT_FALSE(screen.hasLastTranscript());
    EXPECT_FALSE(screen.canRetry());
    EXPECT_EQ(screen.liveText(), QString());
    EXPECT_EQ(latestTranscript(), std::nullopt);
    EXPECT_TRUE(clipboardWrites().empty());
}

TEST_F(RecordViewStateTest, AHoldReleasedBeforeTheRecorderStartedStopsTheTakeOnceItHas) {
    // Holds back the answer to the microphone check, which keeps the recorder from starting while
    // the press goes on.
    microphone.isHolding = true;
    screen.pressDown();
    ASSERT_TRUE(eventually([this] { return logCount("may record") == 1; }));
    clock += 500ms;
    screen.pressUp();
    // The release came first: the take has been asked to end although there is nothing to stop
    // yet.
    EXPECT_FALSE(engineWasAsked("start"));

    microphone.isHolding = false;
    // Waits for "stop" as well, because Idle alone would not show that the recorder had run and
    // been stopped.
    ASSERT_TRUE(eventually([this] { return engineWasAsked("stop") && isIdle(); }));

    EXPECT_TRUE(engineWasAsked("start"));
    EXPECT_EQ(phases, (Phases{RecordPhase::Recording, RecordPhase::Idle}));
    EXPECT_TRUE(historyEntries().empty());
    EXPECT_FALSE(screen.hasErrorMessage());
    EXPECT_EQ(take.owner(), std::nullopt);
}

// Without a live session, or when it fails, the text comes from the whole recording, trimmed when
// the setting says so; the record keeps the recorded length either way.
TEST_F(RecordViewStateTest, TheWholeTakeIsTranscribedWhenTheLiveSessionIsMissingOrFails) {
    const struct {
        const char* name;
        bool trimSilence;
        // Switching it makes the prepared session's vocabulary stale, so the take builds its own.
        bool correctWithVocabulary;
        bool canOpenStream;
        bool liveFails;
    } cases[] = {
        {"no session, untrimmed", false, true, false, false},
        {"no session, trimmed", true, false, false, false},
        {"session fails", false, false, true, true},
    };
    // Given at the end of each session, so the text alone can't tell the two ways apart. The
    // samples the engine received do that below.
    engine->finalResults = {{QStringLiteral(" From the recording."), true}};
    // Silence around a short burst of sound: there is something to trim.
    const auto speakWithPauses = [this] {
        // With the burst and the second pause this makes 8 + 3 + 8 = 19 blocks, the number used in
        // the length check below.
        speak(audio, 8, 0.0f);
        speak(audio, 3, 0.4f);
        speak(audio, 8, 0.0f);
    };

    // Filled by the first row and compared in the later ones, so an untrimmed row has to come
    // first.
    std::vector<float> recorded;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.setTrimSilence(c.trimSilence);
        settings.setCorrectWithVocabulary(c.correctWithVocabulary);
        // Set before the start, when the take would open its own session. With false it begins
        // without one.
        engine->canOpenStream = c.canOpenStream;
        if (c.liveFails) {
            engine->feedFailure = "decoder broke";
        }
        screen.toggleRecording();
        ASSERT_TRUE(eventually([this] { return isRecording(); }));
        // The recording has started without a live session by now. Streams may open again, so that
        // the whole take can be transcribed when it ends.
        engine->canOpenStream = true;
        // The engine keeps collecting samples over all rows, so this marks where the present take
        // begins.
        const size_t receivedBefore = engine->received().size();
        speakWithPauses();
        if (c.liveFails) {
            // The live session has to meet the failure before it is mended. Mended sooner, the
            // session would work; mended later, the whole recording would fail as well.
            ASSERT_TRUE(engine->waitForFeeds(1, false));
            engine->feedFailure.reset();
        }
        QTest::qWait(kSpokenMs);
        screen.toggleRecording();
        ASSERT_TRUE(eventually([this] { return isIdle(); }));

        const std::vector<float> all = engine->received();
        const std::vector<float> received(all.begin() + static_cast<ptrdiff_t>(receivedBefore),
                                          all.end());
        if (c.trimSilence) {
            // Every take converts the same blocks, so they recorded the same samples.
            const std::vector<float> trimmed = VoiceActivityTrimmer{}.trim(recorded, 16000).samples;
            // If nothing were trimmed, the comparison below would also hold for an untrimmed
            // recording.
            ASSERT_LT(trimmed.size(), recorded.size());
            EXPECT_EQ(received, trimmed);
        } else if (recorded.empty()) {
            recorded = received;
            // The limit is 19 * 2048 / 3 = 12970 in whole numbers, less 64, which is 12906. A
            // recording that lost a whole block falls below it.
            ASSERT_GT(recorded.size(), 19u * 2048 / 3 - 64) << "not the whole recording";
        } else {
            // In the row where the session fails this also shows that the samples fed again are
            // the complete recording, with nothing missing or doubled.
            EXPECT_EQ(received, recorded);
        }
        ASSERT_NE(screen.lastEntry(), nullptr);
        EXPECT_EQ(screen.lastEntry()->text(), QStringLiteral("From the recording. "));
        EXPECT_EQ(screen.lastEntry()->source(), QStringLiteral("fake-engine"));
        EXPECT_GE(screen.lastEntry()->duration(), kSpokenMs / 1000.0);
        EXPECT_FALSE(screen.hasErrorMessage());
    }
    EXPECT_EQ(historyEntries().size(), 3);
}

struct TakeFailureCase {
    const char* name;
    // Gets the engine as an argument because the table stands outside the fixture and can't reach
    // its members.
    std::function<void(const std::shared_ptr<FakeSpeechEngine>&)> breakIt;
    std::function<void(const std::shared_ptr<FakeSpeechEngine>&)> mendIt;
    QString message;
};

void PrintTo(const TakeFailureCase& c, std::ostream* out) {
    *out << c.name;
}

const TakeFailureCase takeFailureCases[] = {
    {"transcriptionFails",
     [](const std::shared_ptr<FakeSpeechEngine>& engine) { engine->feedFailure = "decoder broke"; },
     [](const std::shared_ptr<FakeSpeechEngine>& engine) { engine->feedFailure.reset(); },
     QStringLiteral("Speech recognition failed: decoder broke")},
    {"speechModelMissing",
     [](const std::shared_ptr<FakeSpeechEngine>& engine) {
         // The path given here has to appear in the message the user reads.
         engine->loadFailure = AppError(AppError::Kind::modelFileMissing, "/models/en-us/mdef");
     },
     [](const std::shared_ptr<FakeSpeechEngine>& engine) { engine->loadFailure.reset(); },
     QStringLiteral("The speech model file /models/en-us/mdef is missing.")},
    {"nothingSaid",
     [](const std::shared_ptr<FakeSpeechEngine>& engine) { engine->finalResults.clear(); },
     [](const std::shared_ptr<FakeSpeechEngine>& engine) {
         engine->finalResults = {finalGoodMorning};
     },
     QStringLiteral("No speech was detected.")},
};

class FailedTake : public RecordViewStateTest,
                   public ::testing::WithParamInterface<TakeFailureCase> {};

TEST_P(FailedTake, ShowsItsMessageAndKeepsTheTakeForARetry) {
    const TakeFailureCase& c = GetParam();
    // Set before breakIt runs, because the nothingSaid row breaks the take by clearing exactly
    // these results.
    engine->finalResults = {finalGoodMorning};
    c.breakIt(engine);

    heldTake();

    EXPECT_EQ(screen.errorMessage(), c.message);
    EXPECT_TRUE(screen.canRetry());
    EXPECT_TRUE(screen.retryEnabled());
    EXPECT_FALSE(screen.micDenied());
    EXPECT_FALSE(screen.hasLastTranscript());
    EXPECT_TRUE(historyEntries().empty());
    // A failed take passes through the same phases as a good one and ends in Idle, not in a state
    // of its own.
    EXPECT_EQ(phases, (Phases{RecordPhase::Recording, RecordPhase::Processing, RecordPhase::Idle}));

    c.mendIt(engine);
    // Emptied so that the log below holds the retry alone, which goes to Processing without
    // recording again.
    phases.clear();
    const size_t receivedBefore = engine->received().size();
    screen.retryTranscription();
    // Checked without waiting: the old message and the offer are gone as soon as the retry begins.
    EXPECT_FALSE(screen.hasErrorMessage());
    EXPECT_FALSE(screen.canRetry());
    ASSERT_TRUE(eventually([this] { return isIdle(); }));

    EXPECT_EQ(phases, (Phases{RecordPhase::Processing, RecordPhase::Idle}));
    // Samples have to reach the engine again. Without this check a text kept from the first try
    // could pass for a new one.
    EXPECT_GT(engine->received().size(), receivedBefore) << "the kept take was not transcribed";
    EXPECT_EQ(screen.lastTranscript(), goodMorning);
    EXPECT_EQ(historyEntries().size(), 1);
    EXPECT_FALSE(screen.hasErrorMessage());
    EXPECT_EQ(screen.statusText(), copiedToClipboard);

    // Nothing is kept any more.
    screen.retryTranscription();
    EXPECT_TRUE(isIdle());
}

INSTANTIATE_TEST_SUITE_P(RecordViewState, FailedTake, ::testing::ValuesIn(takeFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Starts that are refused show their message and leave the screen idle; the next start that
// succeeds clears it.
TEST_F(RecordViewStateTest, ARefusedStartShowsWhyAndTheNextStartClearsIt) {
    const struct {
        const char* name;
        // Run inside the test body, so that the rows can use the fixture through `this`. Each
        // refusal is undone by its own `allow` before the next row starts.
        std::function<void()> refuse;
        std::function<void()> allow;
        QString message;
        bool micDenied;
    } cases[] = {
        {"hot-key take recording",
         [this] {
             // A real take of the shortcut holds the shared take here, so the screen can't start
             // one.
             controller.toggle();
             ASSERT_TRUE(eventually([this] { return controller.isDictating(); }));
         },
         [this] {
             controller.toggle();
             ASSERT_TRUE(eventually(
                 [this] { return !controller.isDictating() && !controller.isFinalizing(); }));
         },
         hotKeyTakeRecording, false},
        {"no sound server", [this] { microphone.answer = MicrophoneCheck::noSoundServer; },
         [this] { microphone.answer = MicrophoneCheck::available; },
         QStringLiteral("The sound server (PulseAudio or PipeWire) can't be reached."), true},
        {"no input at the sound server", [this] { microphone.answer = MicrophoneCheck::noInput; },
         [this] { microphone.answer = MicrophoneCheck::available; },
         QStringLiteral("No microphone input was found."), true},
        {"no microphone input",
         [this] {
             // The microphone check still passes, and the recorder then finds an input it can't
             // use. The message equals the one above, but micDenied stays false.
             audio.input = {48000.0, 0};
         },
         [this] {
             audio.input = {48000.0, 1};
         },
         QStringLiteral("No microphone input was found."), false},
        {"sound server refuses",
         [this] { audio.startError = QStringLiteral("Connection refused"); },
         [this] { audio.startError.reset(); },
         QStringLiteral("The sound server refused to record: Connection refused"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.refuse();
        // Cleared after refuse, which may log calls of its own.
        log.clear();

        screen.pressDown();
        ASSERT_TRUE(eventually([this] { return screen.hasErrorMessage(); }));
        clock += 100ms;
        // The release of a refused press must not start or end anything, not even the shortcut's
        // take that is recording in the first row.
        screen.pressUp();
        QTest::qWait(50);

        EXPECT_EQ(screen.errorMessage(), c.message);
        EXPECT_EQ(screen.micDenied(), c.micDenied);
        EXPECT_FALSE(screen.canRetry());
        // Only the hot-key take records.
        EXPECT_EQ(take.recordingOrigin().has_value(), controller.isDictating());
        // In the first row the screen does say Recording, because it shows the shortcut's take; in
        // the other rows nobody records.
        EXPECT_EQ(isRecording(), controller.isDictating());
        if (c.micDenied) {
            screen.openMicrophoneSettings();
            EXPECT_EQ(log.back(), "sound settings");
        }

        c.allow();
        // The screen starts this one itself, which shows that the refusal left nothing behind that
        // blocks the next start.
        screen.toggleRecording();
        ASSERT_TRUE(eventually([this] { return isRecording(); }));
        EXPECT_FALSE(screen.hasErrorMessage());
        EXPECT_FALSE(screen.micDenied());
        screen.toggleRecording();
        ASSERT_TRUE(eventually([this] { return isIdle(); }));
    }
}

TEST_F(RecordViewStateTest, EditsAreCommittedWhenTheEditorLosesFocusUnlessUnchangedOrBlank) {
    // Without a transcript there is nothing to commit.
    screen.setEditorFocused(true);
    screen.setEditorFocused(false);
    EXPECT_EQ(latestTranscript(), std::nullopt);
    EXPECT_EQ(screen.transientStatus(), std::nullopt);

    engine->finalResults = {finalGoodMorning};
    heldTake();
    TranscriptEntry* entry = screen.lastEntry();
    ASSERT_NE(entry, nullptr);

    const struct {
        const char* name;
        QString baseline;
        QString edited;
        bool copyToClipboard;
        // Empty when losing the focus must not commit anything.
        std::optional<QString> status;
    } cases[] = {
        {"unchanged", goodMorning, goodMorning, true, std::nullopt},
        {"only spaces added around", QStringLiteral("Good morning."),
         QStringLiteral("  Good morning.  "), false, QStringLiteral("Edit saved")},
        {"cleared to blanks", goodMorning, QStringLiteral(" \n "), true, std::nullopt},
        {"copied", goodMorning, QStringLiteral("Good evening."), true,
         QStringLiteral("Edit copied")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.setCopyToClipboard(c.copyToClipboard);
        screen.setLastTranscriptText(c.baseline);
        // The entry and the field start out with the same text, and the save below makes sure that
        // a pending change found later comes from the commit.
        entry->setText(c.baseline);
        historyStore->history().save();
        // The rows before may have left another text here: after the second row it is the one with
        // blanks around, not this row's baseline. So it is compared with its own earlier value.
        const std::optional<QString> latestBefore = latestTranscript();
        const std::optional<QString> statusBefore = screen.transientStatus();
        log.clear();

        // Focus, edit and loss of focus have to come in this order, since the commit compares the
        // text on leaving with the one on entering.
        screen.setEditorFocused(true);
        screen.setLastTranscriptText(c.edited);
        screen.setEditorFocused(false);

        if (c.status) {
            // The edit is stored just as typed: in the second row the blanks around the text count
            // as a change and are kept.
            EXPECT_EQ(entry->text(), c.edited);
            EXPECT_FALSE(historyStore->history().hasChanges()) << "the edit was not saved";
            EXPECT_EQ(latestTranscript(), c.edited);
            EXPECT_EQ(screen.transientStatus(), c.status);
            EXPECT_EQ(screen.statusText(), *c.status);
            EXPECT_EQ(clipboardWrites(), c.copyToClipboard
                                             ? CallLog{"clipboard " + c.edited.toStdString()}
                                             : CallLog{});
        } else {
            EXPECT_EQ(entry->text(), c.baseline);
            EXPECT_EQ(latestTranscript(), latestBefore);
            EXPECT_EQ(screen.transientStatus(), statusBefore);
            EXPECT_TRUE(clipboardWrites().empty());
        }
    }
}

TEST_F(RecordViewStateTest, StartingATakeCommitsThePendingEditAndTakesTheFocus) {
    // With copying on, the commit would write to the clipboard as well, which has no part in this
    // test.
    settings.setCopyToClipboard(false);
    engine->finalResults = {finalGoodMorning};
    heldTake();
    screen.setEditorFocused(true);
    screen.setLastTranscriptText(QStringLiteral("Good evening."));
    int focusChanges = 0;
    QObject::connect(&screen, &RecordViewState::editorFocusedChanged, [&] { ++focusChanges; });

    screen.pressDown();

    // Checked right after the press without running the event loop: the commit is done before
    // pressDown returns, not when the recorder starts.
    EXPECT_FALSE(screen.editorFocused());
    EXPECT_EQ(focusChanges, 1);
    ASSERT_NE(screen.lastEntry(), nullptr);
    EXPECT_EQ(screen.lastEntry()->text(), QStringLiteral("Good evening."));
    EXPECT_EQ(latestTranscript(), QStringLiteral("Good evening."));
    // The start clears the outcome line the commit set.
    EXPECT_EQ(screen.transientStatus(), std::nullopt);
    ASSERT_TRUE(eventually([this] { return isRecording(); }));
    clock += 500ms;
    screen.pressUp();
    ASSERT_TRUE(eventually([this] { return isIdle(); }));
}

TEST_F(RecordViewStateTest, TheStandbySessionServesTheNextTakeUntilTheVocabularyChanges) {
    // Prepares a session in advance, which opens the first stream although nobody has pressed
    // anything.
    screen.appear();
    ASSERT_TRUE(eventually([this] { return streamsOpened() == 1; }));

    // The take adopts the prepared session, which hears it.
    engine->feedResults = {{guessHello}};
    screen.pressDown();
    ASSERT_TRUE(eventually([this] { return isRecording(); }));
    // Still one stream: the take uses the prepared session and opens none of its own.
    EXPECT_EQ(streamsOpened(), 1u);
    speak(audio, 2);
    ASSERT_TRUE(eventually([this] { return screen.liveText() == guessHello.text; }));
    clock += 500ms;
    screen.pressUp();
    ASSERT_TRUE(eventually([this] { return isIdle(); }));
    // The second stream is the standby for the following take, opened without another call to
    // appear.
    ASSERT_TRUE(eventually([this] { return streamsOpened() == 2; })) << "no session prepared";

    const QStringList changed{QStringLiteral("Tolvan"), QStringLiteral("Hyper-V")};
    // The waiting session was told the old words, so the next take can't use it.
    settings.setCustomVocabulary(changed);
    screen.pressDown();
    ASSERT_TRUE(eventually([this] { return isRecording(); }));
    // Stream 3 belongs to the take itself and stream 4, below, to the standby after it. Both are
    // told the changed list.
    ASSERT_EQ(streamsOpened(), 3u);
    EXPECT_EQ(engine->contexts().back(), changed);
    clock += 500ms;
    screen.pressUp();
    ASSERT_TRUE(eventually([this] { return isIdle(); }));
    ASSERT_TRUE(eventually([this] { return streamsOpened() == 4; }));
    EXPECT_EQ(engine->contexts().back(), changed);
}

TEST_F(RecordViewStateTest, AHotKeyTakeShowsOnTheScreenAndItsDeliveryBecomesTheLatestTranscript) {
    engine->feedResults = {{guessHello}};
    engine->finalResults = {finalGoodMorning};

    controller.toggle();
    ASSERT_TRUE(eventually([this] { return isRecording(); }));
    speak(audio, 4);
    ASSERT_TRUE(eventually([this] { return screen.liveText() == guessHello.text; }));
    EXPECT_TRUE(screen.showsLiveCard());
    ASSERT_TRUE(eventually([this] {
        // Read once, so that both comparisons are made with the same value even if the level moves
        // on.
        const float level = recorder.level();
        return level > 0.0f && screen.displayLevel() == level;
    }));
    // Changed in the middle of the take: the status line must follow at once, which gives the
    // second entry in the list below.
    settings.setDictationShortcut(
        {2, DictationShortcut::controlModifier, QStringLiteral("Ctrl+D")});

    QTest::qWait(kSpokenMs);
    controller.toggle();
    ASSERT_TRUE(eventually([this] { return controller.deliveryCount() == 1 && isIdle(); }));

    EXPECT_EQ(phases, (Phases{RecordPhase::Recording, RecordPhase::Processing, RecordPhase::Idle}));
    EXPECT_EQ(statuses,
              (Texts{QStringLiteral("Dictating with Ctrl+Alt+Space — press again to finish"),
                     QStringLiteral("Dictating with Ctrl+D — press again to finish"), transcribing,
                     QStringLiteral("Pasted into the frontmost app")}));
    EXPECT_EQ(screen.lastTranscript(), goodMorning);
    // The shortcut and the screen point to the same entry, so an edit on the screen changes the
    // one that was delivered.
    EXPECT_EQ(screen.lastEntry(), controller.lastEntry());
    EXPECT_FALSE(screen.showsLiveCard());

    // A screen that appears later shows no earlier delivery.
    RecordViewState later{settings, historyStore->history(), &controller, services()};
    // The controller still has its delivery, but a new screen starts from the present count and
    // leaves older ones out.
    EXPECT_FALSE(later.hasLastTranscript());
    EXPECT_EQ(later.statusText(), holdOrTap);

    // Every delivery replaces the card, even with the same outcome line.
    engine->finalResults = {{QStringLiteral(" See you."), true}};
    controller.toggle();
    ASSERT_TRUE(eventually([this] { return controller.isDictating(); }));
    speak(audio, 2);
    QTest::qWait(kSpokenMs);
    controller.toggle();
    // The outcome line is the same as after the first take, so the count is what tells the two
    // deliveries apart.
    ASSERT_TRUE(eventually([this] { return controller.deliveryCount() == 2 && isIdle(); }));
    EXPECT_EQ(screen.lastTranscript(), QStringLiteral("See you. "));
    // Both screens follow the one controller, so the later one shows this delivery too.
    EXPECT_EQ(later.lastTranscript(), QStringLiteral("See you. "));
    EXPECT_EQ(later.statusText(), QStringLiteral("Pasted into the frontmost app"));
}

TEST_F(RecordViewStateTest, AHotKeyTakeWhoseRecognitionFailsIsOfferedAgainWithItsReason) {
    engine->finalResults = {finalGoodMorning};
    engine->feedFailure = "decoder broke";
    controller.toggle();
    ASSERT_TRUE(eventually([this] { return controller.isDictating(); }));
    speak(audio, 2);
    // The failure has to reach the live session before the take ends.
    ASSERT_TRUE(engine->waitForFeeds(1, false));
    QTest::qWait(kSpokenMs);
    controller.toggle();
    // No delivery is counted for a failed take, so the wait is for the controller to finish.
    ASSERT_TRUE(eventually([this] { return !controller.isFinalizing() && isIdle(); }));

    EXPECT_EQ(controller.problem(),
              (HotKeyProblem{HotKeyProblem::Kind::recognitionFailed,
                             {},
                             AppError(AppError::Kind::decodingFailed, "decoder broke")}));
    EXPECT_EQ(screen.errorMessage(), QStringLiteral("Speech recognition failed: decoder broke"));
    EXPECT_TRUE(screen.canRetry());
    EXPECT_TRUE(historyEntries().empty());

    engine->feedFailure.reset();
    screen.retryTranscription();
    // The take came from the shortcut, but its retry runs on the screen. Waiting for the
    // transcript as well makes sure the retry has brought its text.
    ASSERT_TRUE(eventually([this] { return screen.hasLastTranscript() && isIdle(); }));
    EXPECT_EQ(screen.lastTranscript(), goodMorning);
    EXPECT_FALSE(screen.canRetry());
    ASSERT_EQ(historyEntries().size(), 1);
    EXPECT_EQ(latestTranscript(), goodMorning);
}

// The take of the shortcut happens while the window is in the background: what became of it is
// still there when the user looks.
TEST_F(RecordViewStateTest, AHotKeyTakeOnlyCopiedSaysWhyUntilALaterTakePastes) {
    const QString refused = QStringLiteral(
        "Remote control wasn't allowed, so Tolvan couldn't paste. Allow it when your "
        "desktop asks on the next take.");

    // The text was recognised and copied, but pasting is refused, so the message gives a reason
    // and there is nothing to retry.
    keyboard.pasteResult = PlatformKeyboard::PasteResult::notApproved;
    ASSERT_NO_FATAL_FAILURE(takeByShortcut(1));
    EXPECT_EQ(screen.errorMessage(), refused);
    EXPECT_EQ(screen.statusText(), QStringLiteral("Copied to clipboard — press Ctrl+V to paste"));
    EXPECT_FALSE(screen.canRetry());

    keyboard.pasteResult = PlatformKeyboard::PasteResult::posted;
    ASSERT_NO_FATAL_FAILURE(takeByShortcut(2));
    // The reason belongs to the earlier take and goes away once a later one has been pasted.
    EXPECT_EQ(screen.errorMessage(), std::nullopt);
    EXPECT_EQ(screen.statusText(), QStringLiteral("Pasted into the frontmost app"));
}

// A window take's failure stays with its Retry when a take of the shortcut then pastes.
TEST_F(RecordViewStateTest, AHotKeyTakeThatPastesLeavesTheBannerOfAFailedWindowTake) {
    ASSERT_NO_FATAL_FAILURE(failedWindowTake());

    // This take succeeds, which clears a message about pasting but must not clear one that belongs
    // to a take still kept for Retry.
    ASSERT_NO_FATAL_FAILURE(takeByShortcut(1));

    EXPECT_EQ(screen.errorMessage(), QStringLiteral("Speech recognition failed: decoder broke"));
    EXPECT_TRUE(screen.canRetry());
}

// Retry waits while a take of the shortcut starts, records or is turned into text: the kept take
// and the running one would otherwise race to the latest card, the history and the clipboard.
TEST_F(RecordViewStateTest, RetryWaitsUntilATakeOfTheShortcutHasEnded) {
    ASSERT_NO_FATAL_FAILURE(failedWindowTake());
    ASSERT_TRUE(screen.retryEnabled());

    // Tries the retry as well as asking whether it is enabled, because a call could come from
    // elsewhere than the button. The message and the kept take have to survive each refusal.
    const auto retryIsRefused = [this](const char* stage) {
        SCOPED_TRACE(stage);
        EXPECT_FALSE(screen.retryEnabled());
        screen.retryTranscription();
        EXPECT_TRUE(screen.canRetry()) << "the kept take was taken for another try";
        EXPECT_EQ(screen.errorMessage(), QStringLiteral("Speech recognition failed: decoder broke"));
        EXPECT_FALSE(screen.isProcessing());
    };

    microphone.isHolding = true;
    controller.toggle();
    // The shortcut owns the take from the moment it is asked for, before anything records, so
    // Retry has to wait already.
    ASSERT_EQ(take.owner(), TakeOrigin::shortcut);
    retryIsRefused("starting");

    microphone.isHolding = false;
    ASSERT_TRUE(eventually([this] { return controller.isDictating() && isRecording(); }));
    retryIsRefused("recording");

    speak(audio, 2);
    QTest::qWait(kSpokenMs);
    // Held just before the take ends, so that it stays in Processing long enough to be checked.
    engine->holdFeeds();
    controller.toggle();
    ASSERT_TRUE(eventually(
        [this] { return controller.isFinalizing() && screen.phase() == RecordPhase::Processing; }));
    retryIsRefused("transcribing");

    engine->releaseFeeds();
    ASSERT_TRUE(eventually([this] { return controller.deliveryCount() == 1 && isIdle(); }));
    EXPECT_EQ(controller.lastEntry()->text(), goodMorning);
    // The delivery gave the take back, so the kept one can be tried again without any further
    // step.
    EXPECT_TRUE(screen.retryEnabled());

    screen.retryTranscription();
    EXPECT_FALSE(screen.canRetry());
    ASSERT_TRUE(eventually([this] { return !screen.isProcessing() && isIdle(); }));
    // One entry comes from the shortcut's take and one from the retry, so neither replaced the
    // other.
    EXPECT_EQ(historyEntries().size(), 2);
}

struct PrimerCase {
    const char* name;
    bool hasSeenPermissionPrimer;
    // With false, loading the model fails. The primer has to appear all the same, as it doesn't
    // depend on the model.
    bool modelLoads;
    bool shown;
};

void PrintTo(const PrimerCase& c, std::ostream* out) {
    *out << c.name;
}

const PrimerCase primerCases[] = {
    {"neverSeen", false, true, true},
    {"neverSeenAndNoModel", false, false, true},
    {"seen", true, true, false},
};

class FirstAppearance : public RecordViewStateTest,
                        public ::testing::WithParamInterface<PrimerCase> {};

TEST_P(FirstAppearance, AsksForTheMicrophonePrimerOnlyWhenItWasNeverSeen) {
    const PrimerCase& c = GetParam();
    settings.setHasSeenPermissionPrimer(c.hasSeenPermissionPrimer);
    if (!c.modelLoads) {
        // Set before the screen appears, since that is what first loads the model for the standby
        // session.
        engine->loadFailure = AppError(AppError::Kind::modelFileMissing, "/models/en-us/mdef");
    }

    screen.appear();
    // The check comes right after the standby session was asked for, which loads the model too.
    ASSERT_TRUE(
        eventually([&] { return c.modelLoads ? streamsOpened() == 1 : engine->loadCount() == 2; }));

    // The wait above matters most for the row that expects no primer: checked straight after
    // appear, it would pass before the decision was made.
    EXPECT_EQ(screen.showPermissionPrimer(), c.shown);
    EXPECT_EQ(logCount("may record"), 0) << "the microphone was asked before the primer";
}

INSTANTIATE_TEST_SUITE_P(RecordViewState, FirstAppearance, ::testing::ValuesIn(primerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordViewStateTest, ThePrimersButtonStartsATakeInTapModeAndThePrimerNeverReturns) {
    screen.appear();
    ASSERT_TRUE(eventually([this] { return screen.showPermissionPrimer(); }));

    screen.continueFromPermissionPrimer();

    EXPECT_FALSE(screen.showPermissionPrimer());
    EXPECT_TRUE(settings.hasSeenPermissionPrimer());
    // Read from the preferences themselves, so the choice is known to be stored and not just held
    // in the settings object.
    EXPECT_TRUE(preferences.boolValue(QStringLiteral("hasSeenPermissionPrimer")));
    ASSERT_TRUE(eventually([this] { return isRecording(); }));
    EXPECT_EQ(logCount("may record"), 1);
    // The take began from a button and not from a press that is still held, so there is no release
    // to wait for.
    EXPECT_EQ(screen.statusText(), tapToFinish);
    // In tap mode the next press ends the take.
    screen.pressDown();
    screen.pressUp();
    ASSERT_TRUE(eventually([this] { return isIdle(); }));

    // Puts the setting back, so that it can't be what keeps the primer away: this screen remembers
    // having shown it.
    settings.setHasSeenPermissionPrimer(false);
    screen.appear();
    // Leaves time for a primer that should not come, since appear decides after it returns.
    QTest::qWait(100);
    EXPECT_FALSE(screen.showPermissionPrimer());
}

} // namespace
} // namespace tolvan
