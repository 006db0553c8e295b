/*
 * Runs HotKeyDictationController with settings, history, recorder, transcriber and text injector
 * wired together, and fakes for the sound system, speech engine, desktop and hot-key service. A
 * take begins with a toggle, receives audio blocks from a second thread that the scripted engine
 * turns into results, and ends with another toggle, after which the text is delivered and stored.
 * The controller's signals and the desktop fakes write to one shared log, so the tests can compare
 * whole sequences and not just end states. The work is asynchronous, so a test waits on the event
 * loop for a state before it goes on.
 */
#include "Services/HotKeyDictationController.h"

#include "Core/VoiceActivityTrimmer.h"
#include "Models/HistoryStore.h"
#include "Models/TranscriptEntry.h"
#include "Services/AppSettings.h"
#include "Services/AudioRecorder.h"
#include "Services/DictationTake.h"
#include "Services/GlobalHotKey.h"
#include "Services/InMemoryPreferencesStore.h"
#include "Services/InputSourceCheck.h"
#include "Services/LatestTranscriptStore.h"
#include "Services/SystemTextInjector.h"
#include "Speech/SpeechTranscriber.h"

#include "DeliverNow.h"
#include "FakeAudioEngine.h"
#include "FakeDesktop.h"
#include "FakeSpeechEngine.h"

#include <QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>
#include <thread>

// Stands outside tolvan because GoogleTest finds PrintTo through the argument's own namespace, and
// QString's is the global one. It makes failed comparisons readable.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tolvan {
namespace {

using testing::CallLog;
using testing::constantBlock;
using testing::FakeAlerts;
using testing::FakeAudioEngine;
using testing::FakeAudioSystem;
using testing::FakeClipboard;
using testing::FakeHotKeyService;
using testing::FakeInputSources;
using testing::FakeKeyboard;
using testing::FakePlayback;
using testing::FakeSpeechEngine;
using testing::FakeWorkspace;
using testing::Timeline;
using PasteResult = PlatformKeyboard::PasteResult;

// The left side is taken by value and extended, so shared constants such as kStarted can open a
// chain without being changed.
CallLog operator+(CallLog a, const CallLog& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Media that pauses when asked. The recorder asks on the main thread, so it logs with the rest.
class LoggedPlayback final : public PlatformPlayback {
public:
    explicit LoggedPlayback(CallLog& log)
        : log_(log) {}
    // True says that something was paused, so the recorder has something to resume when the take
    // ends or fails to start.
    bool pauseOtherPlayback() override {
        log_.push_back("pause media");
        return true;
    }
    void resumePausedPlayback() override { log_.push_back("resume media"); }

private:
    CallLog& log_;
};

// The flag tells a final result from a guess. A guess is replaced by what follows it, while final
// text stays and later text is added after it.
const SpeechResult guessHello{QStringLiteral(" hello"), false};
const SpeechResult finalHelloWorld{QStringLiteral(" hello world."), true};
const SpeechResult finalGoodMorning{QStringLiteral(" Good morning."), true};
// What the finalizer makes of " hello world." followed by " Good morning.".
const QString helloGoodMorning = QStringLiteral("Hello world.\n\nGood morning. ");

// Has the form describe gives a problem with neither detail nor failure, so it can be compared
// with log entries directly.
const std::string noSpeech = "problem noSpeech";

// The switch has no default, so a compiler can warn when a kind is added without a name here. The
// return after it serves values outside the enum.
const char* kindName(HotKeyProblem::Kind kind) {
    switch (kind) {
    case HotKeyProblem::Kind::unavailable:
        return "unavailable";
    case HotKeyProblem::Kind::shortcutTaken:
        return "shortcutTaken";
    case HotKeyProblem::Kind::keyNotOnLayout:
        return "keyNotOnLayout";
    case HotKeyProblem::Kind::bindingDeclined:
        return "bindingDeclined";
    case HotKeyProblem::Kind::notBound:
        return "notBound";
    case HotKeyProblem::Kind::windowRecording:
        return "windowRecording";
    case HotKeyProblem::Kind::noSoundServer:
        return "noSoundServer";
    case HotKeyProblem::Kind::noMicrophone:
        return "noMicrophone";
    case HotKeyProblem::Kind::recorderRefused:
        return "recorderRefused";
    case HotKeyProblem::Kind::noSpeech:
        return "noSpeech";
    case HotKeyProblem::Kind::recognitionFailed:
        return "recognitionFailed";
    case HotKeyProblem::Kind::notPasted:
        return "notPasted";
    }
    return "?";
}

// As the log shows it: the kind, then the detail or the failure when there is one.
std::string describe(const std::optional<HotKeyProblem>& problem) {
    // A cleared problem is announced too, and then shows in the log as "problem absent".
    if (!problem) {
        return "absent";
    }
    std::string text = kindName(problem->kind);
    if (!problem->detail.isEmpty()) {
        text += " " + problem->detail.toStdString();
    }
    // The failure's text carries its own kind and reason, so a refused recorder reads
    // "recorderRefused soundSystemRefused: Connection refused".
    if (problem->failure) {
        text += " " + problem->failure->logText();
    }
    return text;
}

// Goes through the PrintTo for Delivery, so the log uses the same words as GoogleTest's messages.
std::string describe(const std::optional<Delivery>& delivery) {
    if (!delivery) {
        return "absent";
    }
    std::ostringstream out;
    PrintTo(*delivery, &out);
    return out.str();
}

// Long enough that a take is speech rather than a double press.
constexpr int kSpokenMs = 350;

// Drives a controller wired to fakes of every service it reaches, and logs each of its
// notifications with the new value, in order, together with the desktop's calls.
class HotKeyDictationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalHotKey::setPlatformService(&hotKeys);
        keyboard.allowed = true;
        // Every stream the engine opens is then told the vocabulary, which counts them.
        settings.setCustomVocabulary({QStringLiteral("Tolvan")});
        // Connected once the settings are in place, so the log starts with what the test itself
        // does.
        logNotifications();
    }

    void TearDown() override {
        // A failed test must not leave a take running.
        engine->releaseFeeds();
        // The controller ignores toggle while this setting is off, so a test that stopped halfway
        // with it off could not end its take below.
        settings.setGlobalHotKeyEnabled(true);
        if (controller.isDictating()) {
            controller.toggle();
            // The rest of the take is asynchronous and uses the fixture's members, so it has to
            // finish before they are destroyed.
            eventually([this] { return isIdle(); });
        }
        GlobalHotKey::setPlatformService(nullptr);
    }

    void logNotifications() {
        using C = HotKeyDictationController;
        // The entry is built when the signal arrives, not when it is connected. It therefore shows
        // what a listener would read at that moment, and a signal sent ahead of its value would
        // log the old one.
        auto note = [this](auto signal, std::function<std::string()> entry) {
            QObject::connect(&controller, signal, [this, entry] { log.push_back(entry()); });
        };
        note(&C::isDictatingChanged,
             [this] { return std::string("isDictating ") + yesNo(controller.isDictating()); });
        note(&C::isFinalizingChanged,
             [this] { return std::string("isFinalizing ") + yesNo(controller.isFinalizing()); });
        note(&C::lastEntryChanged, [this] {
            return "lastEntry " + (controller.lastEntry()
                                       ? controller.lastEntry()->text().toStdString()
                                       : std::string("none"));
        });
        note(&C::deliveryCountChanged,
             [this] { return "deliveryCount " + std::to_string(controller.deliveryCount()); });
        note(&C::lastDeliveryChanged,
             [this] { return "lastDelivery " + describe(controller.lastDelivery()); });
        note(&C::problemChanged, [this] { return "problem " + describe(controller.problem()); });
        note(&C::isHotKeyRegisteredChanged, [this] {
            return std::string("isHotKeyRegistered ") + yesNo(controller.isHotKeyRegistered());
        });
        // Kept out of the log, so the expected sequences don't depend on how many live updates a
        // take happens to give.
        QObject::connect(&controller, &C::liveTranscriptChanged,
                         [this] { live.push_back(controller.liveTranscript()); });
    }

    static const char* yesNo(bool value) { return value ? "true" : "false"; }

    // Turns the event loop until the condition holds and returns at once when it does, so the ten
    // seconds are spent only by a test that fails.
    static bool eventually(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, 10000);
    }

    // Both flags count, because dictating ends before finalizing does. It is also true while a
    // take is still starting, so it can't be used to wait for the end of a take that hasn't begun.
    bool isIdle() const { return !controller.isDictating() && !controller.isFinalizing(); }

    // What the controller did after the recorder stopped and the take went on to finalizing.
    CallLog afterStop() const {
        // Looks for the first match, so a test with several takes clears the log between them. A
        // take that never got this far gives an empty list, which fails the comparison.
        const auto cleared = std::find(log.begin(), log.end(), "isFinalizing true");
        return cleared == log.end() ? CallLog{} : CallLog(cleared + 1, log.end());
    }

    bool logHas(const std::string& entry) const {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    // Blocks reach the tap on a thread of their own, as they do from the sound server.
    void speak(const std::vector<AudioBuffer>& blocks) {
        // The join means that the tap has been given every block when speak returns. The engine
        // may still be behind, so tests that need a feed wait for it separately.
        std::thread server([&] {
            for (const AudioBuffer& block : blocks) {
                audio.deliver(block);
            }
        });
        server.join();
    }

    // Built from the input format of the moment, so the blocks fit even after a test has changed
    // it.
    std::vector<AudioBuffer> loudBlocks(int count) {
        return std::vector<AudioBuffer>(count, constantBlock(audio.input, 0.3f));
    }

    // A failed ASSERT leaves only this helper, and the calling test goes on. It needs an idle
    // controller, since otherwise the toggle would stop a take.
    void startTake() {
        controller.toggle();
        ASSERT_TRUE(eventually([this] { return controller.isDictating(); }));
    }

    // Waits for the whole ending, delivery and record included, so the log and the history can be
    // checked straight after it.
    void finishTake() {
        controller.toggle();
        ASSERT_TRUE(eventually([this] { return isIdle(); }));
    }

    // Block by block, each fed to the engine before the next comes: a busy machine would join
    // blocks that queue up into one feed, and the engine's scripted results are one per feed.
    void speakEachFed(const std::vector<AudioBuffer>& blocks) {
        for (const AudioBuffer& block : blocks) {
            // Read before speaking, because the feed may already be over when speak returns.
            const int fed = engine->feedCount();
            speak({block});
            ASSERT_TRUE(eventually([&] { return engine->feedCount() > fed; }));
        }
    }

    // A take that is spoken into for longer than a double press lasts.
    void spokenTake(const std::vector<AudioBuffer>& blocks) {
        startTake();
        speak(blocks);
        // This wait makes the take's length, not the blocks: they are delivered at once, and
        // without it the take would be dropped as too short.
        QTest::qWait(kSpokenMs);
        finishTake();
    }

    QList<TranscriptEntry*> historyEntries() { return historyStore->history().entries(); }

    // Counts streams by the vocabulary they were told, since the engine keeps no count of its own.
    // With vocabulary correction off, a stream opened for the whole take is told nothing and isn't
    // counted.
    size_t streamsOpened() const { return engine->contexts().size(); }

    // Comes first because the fakes below keep references to it. Members are destroyed in reverse
    // order, so the log outlives everything that writes to it.
    CallLog log;
    std::vector<QString> live;

    // Serves both the settings and the latest transcript, which is why tests read the remembered
    // text from here.
    InMemoryPreferencesStore preferences;
    AppSettings settings{preferences};
    QString historyError;
    // Takes the error string by reference, so that member has to be declared above it.
    std::unique_ptr<HistoryStore> historyStore = HistoryStore::openInMemory(historyError);
    // Keeps what the recorder asked of the sound system, apart from the log. Tests take and empty
    // it to show that a recorder was left alone.
    Timeline timeline;
    FakeAudioSystem audio{timeline};
    // Shared with the transcriber, so a test can change the script or the failures while the same
    // engine is in use.
    std::shared_ptr<FakeSpeechEngine> engine = std::make_shared<FakeSpeechEngine>();
    SpeechTranscriber transcriber{engine};
    FakeClipboard clipboard{log};
    FakeKeyboard keyboard{log};
    FakeWorkspace workspace{log};
    SystemTextInjector injector{clipboard, keyboard, workspace};
    FakeInputSources microphone{log};
    InputSourceCheck inputCheck{microphone};
    FakeAlerts alerts{log};
    FakeHotKeyService hotKeys;
    AudioRecorder recorder{std::make_unique<FakeAudioEngine>(audio),
                           std::make_shared<LoggedPlayback>(log)};
    LatestTranscriptStore latest{preferences};
    // The window and the shortcut share this one object. A take started here with the window as
    // its origin is what makes the controller refuse a press.
    DictationTake take{
        settings, historyStore->history(), {recorder, inputCheck, latest, alerts, transcriber}};
    // Last, so it is destroyed first, while the services it was given still exist.
    HotKeyDictationController controller{settings, take, {injector, alerts}};
};

// The order matters: the microphone is checked before other media is paused, and dictating is
// announced only after the badge is up.
const CallLog kStarted{"may record", "pause media", "badge ●", "isDictating true"};
// Media resumes and the badge goes as soon as recording ends, before the text is ready. Whatever
// comes of the text is logged after these entries.
const CallLog kStopped{"resume media", "no badge", "isDictating false", "isFinalizing true"};

// One way a delivery can end. The two keyboard values are set on the fake, and the other fields
// are what they must lead to.
struct DeliveryCase {
    const char* name;
    bool maySendKeystrokes;
    PasteResult pasteResult;
    CallLog desktopCalls;
    Delivery lastDelivery;
    std::optional<HotKeyProblem> problem;
};

void PrintTo(const DeliveryCase& c, std::ostream* out) {
    *out << c.name;
}

// Defined above the cases that copy it. Globals of one file are initialised from top to bottom, so
// below them it would still be empty when copied.
const std::string clipboardHello = "clipboard " + helloGoodMorning.toStdString();

// In every case the clipboard is written first, so the text is there even when pasting fails.
// Without permission the chord is never tried; with noEventSource it is tried and found not to
// work.
const DeliveryCase deliveryCases[] = {
    {"pasted",
     true,
     PasteResult::posted,
     {clipboardHello, "may send keystrokes", "paste chord"},
     Delivery::pasted(),
     std::nullopt},
    {"keystrokesNotAllowed",
     false,
     PasteResult::posted,
     {clipboardHello, "may send keystrokes"},
     Delivery::copiedOnly(Delivery::Reason::keystrokesNotAllowed),
     HotKeyProblem{HotKeyProblem::Kind::notPasted, {}}},
    {"noEventSource",
     true,
     PasteResult::noEventSource,
     {clipboardHello, "may send keystrokes", "paste chord"},
     Delivery::copiedOnly(Delivery::Reason::noEventSource),
     HotKeyProblem{HotKeyProblem::Kind::notPasted, {}}},
};

class LiveTake : public HotKeyDictationControllerTest,
                 public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(LiveTake, RecordsWithLiveTextThenDeliversStoresAndRemembersTheCleanText) {
    const DeliveryCase& c = GetParam();
    keyboard.allowed = c.maySendKeystrokes;
    keyboard.pasteResult = c.pasteResult;
    // One entry is used up per feed: the first gives the guess, the second its final form, and
    // feeds three and four find the script empty. The last sentence comes only when the stream is
    // finalized.
    engine->feedResults = {{guessHello}, {finalHelloWorld}};
    engine->finalResults = {finalGoodMorning};
    // This and the clock start before the take, so they enclose the record's time and length from
    // outside.
    const QDateTime before = QDateTime::currentDateTime();
    QElapsedTimer clock;
    clock.start();

    startTake();
    speakEachFed(loudBlocks(4));
    QTest::qWait(kSpokenMs);
    finishTake();

    // The desktop calls come before any announcement of the result, and the end of finalizing
    // comes last, so a listener that waits for it finds everything else in place.
    CallLog expected =
        kStarted + kStopped + c.desktopCalls + CallLog{"lastDelivery " + describe(c.lastDelivery)};
    if (c.problem) {
        expected.push_back("problem " + describe(c.problem));
    }
    expected = expected + CallLog{"lastEntry " + helloGoodMorning.toStdString(), "deliveryCount 1",
                                  "isFinalizing false"};
    EXPECT_EQ(log, expected);
    // The final result replaces the guess, the finalized sentence is added, and an empty text
    // clears the display. The leading spaces are the engine's own; only the delivered text is
    // tidied.
    EXPECT_EQ(live,
              (std::vector<QString>{QStringLiteral(" hello"), QStringLiteral(" hello world."),
                                    QStringLiteral(" hello world. Good morning."), QString()}));
    EXPECT_EQ(controller.lastDelivery(), c.lastDelivery);
    EXPECT_EQ(controller.problem(), c.problem);
    EXPECT_EQ(controller.deliveryCount(), 1);

    const QList<TranscriptEntry*> entries = historyEntries();
    ASSERT_EQ(entries.size(), 1u);
    const TranscriptEntry* entry = entries.front();
    EXPECT_EQ(controller.lastEntry(), entry);
    EXPECT_EQ(entry->text(), helloGoodMorning);
    EXPECT_GE(entry->createdAt(), before);
    EXPECT_LE(entry->createdAt(), QDateTime::currentDateTime());
    // The recorder's own clock: from the started recorder to its stop.
    EXPECT_GE(entry->duration(), kSpokenMs / 1000.0);
    EXPECT_LE(entry->duration(), static_cast<double>(clock.elapsed()) / 1000.0);
    EXPECT_EQ(entry->source(), QStringLiteral("fake-engine"));
    // True in all three cases, since the copy is made before the question of keystrokes comes up.
    EXPECT_TRUE(entry->copiedToClipboard());
    EXPECT_FALSE(entry->favorite());
    EXPECT_FALSE(historyStore->history().hasChanges()) << "the record was not saved";
    EXPECT_EQ(preferences.string(QStringLiteral("latestTranscriptText")), helloGoodMorning);
    // A second stream would mean that the live text was thrown away and the recording was run
    // through the engine once more.
    EXPECT_EQ(streamsOpened(), 1u) << "the whole take was transcribed again";
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must not repeat.
INSTANTIATE_TEST_SUITE_P(Deliveries, LiveTake, ::testing::ValuesIn(deliveryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HotKeyDictationControllerTest, EachDeliveryCountsOnceAndBecomesTheLastEntry) {
    engine->finalResults = {finalGoodMorning};
    spokenTake(loudBlocks(2));
    TranscriptEntry* first = controller.lastEntry();
    ASSERT_NE(first, nullptr);
    // With no feed results scripted, the whole text comes from finalizing, so a new sentence here
    // is enough to tell the two takes apart.
    engine->finalResults = {{QStringLiteral(" See you."), true}};
    log.clear();

    spokenTake(loudBlocks(2));

    // The delivery text is the same as the first time: not announced again.
    EXPECT_EQ(log, kStarted + kStopped +
                       CallLog({"clipboard See you. ", "may send keystrokes", "paste chord",
                                "lastEntry See you. ", "deliveryCount 2", "isFinalizing false"}));
    EXPECT_EQ(historyEntries().size(), 2u);
    // The second take must make a record of its own and not rewrite the first.
    EXPECT_NE(controller.lastEntry(), first);
    EXPECT_EQ(controller.lastEntry()->text(), QStringLiteral("See you. "));
    EXPECT_EQ(preferences.string(QStringLiteral("latestTranscriptText")),
              QStringLiteral("See you. "));
}

TEST_F(HotKeyDictationControllerTest, LastEntryBecomesNothingOnceDeletedFromTheHistory) {
    engine->finalResults = {finalGoodMorning};
    spokenTake(loudBlocks(2));
    ASSERT_NE(controller.lastEntry(), nullptr);
    log.clear();

    historyStore->history().deleteEntry(controller.lastEntry());
    // Carries out pending deleteLater calls now. The test doesn't turn the event loop after
    // deleting, so an entry that is waiting for deletion would otherwise still exist at the
    // checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(controller.lastEntry(), nullptr);
    EXPECT_EQ(log, CallLog{"lastEntry none"});
    // The number counts deliveries made, not entries kept, so deleting one doesn't lower it.
    EXPECT_EQ(controller.deliveryCount(), 1);
}

// Without a live session the text comes from the whole recording, trimmed when the setting says
// so; the record keeps the recorded length either way.
TEST_F(HotKeyDictationControllerTest, WithoutALiveSessionTheWholeTakeIsTranscribedAtStop) {
    // The untrimmed take has to come first, because its samples are the reference for the trimmed
    // one. The second switch is set the other way round, so two takes cover both values of each.
    const struct {
        bool trimSilence;
        bool correctWithVocabulary;
    } cases[] = {{false, true}, {true, false}};
    // Silence around a short burst of sound: there is something to trim.
    std::vector<AudioBuffer> blocks(8, constantBlock(audio.input, 0.0f));
    // With the silence on both sides this makes 8 + 3 + 8 = 19 blocks, the 19 in the length check
    // below.
    blocks.insert(blocks.end(), 3, constantBlock(audio.input, 0.4f));
    blocks.insert(blocks.end(), 8, constantBlock(audio.input, 0.0f));
    engine->finalResults = {{QStringLiteral(" From the recording."), true}};

    std::vector<float> recorded;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trimSilence ? "trimmed" : "untrimmed");
        settings.setTrimSilence(c.trimSilence);
        settings.setCorrectWithVocabulary(c.correctWithVocabulary);
        // The engine's records only grow over the test, so the sizes before the take mark where
        // its own part begins.
        const size_t receivedBefore = engine->received().size();
        const size_t streamsBefore = streamsOpened();
        // Refused only during the start, so the take has no live session. It is allowed again
        // before the stop, because the whole recording needs a stream as well.
        engine->canOpenStream = false;
        startTake();
        engine->canOpenStream = true;
        speak(blocks);
        QTest::qWait(kSpokenMs);
        finishTake();

        const std::vector<float> all = engine->received();
        const std::vector<float> received(all.begin() + static_cast<ptrdiff_t>(receivedBefore),
                                          all.end());
        if (!c.trimSilence) {
            recorded = received;
            // In whole numbers 19 * 2048 / 3 is 12970, and 64 samples of slack leave 12906. The
            // division by three is the step from 48000 Hz down to the engine's 16000 Hz.
            ASSERT_GT(recorded.size(), 19u * 2048 / 3 - 64) << "not the whole recording";
        } else {
            // Both takes convert the same blocks, so they recorded the same samples.
            const std::vector<float> trimmed = VoiceActivityTrimmer{}.trim(recorded, 16000).samples;
            // Without this the next check would prove nothing: had the trimmer found nothing to
            // cut, an untrimmed take would match as well.
            ASSERT_LT(trimmed.size(), recorded.size());
            EXPECT_EQ(received, trimmed);
        }
        EXPECT_EQ(streamsOpened() - streamsBefore, c.correctWithVocabulary ? 1u : 0u)
            << "the vocabulary went to the engine only when correcting with it";
        // Text made from the whole recording goes straight to delivery and must not pass through
        // the live display.
        EXPECT_TRUE(live.empty());
        ASSERT_NE(controller.lastEntry(), nullptr);
        EXPECT_EQ(controller.lastEntry()->text(), QStringLiteral("From the recording. "));
        EXPECT_GE(controller.lastEntry()->duration(), kSpokenMs / 1000.0);
    }
    EXPECT_EQ(controller.deliveryCount(), 2);
}

// What the live session's end leads to: its text, the whole take's text, the engine's reason
// with the take kept for another try, or no speech at all.
TEST_F(HotKeyDictationControllerTest, ShowsWhatBecameOfTheTake) {
    // Each case sets how the live feed and the later pass over the whole recording fare, and then
    // says what the user gets. An empty delivered value means that the failure entry is expected
    // instead.
    const struct {
        const char* name;
        bool liveFails;
        bool wholeTakeFails;
        std::vector<SpeechResult> finalResults;
        std::optional<QString> delivered;
        std::string failure;
        bool keptForRetry;
    } cases[] = {
        {"live fails, whole take serves",
         true,
         false,
         {finalGoodMorning},
         QStringLiteral("Good morning. "),
         {},
         false},
        {"both fail",
         true,
         true,
         {finalGoodMorning},
         std::nullopt,
         "problem recognitionFailed decodingFailed: decoder broke",
         true},
        // Empty text is what the session heard, not a failure.
        {"live hears nothing", false, false, {}, std::nullopt, noSpeech, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        engine->finalResults = c.finalResults;
        if (c.liveFails) {
            engine->feedFailure = "decoder broke";
        }
        const qint64 countBefore = controller.deliveryCount();
        startTake();
        speak(loudBlocks(2));
        if (c.liveFails) {
            // Waits for started feeds because one that throws never counts as finished. A feed
            // holds the engine's lock from that count to its throw, so in the first case the live
            // failure has already been raised when this returns.
            ASSERT_TRUE(engine->waitForFeeds(1, false));
            if (!c.wholeTakeFails) {
                // The engine works again from here, so the pass over the whole recording at the
                // stop can still give the text.
                engine->feedFailure.reset();
            }
        }
        QTest::qWait(kSpokenMs);
        finishTake();
        // Also needed when both attempts fail: the kept recording is transcribed again further
        // down and must then meet a working engine.
        engine->feedFailure.reset();

        if (c.delivered) {
            ASSERT_NE(controller.lastEntry(), nullptr);
            EXPECT_EQ(controller.lastEntry()->text(), *c.delivered);
            EXPECT_EQ(controller.deliveryCount(), countBefore + 1);
            EXPECT_FALSE(logHas("alert"));
        } else {
            // Only the part after the stop is compared, because a start that follows a failed case
            // also logs that the old problem is gone.
            EXPECT_EQ(afterStop(), (CallLog{c.failure, "alert", "isFinalizing false"}));
            EXPECT_EQ(controller.deliveryCount(), countBefore);
        }
        // Only a failed recognition keeps the recording. A take in which nothing was heard has
        // nothing to gain from another try.
        EXPECT_EQ(take.hasFailedTake(), c.keptForRetry);
        // Another try gives the words the failed one could not.
        if (std::optional<RecordedAudio> kept = take.takeFailedTake()) {
            // The recording is moved out of the take, so it is no longer kept there. Waiting turns
            // the event loop until the coroutine has its result.
            const TakeOutcome again = QCoro::waitFor(take.transcribeAgain(std::move(*kept)));
            EXPECT_EQ(again.text, QStringLiteral("Good morning. "));
        }
    }
    // Only the first case delivered. Transcribing again hands back text but adds no record, so the
    // count stays at 1 after three takes.
    EXPECT_EQ(historyEntries().size(), 1u);
}

TEST_F(HotKeyDictationControllerTest, NoSpeechKeepsThePreviousDelivery) {
    engine->finalResults = {finalGoodMorning};
    spokenTake(loudBlocks(2));
    TranscriptEntry* previous = controller.lastEntry();
    // The engine does return a final result here, but cleaning removes the filler word and the
    // spaces. What is left is empty and counts as no speech.
    engine->finalResults = {{QStringLiteral("  um "), true}};
    log.clear();

    spokenTake(loudBlocks(2));

    EXPECT_EQ(log, kStarted + kStopped + CallLog({noSpeech, "alert", "isFinalizing false"}));
    EXPECT_EQ(controller.lastEntry(), previous);
    EXPECT_EQ(controller.lastDelivery(), Delivery::pasted());
    EXPECT_EQ(controller.deliveryCount(), 1);
    EXPECT_EQ(preferences.string(QStringLiteral("latestTranscriptText")),
              QStringLiteral("Good morning. "));
}

TEST_F(HotKeyDictationControllerTest, ATakeOfAQuarterSecondOrLessLeavesNoTrace) {
    engine->finalResults = {finalGoodMorning};
    startTake();
    // Follows the start without a wait, which keeps the take under the limit. The scripted
    // sentence must then appear nowhere, and there is no alert either, since a slip of the key
    // isn't a problem.
    finishTake();

    EXPECT_EQ(log, kStarted + kStopped + CallLog{"isFinalizing false"});
    EXPECT_TRUE(historyEntries().empty());
    EXPECT_EQ(controller.deliveryCount(), 0);
    EXPECT_EQ(controller.problem(), std::nullopt);
    EXPECT_EQ(controller.liveTranscript(), QString());
    // Nothing at all, as opposed to an empty text: the key was never written.
    EXPECT_EQ(preferences.string(QStringLiteral("latestTranscriptText")), std::nullopt);
}

TEST_F(HotKeyDictationControllerTest, APressWhileTheWindowRecordsOnlyAlerts) {
    // Started on the shared take directly, past the controller, so the controller finds it owned
    // by the window.
    ASSERT_EQ(QCoro::waitFor(take.start(TakeOrigin::window, {})).kind, TakeStart::Kind::started);
    log.clear();
    // Both records now forget the window's own start, so whatever turns up afterwards was caused
    // by the press.
    timeline.take();

    controller.toggle();
    // A fixed wait, because a press that must change nothing gives no state to wait for.
    QTest::qWait(50);

    EXPECT_EQ(log, (CallLog{"problem windowRecording", "alert"}));
    EXPECT_TRUE(timeline.take().empty()) << "the window's take was disturbed";
    EXPECT_EQ(take.recordingOrigin(), TakeOrigin::window);
    // TearDown ends only a take the controller is dictating, so the window's has to be ended here.
    QCoro::waitFor(take.finish());
}

TEST_F(HotKeyDictationControllerTest, AnUnreachableSoundServerEndsTheStartWithItsMessage) {
    microphone.answer = MicrophoneCheck::noSoundServer;

    controller.toggle();
    // The alert is the last thing expected, so by then the problem is in the log too. The short
    // wait after it would bring out a start that went on regardless.
    ASSERT_TRUE(eventually([this] { return logHas("alert"); }));
    QTest::qWait(50);

    EXPECT_EQ(log, (CallLog{"may record", "problem noSoundServer", "alert"}));
    EXPECT_TRUE(timeline.take().empty()) << "the recorder was started";
    // A failed check must end the start before an engine stream is opened for it.
    EXPECT_EQ(streamsOpened(), 0u);
    EXPECT_FALSE(controller.isDictating());
}

TEST_F(HotKeyDictationControllerTest, ARecorderThatFailsToStartLeavesTheControllerIdle) {
    // A device with zero channels counts as no input and fails before the sound system can object.
    // The second case has a usable format, but the system refuses to start.
    const struct {
        const char* name;
        AudioFormat input;
        std::optional<QString> engineError;
        std::string message;
    } cases[] = {
        {"no input", {48000.0, 0}, std::nullopt, "recorderRefused missingInput"},
        {"sound server refuses",
         {48000.0, 1},
         QStringLiteral("Connection refused"),
         "recorderRefused soundSystemRefused: Connection refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        audio.input = c.input;
        audio.startError = c.engineError;
        log.clear();

        controller.toggle();
        ASSERT_TRUE(eventually([this] { return logHas("alert"); }));

        // Media is paused before the recorder starts, so a failed start has to resume it. No badge
        // and no dictating entry may appear, since the take never began.
        EXPECT_EQ(log, (CallLog{"may record", "pause media", "resume media", "problem " + c.message,
                                "alert"}));
        EXPECT_FALSE(controller.isDictating());
        // An owner left behind would make every later press look like one during somebody else's
        // take.
        EXPECT_EQ(take.owner(), std::nullopt);

        // The next press starts afresh, with a session of its own.
        audio.input = {48000.0, 1};
        audio.startError.reset();
        log.clear();
        const size_t streamsBefore = streamsOpened();
        startTake();
        // The old problem is cleared before the microphone is asked again, so a new attempt
        // doesn't show the last one's message.
        EXPECT_EQ(log, CallLog{"problem absent"} + kStarted);
        EXPECT_EQ(streamsOpened() - streamsBefore, 1u);
        finishTake();
    }
}

// Two quick presses: the second, while the take is still starting, stops it once it has started,
// and a third is dropped with its reason.
TEST_F(HotKeyDictationControllerTest, AStopWhileStartingStopsTheTakeOnceItHasStarted) {
    // Holds back the answer to the microphone check, which keeps the take between the question and
    // the start of the recorder for as long as the test needs.
    microphone.isHolding = true;
    controller.toggle();
    ASSERT_TRUE(eventually([this] { return logHas("may record"); }));

    // No refusal means that the request was accepted: it is remembered as a stop. The next one
    // finds a stop already waiting and is turned away with a reason.
    EXPECT_EQ(controller.requestToggle(), std::nullopt);
    EXPECT_EQ(controller.requestToggle(), ToggleRefusal::stillStarting);
    microphone.isHolding = false;
    // Waits for the log entry and not for idle, because idle is already true while the take is
    // still starting.
    ASSERT_TRUE(eventually([this] { return logHas("isFinalizing false"); }));
    QTest::qWait(100);

    // The take still runs through its full start and stop, so media and badge are put back, but it
    // is too short to leave any text.
    EXPECT_EQ(log, kStarted + kStopped + CallLog{"isFinalizing false"});
    EXPECT_FALSE(recorder.isRecording()) << "the microphone is still recording";
    EXPECT_EQ(take.owner(), std::nullopt);
    EXPECT_TRUE(isIdle());
}

// The tray, the command line and the bus ask explicitly: the switch governs only the key grab.
TEST_F(HotKeyDictationControllerTest, ExplicitRequestsWorkWithTheShortcutSwitchedOff) {
    settings.setGlobalHotKeyEnabled(false);
    engine->finalResults = {finalGoodMorning};

    // Unlike toggle, requestToggle doesn't look at the setting, and it returns a reason when it
    // drops the request.
    EXPECT_EQ(controller.requestToggle(), std::nullopt);
    ASSERT_TRUE(eventually([this] { return controller.isDictating(); }));
    speak(loudBlocks(2));
    QTest::qWait(kSpokenMs);
    EXPECT_EQ(controller.requestToggle(), std::nullopt);
    ASSERT_TRUE(eventually([this] { return isIdle(); }));

    EXPECT_EQ(controller.deliveryCount(), 1);
}

TEST_F(HotKeyDictationControllerTest, ADroppedRequestSaysWhy) {
    engine->finalResults = {finalGoodMorning};
    // A feed that can't return keeps the take in finalizing, since the stop has to wait for the
    // audio already handed over.
    engine->holdFeeds();
    startTake();
    speak(loudBlocks(2));
    QTest::qWait(kSpokenMs);
    controller.toggle();
    ASSERT_TRUE(eventually([this] { return controller.isFinalizing(); }));
    EXPECT_EQ(controller.requestToggle(), ToggleRefusal::stillFinishing);
    engine->releaseFeeds();
    ASSERT_TRUE(eventually([this] { return isIdle(); }));

    // The same request now gets another reason, because the controller is idle and the take
    // belongs to the window.
    ASSERT_EQ(QCoro::waitFor(take.start(TakeOrigin::window, {})).kind, TakeStart::Kind::started);
    EXPECT_EQ(controller.requestToggle(), ToggleRefusal::windowRecording);
    QCoro::waitFor(take.finish());
}

TEST_F(HotKeyDictationControllerTest, PressesWhileStoppingAreDropped) {
    engine->finalResults = {finalGoodMorning};
    engine->holdFeeds();
    startTake();
    speak(loudBlocks(2));
    QTest::qWait(kSpokenMs);
    controller.toggle();
    ASSERT_TRUE(eventually([this] { return controller.isFinalizing(); }));

    // Had either press been queued instead of dropped, it would start a take once this one ended,
    // and the microphone would be asked a second time.
    controller.toggle();
    controller.toggle();
    engine->releaseFeeds();
    ASSERT_TRUE(eventually([this] { return isIdle(); }));
    // Time for a press that was wrongly kept to show itself before the checks.
    QTest::qWait(100);

    EXPECT_FALSE(controller.isDictating()) << "a dropped press came back";
    EXPECT_EQ(std::count(log.begin(), log.end(), "may record"), 1);
    EXPECT_EQ(controller.deliveryCount(), 1);
    EXPECT_EQ(historyEntries().size(), 1u);
}

// A press of the registered shortcut reaches the controller, unless the setting is off.
TEST_F(HotKeyDictationControllerTest, PressesOfTheShortcutAreIgnoredWhileTheSettingIsOff) {
    controller.registerHotKey();
    ASSERT_EQ(hotKeys.grabs.size(), 1u);
    // The fake reports presses by identifier, and the only grab's key in the map is that
    // identifier.
    const uint32_t shortcut = hotKeys.grabs.begin()->first;
    // Goes from idle to dictating, so the test covers both a press that would start a take and one
    // that would stop it.
    for (const bool dictating : {false, true}) {
        SCOPED_TRACE(dictating ? "dictating" : "idle");
        if (dictating) {
            hotKeys.press(shortcut);
            ASSERT_TRUE(eventually([this] { return controller.isDictating(); }));
        }
        settings.setGlobalHotKeyEnabled(false);
        log.clear();

        hotKeys.press(shortcut);
        controller.toggle();
        QTest::qWait(100);

        // The log is checked along with the state: two presses that were both obeyed could cancel
        // each other out and leave the state as it was.
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(controller.isDictating(), dictating);
        settings.setGlobalHotKeyEnabled(true);
    }
    // The second pass left its take running with the setting on again. This press ends it and
    // shows that the grab survived being ignored.
    hotKeys.press(shortcut);
    ASSERT_TRUE(eventually([this] { return isIdle(); }));
}

TEST_F(HotKeyDictationControllerTest, RegisteringTwiceGrabsOnce) {
    controller.registerHotKey();
    controller.registerHotKey();

    EXPECT_EQ(log, CallLog{"isHotKeyRegistered true"});
    // Counts attempts and not grabs, so a second attempt would be noticed even if it replaced the
    // first.
    EXPECT_EQ(hotKeys.registerCount, 1);
    ASSERT_EQ(hotKeys.grabs.size(), 1u);
    // This is the default shortcut, which messages show as Ctrl+Alt+Space: key 49 with the masks
    // 4096 and 2048 joined.
    EXPECT_EQ(hotKeys.grabs.begin()->second, std::make_pair(49u, 4096u | 2048u));
}

TEST_F(HotKeyDictationControllerTest, ARefusedShortcutIsNamedAndTriedAgainOnTheNextCall) {
    const struct {
        DictationShortcut shortcut;
        HotKeyRegistration refusal;
        std::string message;
    } cases[] = {
        {DictationShortcut::defaultShortcut(), HotKeyRegistration::heldElsewhere,
         "shortcutTaken Ctrl+Alt+Space"},
        {{2, 4096 | 256, QStringLiteral("Meta+Ctrl+D")},
         HotKeyRegistration::heldElsewhere,
         "shortcutTaken Meta+Ctrl+D"},
        {{50, 4096, QStringLiteral("Ctrl+`")},
         HotKeyRegistration::keyNotOnLayout,
         "keyNotOnLayout Ctrl+`"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        settings.setDictationShortcut(c.shortcut);
        hotKeys.taken = {{c.shortcut.keyCode, c.shortcut.carbonModifiers}};
        // What the fake answers for a taken pair. The controller must turn the two answers into
        // different problems, though it names the shortcut in both.
        hotKeys.refusal = c.refusal;
        log.clear();

        controller.registerHotKey();
        EXPECT_EQ(log, CallLog{"problem " + c.message});
        EXPECT_FALSE(controller.isHotKeyRegistered());
        EXPECT_TRUE(hotKeys.grabs.empty());

        // Unregistering leaves the message.
        controller.unregisterHotKey();
        EXPECT_EQ(log, CallLog{"problem " + c.message});

        // The combination is free now, so the same call that failed before must succeed. That
        // shows the refusal left nothing behind to block it.
        hotKeys.taken.clear();
        controller.registerHotKey();
        EXPECT_EQ(log,
                  (CallLog{"problem " + c.message, "isHotKeyRegistered true", "problem absent"}));
        ASSERT_EQ(hotKeys.grabs.size(), 1u);
        EXPECT_EQ(hotKeys.grabs.begin()->second,
                  std::make_pair(c.shortcut.keyCode, c.shortcut.carbonModifiers));
        // Given back so that the next case really asks the desktop: while a shortcut is
        // registered, another call does nothing.
        controller.unregisterHotKey();
    }
}

// The portal answers after the registration returned: a binding it then fails is named, the
// shortcut given back and no longer counted as registered, and the next call tries again.
TEST_F(HotKeyDictationControllerTest, AShortcutTheDesktopFailsToBindLaterIsNamedAndTriedAgain) {
    const struct {
        HotKeyBindingFailure failure;
        std::string message;
    } cases[] = {
        {HotKeyBindingFailure::declined, "problem bindingDeclined Ctrl+Alt+Space"},
        {HotKeyBindingFailure::notBound, "problem notBound Ctrl+Alt+Space"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        controller.registerHotKey();
        // The registration counts as good at first, because the service accepted it. Only the
        // report below takes that back.
        ASSERT_TRUE(controller.isHotKeyRegistered());
        ASSERT_EQ(hotKeys.grabs.size(), 1u);
        log.clear();

        hotKeys.failBinding(hotKeys.grabs.begin()->first, c.failure);
        // The failure is posted, so the change comes on a later turn of the event loop.
        ASSERT_TRUE(eventually([this] { return !controller.isHotKeyRegistered(); }));

        // The reason is announced before the state, so a listener that reacts to the lost shortcut
        // can already read why.
        EXPECT_EQ(log, (CallLog{c.message, "isHotKeyRegistered false"}));
        EXPECT_TRUE(hotKeys.grabs.empty()) << "the failed registration was not given back";

        controller.registerHotKey();
        EXPECT_TRUE(controller.isHotKeyRegistered());
        EXPECT_EQ(hotKeys.grabs.size(), 1u);
        controller.unregisterHotKey();
    }
}

TEST_F(HotKeyDictationControllerTest, ASessionWithoutGlobalShortcutsSaysSoAndGrabsNothing) {
    GlobalHotKey::setPlatformService(nullptr);
    controller.registerHotKey();
    // With no service there is no combination to blame, so the problem carries no shortcut name,
    // unlike a refused one.
    EXPECT_EQ(log, CallLog{"problem unavailable"});
    EXPECT_FALSE(controller.isHotKeyRegistered());

    GlobalHotKey::setPlatformService(&hotKeys);
    // The earlier attempt isn't remembered as final: once a service exists, the next call
    // registers as usual.
    controller.registerHotKey();
    EXPECT_TRUE(controller.isHotKeyRegistered());
    EXPECT_EQ(hotKeys.grabs.size(), 1u);
}

TEST_F(HotKeyDictationControllerTest, ANewShortcutIsGrabbedOnlyAfterUnregistering) {
    controller.registerHotKey();
    settings.setDictationShortcut({2, 4096, QStringLiteral("Ctrl+D")});

    // Does nothing, because a shortcut is already registered, even though the setting now names
    // another. The old grab stays until it is given back.
    controller.registerHotKey();
    ASSERT_EQ(hotKeys.grabs.size(), 1u);
    EXPECT_EQ(hotKeys.grabs.begin()->second, std::make_pair(49u, 4096u | 2048u));

    controller.unregisterHotKey();
    EXPECT_TRUE(hotKeys.grabs.empty());
    controller.registerHotKey();

    ASSERT_EQ(hotKeys.grabs.size(), 1u);
    EXPECT_EQ(hotKeys.grabs.begin()->second, std::make_pair(2u, 4096u));
    EXPECT_EQ(log, (CallLog{"isHotKeyRegistered true", "isHotKeyRegistered false",
                            "isHotKeyRegistered true"}));
}

// The shortcut's key as the desktop reports it, press by press and release by release: each
// step is a key event with how long to speak before it, and what the take is after the step.
TEST_F(HotKeyDictationControllerTest, HoldToTalkFollowsTheKeyAndIgnoresRepeats) {
    // The tray's request stands for every start that is not the key.
    enum class Key { press, release, trayRequest };
    // The wait and the speech come before the key event, so they describe what happened while the
    // take was in its previous state.
    struct Step {
        Key key;
        int spokenMsBefore;
        bool isDictatingAfter;
    };
    // Holds the number of deliveries this case adds, not the running total.
    struct Case {
        const char* name;
        bool holdToTalk;
        std::vector<Step> steps;
        qint64 deliveries;
    };
    const Case cases[] = {
        {"held while speaking", true, {{Key::press, 0, true}, {Key::release, kSpokenMs, false}}, 1},
        // With detectable auto-repeat a held key repeats presses without releases.
        {"repeats of the held key",
         true,
         {{Key::press, 0, true},
          {Key::press, 50, true},
          {Key::press, 50, true},
          {Key::release, kSpokenMs, false}},
         1},
        {"a hold under a quarter second",
         true,
         {{Key::press, 0, true}, {Key::release, 0, false}},
         0},
        // A take the tray started: the shortcut's press stops it, its release has nothing left.
        {"a press during a take the key did not start",
         true,
         {{Key::trayRequest, 0, true}, {Key::press, kSpokenMs, false}, {Key::release, 0, false}},
         1},
        {"press to start, press again to stop",
         false,
         {{Key::press, 0, true},
          {Key::release, kSpokenMs, true},
          {Key::press, 0, false},
          {Key::release, 0, false}},
         1},
    };
    // Registered once for all cases. Switching hold to talk afterwards must take effect without a
    // new registration.
    controller.registerHotKey();
    ASSERT_EQ(hotKeys.grabs.size(), 1u);
    const uint32_t shortcut = hotKeys.grabs.begin()->first;
    qint64 deliveries = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.setHoldToTalk(c.holdToTalk);
        engine->finalResults = {finalGoodMorning};
        for (const Step& step : c.steps) {
            // Zero leaves out both the sound and the wait, so a press followed at once by its
            // release makes a take that is too short to deliver.
            if (step.spokenMsBefore > 0) {
                speak(loudBlocks(2));
                QTest::qWait(step.spokenMsBefore);
            }
            switch (step.key) {
            case Key::press:
                hotKeys.press(shortcut);
                break;
            case Key::release:
                hotKeys.release(shortcut);
                break;
            case Key::trayRequest:
                controller.requestToggle();
                break;
            }
            // When a step should change nothing, as with a repeated press, this is true straight
            // away. A wrong reaction then shows in a later step or in the number of deliveries.
            ASSERT_TRUE(eventually(
                [&] { return step.isDictatingAfter ? controller.isDictating() : isIdle(); }));
        }
        // The key is up and nothing came back late.
        QTest::qWait(100);
        EXPECT_TRUE(isIdle());
        // The controller's count runs on across the cases, so it is compared with the sum so far:
        // 1, 2, 2, 3 and 4.
        deliveries += c.deliveries;
        EXPECT_EQ(controller.deliveryCount(), deliveries);
    }
}

} // namespace
} // namespace tolvan
