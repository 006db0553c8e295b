// The hot-key take as a person makes it with the built app: a private desktop per test, the
// shortcut pressed on the keyboard, a sentence spoken into the microphone, the text landing in
// another app's field, on the clipboard and in Tolvan's files.
#include "Speech/SpeechEngineChoice.h"

#include "DesktopSession.h"
#include "SoundFixtures.h"
#include "SpeechTestSupport.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// QString is in the global namespace, and GoogleTest finds PrintTo by looking in the namespace of
// the argument's type, so this overload must stay outside the unnamed namespace below. Without it
// a failed comparison would list the characters one by one instead of showing quoted text.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using tolvan::testing::DesktopSession;
using tolvan::testing::eventually;
using tolvan::testing::PropertyAnnouncements;
using tolvan::testing::readMono16k;
using tolvan::testing::wordErrorRate;

// These names are used both to read a property's current value and to look up the values announced
// for it, so both kinds of check depend on the same spelling.
const QString kIsDictating = QStringLiteral("IsDictating");
const QString kIsFinalizing = QStringLiteral("IsFinalizing");
const QString kDeliveryCount = QStringLiteral("DeliveryCount");
const QString kLastDelivery = QStringLiteral("LastDelivery");
const QString kErrorMessage = QStringLiteral("ErrorMessage");
// Serves both as the text to be spoken and as the reference the recognised text is scored against.
// It has 11 words, so kMostWordErrors lets two wrong words through (2/11 is about 0.18) and
// rejects three (about 0.27).
const QString kSentence =
    QStringLiteral("Please send the quarterly report to the finance team before Friday.");
const QString kAlert = QStringLiteral("dialog-warning");
// Recognition is good, not perfect, for this voice.
constexpr double kMostWordErrors = 0.25;
// The sound server hands the recording over in blocks of 2048 frames at 48 kHz; the last one may
// still be on its way when the take stops.
constexpr double kCaptureBlock = 2048.0 / 48000.0;

// Streamed into assertions. GoogleTest evaluates the streamed part only on failure, so the log is
// fetched at the moment of the failure and not on passing runs.
std::string logOf(const DesktopSession& desktop) {
    return "tolvan said:\n" + desktop.tolvanLog().toStdString();
}

// Reads the property afresh on each call, which is what lets the polling lambdas see it change.
bool isDictating(const DesktopSession& desktop) {
    return desktop.property(kIsDictating).toBool();
}

qint64 deliveries(const DesktopSession& desktop) {
    return desktop.property(kDeliveryCount).toLongLong();
}

// An absent icon gives an empty string, so a poll can run before the icon exists without
// dereferencing an empty optional.
QString toolTipOf(const DesktopSession& desktop) {
    const auto item = desktop.trayItem();
    return item ? item->toolTip : QString();
}

// Long enough for a second paste or a late alert to show.
void lookAgainLater() {
    // qWait keeps this process's event loop turning, which a plain sleep would not. A fixed wait
    // is needed wherever a test shows that nothing more happens, because an absence cannot be
    // polled for.
    QTest::qWait(1000);
}

// Sample count over sample rate gives seconds: 48000 samples at 16 kHz are 3.0 s.
double lengthOf(const QString& soundFile) {
    return static_cast<double>(readMono16k(soundFile).size()) / 16000.0;
}

// The app runs on Moonshine when its files are there, and on PocketSphinx when told to or when
// they are absent.
struct EngineCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // TOLVAN_ENGINE for the app; nothing to let it choose.
    const char* engineVariable;
    // The value the history entry must carry as its source, which shows which engine really did
    // the work.
    QString source;
};

const EngineCase kEngineCases[] = {
    {"Moonshine", nullptr, QStringLiteral("moonshine-tiny-en")},
    {"PocketSphinx", "pocketsphinx", QStringLiteral("pocketsphinx-en-us")},
};

class HotKeyTakeEngineTest : public ::testing::TestWithParam<EngineCase> {
protected:
    // Runs before the test body starts the app, so the variable is already settled by then. A skip
    // here also keeps the body from running, while TearDown still runs.
    void SetUp() override {
        if (GetParam().engineVariable == nullptr) {
            if (!tolvan::SpeechEngineChoice::moonshineDirectory()) {
                GTEST_SKIP() << "Moonshine's files are not on this machine";
            }
            // A value left in the surrounding environment would otherwise force an engine and
            // defeat the case that lets the app choose.
            qunsetenv("TOLVAN_ENGINE");
        } else {
            qputenv("TOLVAN_ENGINE", GetParam().engineVariable);
        }
    }
    // The environment belongs to the whole test process, so a leftover value would pick the engine
    // for later tests too.
    void TearDown() override { qunsetenv("TOLVAN_ENGINE"); }
};

TEST_P(HotKeyTakeEngineTest, SpokenSentenceIsPastedOnceWhileTheMusicPausesAndResumes) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
    const QString speech = desktop.recordSentence(QStringLiteral("sentence"), kSentence);
    ASSERT_FALSE(speech.isEmpty());
    ASSERT_TRUE(desktop.playMusic());
    ASSERT_TRUE(desktop.startTolvan()) << logOf(desktop);
    ASSERT_TRUE(desktop.property(QStringLiteral("IsHotKeyRegistered")).toBool()) << logOf(desktop);
    ASSERT_TRUE(desktop.openTextField());
    // Taken before the first press, so it is a lower limit for the entry's creation time.
    const QDateTime before = QDateTime::currentDateTime();

    // Started before the first press and read after the take is seen to have ended, so the reading
    // can only be longer than the recording. That makes it a sound upper limit for the stored
    // duration.
    QElapsedTimer take;
    take.start();
    ASSERT_TRUE(desktop.pressShortcut());
    // Speaking waits for this, since words spoken before the take begins would be missing from it.
    ASSERT_TRUE(eventually([&] { return isDictating(desktop); })) << logOf(desktop);
    EXPECT_TRUE(eventually([&] { return desktop.windowTitle() == QStringLiteral("Tolvan ●"); }))
        << desktop.windowTitle().toStdString();
    EXPECT_TRUE(eventually([&] { return desktop.musicStatus() == QStringLiteral("Paused"); }))
        << desktop.musicStatus().toStdString();
    ASSERT_TRUE(desktop.speak(speech));
    ASSERT_TRUE(desktop.pressShortcut());
    ASSERT_TRUE(eventually([&] { return !isDictating(desktop); }));
    const double longestTake = static_cast<double>(take.elapsed()) / 1000.0;
    ASSERT_TRUE(eventually([&] { return deliveries(desktop) == 1; })) << logOf(desktop);
    // The other app gets the paste through its own event loop, after Tolvan has counted it.
    ASSERT_TRUE(eventually([&] { return !desktop.textFieldText().isEmpty(); })) << logOf(desktop);
    lookAgainLater();

    const QString pasted = desktop.textFieldText();
    // This also catches a double paste: 11 extra words against an 11-word reference give an error
    // rate near 1.0.
    EXPECT_LE(wordErrorRate(kSentence, pasted), kMostWordErrors) << pasted.toStdString();
    // Recognition may differ from kSentence by a word or two, so the other places are compared
    // exactly with the pasted text rather than with the sentence.
    EXPECT_EQ(desktop.clipboardText(), pasted);
    EXPECT_EQ(desktop.latestTranscriptText(), pasted);
    const auto history = desktop.history();
    // Fatal on purpose, because the lines below index the first entry.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].text, pasted);
    EXPECT_TRUE(history[0].copiedToClipboard);
    EXPECT_FALSE(history[0].favorite);
    EXPECT_EQ(history[0].source, GetParam().source);
    // One block is 2048 / 48000, about 0.043 s, so a 4 s sentence must give a stored duration of
    // at least about 3.957 s.
    EXPECT_GE(history[0].duration, lengthOf(speech) - kCaptureBlock);
    EXPECT_LE(history[0].duration, longestTake);
    // The second of slack admits a time cut to whole seconds: with a start at 5.7 s the limit is
    // 4.7 s, so a stored 5.0 s passes.
    EXPECT_GE(history[0].createdAt, before.addSecs(-1));
    EXPECT_EQ(desktop.property(kLastDelivery).toString(),
              QStringLiteral("Pasted into the frontmost app"));
    EXPECT_EQ(desktop.property(kErrorMessage).toString(), QString());
    EXPECT_TRUE(eventually([&] { return desktop.windowTitle() == QStringLiteral("Tolvan"); }))
        << desktop.windowTitle().toStdString();
    EXPECT_TRUE(eventually([&] { return desktop.musicStatus() == QStringLiteral("Playing"); }));

    // A panel following the bus saw the take without asking.
    const PropertyAnnouncements& announced = desktop.announcements();
    // The whole sequence is compared, so a flicker between the two states would fail. The extra
    // parentheses keep the preprocessor from splitting the braced list at its comma.
    EXPECT_EQ(announced.valuesOf(kIsDictating), (QVariantList{true, false}));
    EXPECT_EQ(announced.valuesOf(kIsFinalizing), (QVariantList{true, false}));
    EXPECT_EQ(announced.valuesOf(kDeliveryCount), QVariantList{qlonglong(1)});
    EXPECT_EQ(announced.valuesOf(kLastDelivery),
              QVariantList{QStringLiteral("Pasted into the frontmost app")});
    // Whatever was announced last is what the object now says.
    for (const QString& name : announced.names()) {
        // constLast needs a non-empty list, so this relies on names() giving only properties that
        // have at least one announced value.
        EXPECT_EQ(announced.valuesOf(name).constLast(), desktop.property(name))
            << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, HotKeyTakeEngineTest, ::testing::ValuesIn(kEngineCases),
                         [](const ::testing::TestParamInfo<EngineCase>& info) {
                             // Names the instances after the engine instead of by index, so one
                             // can be picked with a test filter.
                             return std::string(info.param.name);
                         });

// The X server is started with its XTEST extension switched off, the one used to send artificial
// key presses. The take is therefore driven over the bus, and the text is expected on the
// clipboard with a hint to paste it by hand.
TEST(HotKeyTakeTest, WithoutXTestTheTextWaitsOnTheClipboard) {
    DesktopSession desktop(
        {.displayArguments = {QStringLiteral("-extension"), QStringLiteral("XTEST")}});
    ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
    const QString speech = desktop.recordSentence(QStringLiteral("sentence"), kSentence);
    ASSERT_TRUE(desktop.startTolvan()) << logOf(desktop);
    ASSERT_TRUE(desktop.openTextField());

    ASSERT_TRUE(desktop.toggleDictationOverBus());
    ASSERT_TRUE(eventually([&] { return isDictating(desktop); })) << logOf(desktop);
    ASSERT_TRUE(desktop.speak(speech));
    ASSERT_TRUE(desktop.toggleDictationOverBus());
    // Text that gets no further than the clipboard still counts as a delivery, even though an
    // error message is set as well.
    ASSERT_TRUE(eventually([&] { return deliveries(desktop) == 1; })) << logOf(desktop);
    lookAgainLater();

    const QString copied = desktop.clipboardText();
    EXPECT_LE(wordErrorRate(kSentence, copied), kMostWordErrors) << copied.toStdString();
    EXPECT_EQ(desktop.property(kLastDelivery).toString(),
              QStringLiteral("Copied to clipboard — press Ctrl+V to paste"));
    EXPECT_EQ(desktop.property(kErrorMessage).toString(),
              QStringLiteral("Tolvan can't send keystrokes in this session."));
    // Checked after the extra wait, so a late paste would have had time to show.
    EXPECT_EQ(desktop.textFieldText(), QString());
    const auto history = desktop.history();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].text, copied);
    EXPECT_TRUE(history[0].copiedToClipboard);
}

// Takes that hold no speech: nothing reaches the field, the clipboard or the history.
struct EmptyTakeCase {
    const char* name;
    // How long the microphone hears silence between the presses; nothing for presses back to back.
    std::optional<int> silenceMs;
    // Empty means that no message may be shown.
    QString errorMessage;
    // Also decides how the test waits: for the sound to arrive, or for a fixed time in which none
    // may.
    bool alerts;
};

// Sits in the same unnamed namespace as its type, which is where GoogleTest looks for it. Without
// it the parameter would be printed as raw bytes.
void PrintTo(const EmptyTakeCase& c, std::ostream* out) {
    *out << c.name;
}

const EmptyTakeCase emptyTakeCases[] = {
    // A double press is not a take: no message, no sound.
    {"doublePress", std::nullopt, QString(), false},
    {"silence", 2000, QStringLiteral("No speech was detected."), true},
};

class EmptyTakeTest : public testing::TestWithParam<EmptyTakeCase> {};

TEST_P(EmptyTakeTest, DeliversNothing) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
    ASSERT_TRUE(desktop.startTolvan()) << logOf(desktop);
    ASSERT_TRUE(desktop.openTextField());

    // Tests whether a value is present, not whether it is non-zero: a silence of 0 would still
    // take this branch and wait for the take to begin between the presses.
    if (const std::optional<int> silenceMs = GetParam().silenceMs) {
        ASSERT_TRUE(desktop.pressShortcut());
        ASSERT_TRUE(eventually([&] { return isDictating(desktop); }, 30000)) << logOf(desktop);
        // Counted from the moment the take is seen running, so slow start-up does not eat into the
        // silence.
        QTest::qWait(*silenceMs);
        ASSERT_TRUE(desktop.pressShortcut());
    } else {
        ASSERT_TRUE(desktop.pressShortcutTwice());
    }
    // The take has begun and ended, however late Tolvan saw the presses.
    ASSERT_TRUE(eventually([&] {
        // Compares the recorded announcements instead of polling the current state, because a
        // double press can start and end a take between two polls and the true would never be
        // seen.
        return desktop.announcements().valuesOf(kIsDictating) == QVariantList{true, false};
    })) << logOf(desktop);
    // The end of dictating is not yet the end of the work, so the checks below wait until the app
    // is idle. Otherwise their empty results could merely be early.
    ASSERT_TRUE(eventually([&] { return desktop.isIdle(); })) << logOf(desktop);
    if (GetParam().alerts) {
        // An expected sound can be polled for and ends the wait as soon as it comes; for the
        // silent case only time can show that none follows.
        EXPECT_TRUE(eventually([&] { return !desktop.soundsPlayedByTolvan().isEmpty(); }, 10000));
    } else {
        lookAgainLater();
    }

    EXPECT_EQ(desktop.property(kErrorMessage).toString(), GetParam().errorMessage);
    // The exact list is compared, so an alert played twice fails as well.
    EXPECT_EQ(desktop.soundsPlayedByTolvan(),
              GetParam().alerts ? QStringList{kAlert} : QStringList());
    EXPECT_EQ(deliveries(desktop), 0);
    EXPECT_EQ(desktop.property(kLastDelivery).toString(), QString());
    EXPECT_TRUE(desktop.history().empty());
    EXPECT_EQ(desktop.textFieldText(), QString());
    EXPECT_EQ(desktop.clipboardText(), QString());
    EXPECT_EQ(desktop.windowTitle(), QStringLiteral("Tolvan"));
}

INSTANTIATE_TEST_SUITE_P(Takes, EmptyTakeTest, testing::ValuesIn(emptyTakeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "Hold while speaking": the take lasts as long as the shortcut is held. The key stays down
// for the whole sentence, long enough for the server to repeat it.
TEST(HoldToTalkTest, TheSentenceLandsOnReleaseAndAShortHoldIsDropped) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
    // Written before the app is started, so the setting is in place from its first moment.
    ASSERT_TRUE(desktop.writePreferences({{QStringLiteral("holdToTalk"), true}}));
    const QString speech = desktop.recordSentence(QStringLiteral("sentence"), kSentence);
    ASSERT_FALSE(speech.isEmpty());
    ASSERT_TRUE(desktop.startTolvan()) << logOf(desktop);
    ASSERT_TRUE(desktop.property(QStringLiteral("IsHotKeyRegistered")).toBool())
        << desktop.property(kErrorMessage).toString().toStdString() << logOf(desktop);
    ASSERT_TRUE(desktop.openTextField());

    ASSERT_TRUE(desktop.holdShortcutDown());
    ASSERT_TRUE(eventually([&] { return isDictating(desktop); }))
        << desktop.property(kErrorMessage).toString().toStdString() << logOf(desktop);
    ASSERT_TRUE(desktop.speak(speech));
    // A held key makes the server send repeated presses. Were these taken as new presses, the take
    // would have ended during the sentence.
    EXPECT_TRUE(isDictating(desktop)) << "the held key stopped the take";
    ASSERT_TRUE(desktop.letGoOfShortcut());
    ASSERT_TRUE(eventually([&] { return deliveries(desktop) == 1; })) << logOf(desktop);
    ASSERT_TRUE(eventually([&] { return !desktop.textFieldText().isEmpty(); })) << logOf(desktop);
    lookAgainLater();

    const QString pasted = desktop.textFieldText();
    EXPECT_LE(wordErrorRate(kSentence, pasted), kMostWordErrors) << pasted.toStdString();
    EXPECT_EQ(desktop.announcements().valuesOf(kIsDictating), (QVariantList{true, false}));
    EXPECT_TRUE(desktop.isIdle());

    // Down and up at once: the take starts and is dropped as too short, without a word.
    ASSERT_TRUE(desktop.tapShortcut());
    // Announcements add up over the whole session, so the list holds the sentence's true and false
    // followed by those of the tap.
    ASSERT_TRUE(eventually([&] {
        return desktop.announcements().valuesOf(kIsDictating) ==
               QVariantList{true, false, true, false};
    })) << logOf(desktop);
    ASSERT_TRUE(eventually([&] { return desktop.isIdle(); })) << logOf(desktop);
    lookAgainLater();
    // Everything must stand as the first take left it: one delivery, the same text in the field
    // and one history entry.
    EXPECT_EQ(deliveries(desktop), 1);
    EXPECT_EQ(desktop.textFieldText(), pasted);
    EXPECT_EQ(desktop.property(kErrorMessage).toString(), QString());
    EXPECT_EQ(desktop.history().size(), 1u);
}

TEST(HotKeyTakeTest, ShortcutOwnedByAnotherAppIsReported) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
    // Must come before the app starts, since X gives a key grab to the first client that asks and
    // refuses the next.
    ASSERT_TRUE(desktop.holdShortcutInAnotherApp());

    // Starting must succeed all the same: a taken shortcut is reported as an error message, not by
    // the app quitting.
    ASSERT_TRUE(desktop.startTolvan()) << logOf(desktop);

    EXPECT_FALSE(desktop.property(QStringLiteral("IsHotKeyRegistered")).toBool());
    EXPECT_EQ(desktop.property(kErrorMessage).toString(),
              QStringLiteral("Another app is already using Ctrl+Alt+Space."));
}

TEST(HotKeyTakeTest, SecondStartLeavesTheRunningInstance) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
    ASSERT_TRUE(desktop.startTolvan()) << logOf(desktop);

    const DesktopSession::ProgramRun second = desktop.startTolvanAgain();

    // Fatal, because the exit code and output mean something only once the second process has
    // ended.
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.output.trimmed(), QStringLiteral("Tolvan is already running."));
    EXPECT_TRUE(desktop.isTolvanRunning());
    // The first instance must still hold the shortcut, so the second start has not taken it away.
    EXPECT_TRUE(desktop.property(QStringLiteral("IsHotKeyRegistered")).toBool());
    EXPECT_EQ(desktop.windowTitle(), QStringLiteral("Tolvan"));
}

TEST(TrayTest, IconShowsTheTakeAndKeepsTheAppWhenTheWindowCloses) {
    DesktopSession desktop({.hasTrayHost = true});
    ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
    ASSERT_TRUE(desktop.startTolvan()) << logOf(desktop);
    ASSERT_TRUE(eventually([&] { return desktop.trayItems().size() == 1; })) << logOf(desktop);
    // Kept as the reference for the whole test: the icon must differ from it during the take and
    // match it again afterwards.
    const auto resting = desktop.trayItem();
    ASSERT_TRUE(resting.has_value());
    EXPECT_EQ(resting->toolTip, QStringLiteral("Tolvan"));

    ASSERT_TRUE(desktop.pressShortcut());
    ASSERT_TRUE(eventually([&] { return isDictating(desktop); })) << logOf(desktop);
    EXPECT_TRUE(
        eventually([&] { return toolTipOf(desktop) == QStringLiteral("Tolvan ● Recording"); }));
    const auto recording = desktop.trayItem();
    ASSERT_TRUE(recording.has_value());
    EXPECT_NE(recording->icon, resting->icon);
    ASSERT_TRUE(desktop.pressShortcut());
    // Nothing was spoken, so the test waits for the app to be idle rather than for a delivery.
    ASSERT_TRUE(eventually([&] { return desktop.isIdle(); }));
    EXPECT_TRUE(eventually([&] { return toolTipOf(desktop) == QStringLiteral("Tolvan"); }));
    const auto after = desktop.trayItem();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->icon, resting->icon);

    ASSERT_TRUE(desktop.closeWindow());
    // An empty title is taken as the sign that the window is gone.
    ASSERT_TRUE(eventually([&] { return desktop.windowTitle().isEmpty(); }));
    // Gives an app that would quit along with its last window the time to do so before the next
    // check.
    lookAgainLater();
    EXPECT_TRUE(desktop.isTolvanRunning());
    // A running process is not enough: the shortcut must still start a take and the tray must
    // still show it with no window open.
    ASSERT_TRUE(desktop.pressShortcut());
    EXPECT_TRUE(eventually([&] { return isDictating(desktop); })) << logOf(desktop);
    EXPECT_TRUE(
        eventually([&] { return toolTipOf(desktop) == QStringLiteral("Tolvan ● Recording"); }));
}

} // namespace
