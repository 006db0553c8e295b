/*
 * Runs DictationTake from start to finish on fake audio, speech and desktop services, and checks
 * what it reports, stores and leaves behind. A table of cases drives the common path for both
 * controls: start, speak, finish, then compare the outcome, the number of speech streams and the
 * last badge call. Separate tests cover a second start during a take, a missing chosen microphone,
 * a failed take tried again, quitting and keeping a take. The takes are coroutines, so the tests
 * wait with QCoro::waitFor or QTest::qWait, which keep the event loop running; sound arrives from
 * another thread.
 */
#include "Services/DictationTake.h"

#include "Models/HistoryStore.h"
#include "Models/TranscriptEntry.h"
#include "Services/AppSettings.h"
#include "Services/AudioRecorder.h"
#include "Services/InMemoryPreferencesStore.h"
#include "Services/InputSourceCheck.h"
#include "Services/LatestTranscriptStore.h"
#include "Speech/SpeechTranscriber.h"

#include "AppErrorPrinter.h"
#include "FakeAudioEngine.h"
#include "FakeDesktop.h"
#include "FakeSpeechEngine.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <thread>

namespace tolvan {
namespace {

using testing::CallLog;
using testing::constantBlock;
using testing::FakeAudioEngine;
using testing::FakeAudioSystem;
using testing::FakeInputSources;
using testing::FakePlayback;
using testing::FakeSpeechEngine;
using testing::Timeline;
using Kind = TakeOutcome::Kind;

// The leading spaces and the small h are there to be tidied: the takes below are expected to give
// "Hello world." and "Good morning." from these.
const SpeechResult finalHelloWorld{QStringLiteral(" hello world."), true};
const SpeechResult finalGoodMorning{QStringLiteral(" Good morning."), true};

// Longer than a double press: the take is speech.
constexpr int kSpokenMs = 350;

// Members are built in the order they stand and destroyed in reverse. The take comes after the
// settings, history and services handed to it, so it is gone before they are; a member it needs
// must be declared above it.
struct Fixture {
    CallLog log;
    InMemoryPreferencesStore preferences;
    AppSettings settings{preferences};
    // Has to stand above the store, whose initializer passes it on.
    QString historyError;
    std::unique_ptr<HistoryStore> historyStore = HistoryStore::openInMemory(historyError);
    Timeline timeline;
    FakeAudioSystem audio{timeline};
    // Shared with the transcriber, so a test can change what the engine answers while a take is
    // running.
    std::shared_ptr<FakeSpeechEngine> engine = std::make_shared<FakeSpeechEngine>();
    SpeechTranscriber transcriber{engine};
    FakeInputSources microphone{log};
    InputSourceCheck inputCheck{microphone};
    testing::FakeAlerts alerts{log};
    AudioRecorder recorder{std::make_unique<FakeAudioEngine>(audio),
                           std::make_shared<FakePlayback>(timeline, true)};
    LatestTranscriptStore latest{preferences};
    DictationTake take{
        settings, historyStore->history(), {recorder, inputCheck, latest, alerts, transcriber}};
    std::vector<QString> live;

    Fixture() {
        // Comes after any live text when a stream ends, and is the whole text when nothing was set
        // in feedResults. A case that expects silence has to clear it.
        engine->finalResults = {finalGoodMorning};
        // Every stream the engine opens is then told the vocabulary, which counts them.
        settings.setCustomVocabulary({QStringLiteral("Tolvan")});
    }

    // Blocks reach the tap on a thread of their own, as they do from the sound server.
    void speak(int blocks) {
        std::thread server([&] {
            for (int i = 0; i < blocks; ++i) {
                audio.deliver(constantBlock(audio.input, 0.3f));
            }
        });
        // Waiting here means that every block has been offered to the tap when speak returns. The
        // lambda can therefore refer to locals and to the fixture.
        server.join();
    }
};

// One take, from its start to its outcome, as either control runs it.
struct OutcomeCase {
    const char* name;
    // Sets up the fakes before the take starts; `during` may change them again while it records.
    std::function<void(Fixture&)> before;
    // Between the start and the stop: what is said, and how long it lasts.
    std::function<void(Fixture&)> during;
    // For a kind other than `started` the test returns before it finishes the take, so the
    // outcome, text, failure and audio of such a row are not compared.
    TakeStart::Kind start;
    std::optional<AppError> startFailure;
    Kind outcome;
    QString text;
    std::optional<AppError> failure;
    bool keepsAudio;
    // Streams opened over the whole take. It is 2 when a live stream fails and the whole take is
    // decoded again, and 1 when the recorder refuses, because the live stream is opened by then.
    // It is 0 when the microphone check already stops the start.
    size_t streams;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << c.name;
}

// The two blocks hold 2 × 2048 frames, about 0.085 s at 48000 Hz. The wait makes the take long
// enough to count as speech and lets the event loop deliver live results meanwhile.
void speakBriefly(Fixture& f) {
    f.speak(2);
    QTest::qWait(kSpokenMs);
}

// The live session fails at its first chunk; whether the whole take then works is `mends`.
std::function<void(Fixture&)> liveFails(bool mends) {
    return [mends](Fixture& f) {
        f.engine->feedFailure = "decoder broke";
        f.speak(2);
        // The failure must have reached the live stream before it is lifted below. Lifting it
        // sooner could let the first chunk succeed, and the whole take would not be decoded again.
        ASSERT_TRUE(f.engine->waitForFeeds(1, false));
        if (mends) {
            f.engine->feedFailure.reset();
        }
        QTest::qWait(kSpokenMs);
    };
}

// In the first row " hello world." is heard live and " Good morning." comes at the end, which
// gives "Hello world.\n\nGood morning. ": a blank line between the two pieces and a space after
// the last. The rows with liveFails show that live text is not needed, since the kept sound is
// decoded once more.
const OutcomeCase outcomeCases[] = {
    {"liveText",
     [](Fixture& f) { f.engine->feedResults = {{finalHelloWorld}}; },
     speakBriefly,
     TakeStart::Kind::started,
     {},
     Kind::finalized,
     QStringLiteral("Hello world.\n\nGood morning. "),
     {},
     false,
     1},
    {"liveFailsWholeTakeServes",
     [](Fixture&) {},
     liveFails(true),
     TakeStart::Kind::started,
     {},
     Kind::finalized,
     QStringLiteral("Good morning. "),
     {},
     false,
     2},
    {"noLiveSessionWholeTakeServes",
     [](Fixture& f) { f.engine->canOpenStream = false; },
     [](Fixture& f) {
         // The engine refuses a stream at the start, so there is no live session. It must allow
         // one again before finish, or the whole take could not be decoded; that later stream is
         // the one counted.
         f.engine->canOpenStream = true;
         speakBriefly(f);
     },
     TakeStart::Kind::started,
     {},
     Kind::finalized,
     QStringLiteral("Good morning. "),
     {},
     false,
     1},
    {"wholeTakeFails",
     [](Fixture&) {},
     liveFails(false),
     TakeStart::Kind::started,
     {},
     Kind::recognitionFailed,
     {},
     AppError(AppError::Kind::decodingFailed, "decoder broke"),
     true,
     2},
    {"nothingSaid",
     [](Fixture& f) { f.engine->finalResults.clear(); },
     speakBriefly,
     TakeStart::Kind::started,
     {},
     Kind::noSpeech,
     {},
     {},
     true,
     1},
    {"quarterSecondOrLess",
     [](Fixture&) {},
     [](Fixture&) {},
     TakeStart::Kind::started,
     {},
     Kind::tooShort,
     {},
     {},
     false,
     1},
    {"recorderRefuses",
     [](Fixture& f) { f.audio.startError = QStringLiteral("Connection refused"); },
     [](Fixture&) {},
     TakeStart::Kind::recorderRefused,
     AppError(AppError::Kind::soundSystemRefused, "Connection refused"),
     Kind::tooShort,
     {},
     {},
     false,
     1},
    {"noMicrophoneInput",
     [](Fixture& f) {
         // A format with zero channels stands for an input that gives no sound. The microphone
         // check still passes, so the refusal comes from the recorder.
         f.audio.input = {48000.0, 0};
     },
     [](Fixture&) {},
     TakeStart::Kind::recorderRefused,
     AppError(AppError::Kind::missingInput),
     Kind::tooShort,
     {},
     {},
     false,
     1},
    {"noSoundServer",
     [](Fixture& f) { f.microphone.answer = MicrophoneCheck::noSoundServer; },
     [](Fixture&) {},
     TakeStart::Kind::noSoundServer,
     {},
     Kind::tooShort,
     {},
     {},
     false,
     0},
    {"noMicrophone",
     [](Fixture& f) { f.microphone.answer = MicrophoneCheck::noInput; },
     [](Fixture&) {},
     TakeStart::Kind::noMicrophone,
     {},
     Kind::tooShort,
     {},
     {},
     false,
     0},
};

// Pairs each row of the table with both origins, so ten rows make twenty tests.
class TakeOutcomes : public ::testing::TestWithParam<std::tuple<OutcomeCase, TakeOrigin>> {};

// The two controls must see the same result, so nothing expected here depends on the origin except
// recordingOrigin itself.
TEST_P(TakeOutcomes, EndAsTheTableSaysWhicheverControlRunsTheTake) {
    const auto& [c, origin] = GetParam();
    Fixture f;
    c.before(f);

    const TakeStart started =
        QCoro::waitFor(f.take.start(origin, [&f](const QString& text) { f.live.push_back(text); }));
    EXPECT_EQ(started.kind, c.start);
    EXPECT_EQ(started.failure, c.startFailure);
    // A refused start must leave no owner and no running recorder, or the next take would find the
    // microphone held. There is nothing to finish, so the case ends here.
    if (started.kind != TakeStart::Kind::started) {
        EXPECT_EQ(f.take.owner(), std::nullopt) << "a refused start holds the microphone";
        EXPECT_FALSE(f.recorder.isRecording());
        EXPECT_EQ(f.engine->contexts().size(), c.streams);
        return;
    }
    EXPECT_EQ(f.take.recordingOrigin(), origin);
    // The badge shows while a take records, whichever control started it.
    EXPECT_EQ(f.log.back(), "badge ●");
    c.during(f);

    // Holds the last value the callback was given. It stays false for a take that is too short,
    // which is dropped without being transcribed.
    bool toldTranscribing = false;
    const TakeOutcome outcome =
        QCoro::waitFor(f.take.finish([&](bool transcribing) { toldTranscribing = transcribing; }));

    EXPECT_EQ(outcome.kind, c.outcome);
    EXPECT_EQ(outcome.text, c.text);
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(outcome.audio.has_value(), c.keepsAudio);
    if (outcome.audio) {
        EXPECT_FALSE(outcome.audio->samples.empty()) << "the kept take has no sound";
    }
    EXPECT_EQ(toldTranscribing, c.outcome != Kind::tooShort);
    if (c.outcome == Kind::finalized) {
        EXPECT_EQ(outcome.engine, QStringLiteral("fake-engine"));
        // The fakes deliver about 0.085 s of sound while the take lasts at least 0.35 s, so a
        // duration counted from the samples would fail here.
        EXPECT_GE(outcome.duration, kSpokenMs / 1000.0) << "not the recorded length";
    }
    EXPECT_EQ(f.engine->contexts().size(), c.streams);
    EXPECT_EQ(f.take.owner(), std::nullopt);
    EXPECT_FALSE(f.recorder.isRecording());
    // The badge must be cleared on every way out, also after a failed or a too short take.
    EXPECT_EQ(f.log.back(), "no badge");
    // Keeping the take is the control's call.
    EXPECT_TRUE(f.historyStore->history().entries().empty());
}

INSTANTIATE_TEST_SUITE_P(DictationTake, TakeOutcomes,
                         ::testing::Combine(::testing::ValuesIn(outcomeCases),
                                            ::testing::Values(TakeOrigin::shortcut,
                                                              TakeOrigin::window)),
                         [](const auto& info) {
                             // Gives names such as liveText_window. GoogleTest accepts only
                             // letters, digits and underscores here.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == TakeOrigin::shortcut ? "_shortcut"
                                                                                     : "_window");
                         });

// The second start is answered with busy and must not disturb the first: the origin stays `window`
// and that take still finishes with its text.
TEST(DictationTakeTest, OneTakeRecordsAtATime) {
    Fixture f;
    ASSERT_EQ(QCoro::waitFor(f.take.start(TakeOrigin::window, {})).kind, TakeStart::Kind::started);

    const TakeStart second = QCoro::waitFor(f.take.start(TakeOrigin::shortcut, {}));

    EXPECT_EQ(second.kind, TakeStart::Kind::busy);
    EXPECT_EQ(f.take.recordingOrigin(), TakeOrigin::window);
    speakBriefly(f);
    EXPECT_EQ(QCoro::waitFor(f.take.finish()).kind, Kind::finalized);
    // The microphone is free again once the take is stopped.
    EXPECT_EQ(QCoro::waitFor(f.take.start(TakeOrigin::shortcut, {})).kind,
              TakeStart::Kind::started);
    QCoro::waitFor(f.take.finish());
}

// The chosen microphone, as the settings keep it, and whether a take says it is missing.
struct MicrophoneCase {
    const char* name;
    // The stored id of the microphone, empty for the system default. The fake sound system has
    // "usb-mic" connected, so another non-empty id falls back to the default input and is reported
    // as missing.
    QString chosen;
    bool saysMissing;
};

class ChosenMicrophone : public ::testing::TestWithParam<MicrophoneCase> {};

TEST_P(ChosenMicrophone, AMissingOneIsToldOncePerTakeThatStartsOnTheDefault) {
    const MicrophoneCase& c = GetParam();
    Fixture f;
    // The name is stored beside the id because the signal has to name a microphone that is no
    // longer connected.
    f.settings.setMicrophone(c.chosen, QStringLiteral("Desk Microphone"));
    QSignalSpy missing(&f.take, &DictationTake::chosenMicrophoneMissing);

    // Two takes show that the message comes once for each take: two signals for the unplugged
    // microphone, none for the others.
    for (int take = 0; take < 2; ++take) {
        ASSERT_EQ(QCoro::waitFor(f.take.start(TakeOrigin::shortcut, {})).kind,
                  TakeStart::Kind::started);
        speakBriefly(f);
        QCoro::waitFor(f.take.finish());
    }

    // Stops the test on a wrong count, so that at(0) below is not read from an empty list.
    ASSERT_EQ(missing.count(), c.saysMissing ? 2 : 0);
    if (c.saysMissing) {
        EXPECT_EQ(missing.at(0).at(0).toString(), QStringLiteral("Desk Microphone"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChosenMicrophone,
    ::testing::Values(MicrophoneCase{"SystemDefault", QString(), false},
                      MicrophoneCase{"Connected", QStringLiteral("usb-mic"), false},
                      MicrophoneCase{"Unplugged", QStringLiteral("desk-mic"), true}),
    [](const ::testing::TestParamInfo<MicrophoneCase>& info) { return info.param.name; });

TEST(DictationTakeTest, AFailedTakeIsKeptForAnotherTryThatGivesItsWords) {
    Fixture f;
    QCoro::waitFor(f.take.start(TakeOrigin::shortcut, {}));
    // Leaves the failure in place, so both the live stream and the decoding of the whole take fail
    // and the outcome carries the audio.
    liveFails(false)(f);
    TakeOutcome failed = QCoro::waitFor(f.take.finish());
    ASSERT_EQ(failed.kind, Kind::recognitionFailed);
    std::vector<std::optional<AppError>> failures;
    // Connected before the take is kept, because the list is compared straight after
    // keepFailedTake without running the event loop.
    QObject::connect(&f.take, &DictationTake::failedTakeKept,
                     [&](const std::optional<AppError>& failure) { failures.push_back(failure); });

    // Moves the sound out of the outcome into the take, which keeps it together with the reason
    // for the failure.
    f.take.keepFailedTake(std::move(*failed.audio), failed.failure);
    EXPECT_TRUE(f.take.hasFailedTake());
    EXPECT_EQ(failures, std::vector<std::optional<AppError>>{
                            AppError(AppError::Kind::decodingFailed, "decoder broke")});

    // The engine has to work again before the retry, which would otherwise fail in the same way.
    f.engine->feedFailure.reset();
    // Hands the sound to the caller and leaves no failed take behind, so the same one cannot be
    // fetched twice.
    std::optional<RecordedAudio> kept = f.take.takeFailedTake();
    ASSERT_TRUE(kept);
    EXPECT_FALSE(f.take.hasFailedTake());
    const TakeOutcome again = QCoro::waitFor(f.take.transcribeAgain(std::move(*kept)));
    EXPECT_EQ(again.kind, Kind::finalized);
    // Just the final result appears, as this test sets no feedResults.
    EXPECT_EQ(again.text, QStringLiteral("Good morning. "));
}

// The take is stored in the history and as the latest transcript, but the entry is not marked as
// copied, since nothing was put on the clipboard.
TEST(DictationTakeTest, QuittingFinishesAndKeepsTheRecordingTakeWithoutDeliveringIt) {
    Fixture f;
    f.engine->feedResults = {{finalHelloWorld}};
    QCoro::waitFor(f.take.start(TakeOrigin::shortcut, {}));
    speakBriefly(f);
    bool settled = false;
    // finishForQuit does not wait for the text, so its end is learned from this signal, connected
    // beforehand so that it cannot be missed.
    QObject::connect(&f.take, &DictationTake::settled, [&] { settled = true; });

    f.take.finishForQuit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled; }, 10000));

    const QList<TranscriptEntry*> entries = f.historyStore->history().entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.front()->text(), QStringLiteral("Hello world.\n\nGood morning. "));
    EXPECT_FALSE(entries.front()->copiedToClipboard());
    // The latest transcript is stored without the space that follows the text in the history
    // entry.
    EXPECT_EQ(f.latest.load(), QStringLiteral("Hello world.\n\nGood morning."));
    EXPECT_FALSE(f.take.isBusy());
}

TEST(DictationTakeTest, PastTheQuitGraceWhatTheTakeHadHeardIsKept) {
    Fixture f;
    f.engine->feedResults = {{finalHelloWorld}};
    std::vector<QString> live;
    QCoro::waitFor(
        f.take.start(TakeOrigin::window, [&](const QString& text) { live.push_back(text); }));
    f.speak(1);
    // The first block must have been turned into live text before the feeds are held, or there
    // would be nothing to keep at the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !live.empty(); }, 10000));
    // The rest of the take is never decoded in time.
    f.engine->holdFeeds();
    f.speak(1);
    QTest::qWait(kSpokenMs);
    f.take.finishForQuit();
    // Waits for the point where the recording has stopped but the take is still busy with its held
    // decoding. Calling keepWhatWasHeard at this point is what the test is about.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.take.recordingOrigin(); }, 10000));
    ASSERT_TRUE(f.take.isBusy());

    f.take.keepWhatWasHeard();

    const QList<TranscriptEntry*> entries = f.historyStore->history().entries();
    ASSERT_EQ(entries.size(), 1);
    // Holds just the live text; " Good morning." would have come with the end of the stream, which
    // was not reached.
    EXPECT_EQ(entries.front()->text(), QStringLiteral("Hello world. "));
    EXPECT_GE(entries.front()->duration(), kSpokenMs / 1000.0);
    EXPECT_EQ(f.latest.load(), QStringLiteral("Hello world."));
    EXPECT_FALSE(f.take.isBusy());
    // The late end of the take keeps nothing twice.
    f.engine->releaseFeeds();
    // There is no signal for something that must not happen, so the released decoding gets 200 ms
    // to come through before the entries are counted again.
    QTest::qWait(200);
    EXPECT_EQ(f.historyStore->history().entries().size(), 1);
}

// keep works on an outcome filled in by hand, so no recording is needed. The engine name becomes
// the entry's source, and the false passed to keep is what copiedToClipboard gives back.
TEST(DictationTakeTest, AKeptTakeGoesIntoTheHistoryAndBecomesTheLatestTranscript) {
    Fixture f;
    TakeOutcome outcome;
    outcome.kind = Kind::finalized;
    outcome.text = QStringLiteral("Good morning. ");
    outcome.engine = QStringLiteral("fake-engine");
    outcome.duration = 1.5;

    TranscriptEntry* entry = f.take.keep(outcome, false);

    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(f.historyStore->history().entries(), QList<TranscriptEntry*>{entry});
    EXPECT_EQ(entry->text(), outcome.text);
    EXPECT_EQ(entry->source(), outcome.engine);
    EXPECT_EQ(entry->duration(), 1.5);
    EXPECT_FALSE(entry->copiedToClipboard());
    EXPECT_FALSE(f.historyStore->history().hasChanges()) << "the record was not saved";
    // The text ends in a space in the outcome and in the entry, but not in the latest transcript.
    EXPECT_EQ(f.latest.load(), QStringLiteral("Good morning."));
}

} // namespace
} // namespace tolvan
