// No take is lost to a closed window, a quit, a toggle at the wrong moment or a speech engine that
// fails: the built app on a private desktop without a tray, its window closed and reopened, quit
// in every way a person or the desktop quits it, its dictation toggled from the command line, and
// its speech model taken away and put back.
#include "Speech/SpeechEngineChoice.h"

#include "DesktopSession.h"
#include "ScreenReader.h"
#include "SpeechTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <utility>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using tolvan::testing::Accessible;
namespace role = tolvan::testing::role;
using tolvan::testing::DesktopSession;
using tolvan::testing::eventually;
using tolvan::testing::ScreenReader;
using tolvan::testing::wordErrorRate;

const QString kSentence =
    QStringLiteral("Please send the quarterly report to the finance team before Friday.");
// Recognition is good, not perfect, for this voice.
constexpr double kMostWordErrors = 0.25;

// Links every file of one folder into another, which is made when missing.
bool linkFiles(const QString& from, const QString& to) {
    const QStringList names = QDir(from).entryList(QDir::Files);
    return QDir().mkpath(to) && !names.isEmpty() &&
           std::all_of(names.begin(), names.end(), [&](const QString& name) {
               return QFile::link(QDir(from).filePath(name), QDir(to).filePath(name));
           });
}

// Tolvan on PocketSphinx, which this voice's words are bounded for, with its accessibility on
// so that the test can find its way round the window as a screen reader does.
class KeepingTakesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
        speech = desktop.recordSentence(QStringLiteral("sentence"), kSentence);
        ASSERT_FALSE(speech.isEmpty());
        qputenv("TOLVAN_ENGINE", "pocketsphinx");
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    }

    void TearDown() override {
        qunsetenv("TOLVAN_ENGINE");
        qunsetenv("TOLVAN_MOONSHINE_DIR");
        qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    }

    std::string log() const { return "tolvan said:\n" + desktop.tolvanLog().toStdString(); }

    bool isDictating() const { return desktop.property(QStringLiteral("IsDictating")).toBool(); }

    // The window's button of that name, once it shows.
    std::optional<Accessible> awaitButton(const QString& name) const {
        std::optional<Accessible> button;
        eventually([&] {
            button = reader.find([&](const Accessible& object) {
                return reader.name(object) == name && reader.role(object) == role::button;
            });
            return button.has_value();
        });
        return button;
    }

    // The microphone primer's button starts a take in the window, in tap mode.
    void startATakeInTheWindow() {
        ASSERT_TRUE(reader.isReady()) << "no accessibility bus";
        const std::optional<Accessible> enable = awaitButton(QStringLiteral("Enable microphone"));
        ASSERT_TRUE(enable) << log();
        const std::optional<QRect> box = reader.extents(*enable);
        ASSERT_TRUE(box && !box->isEmpty());
        ASSERT_TRUE(desktop.useMouse(box->center(), QStringLiteral("click")));
        ASSERT_TRUE(eventually([&] {
            return reader.named(QStringLiteral("Tap to finish")).has_value();
        })) << log();
    }

    // Whether the window shows a text that holds this.
    bool windowShows(const QString& part) const {
        return reader
            .find([&](const Accessible& object) { return reader.name(object).contains(part); })
            .has_value();
    }

    // The one entry in the history holds the sentence, and is the latest transcript.
    void expectTheSentenceKept() {
        ASSERT_TRUE(eventually([&] { return desktop.history().size() == 1; })) << log();
        const QString text = desktop.history().front().text;
        EXPECT_LE(wordErrorRate(kSentence, text), kMostWordErrors) << text.toStdString();
        // Written just after the history.
        EXPECT_TRUE(eventually([&] { return desktop.latestTranscriptText() == text; }))
            << QJsonDocument(desktop.preferences()).toJson().toStdString();
    }

    DesktopSession desktop{{.hasNotificationServer = true}};
    ScreenReader reader;
    QString speech;
};

TEST_F(KeepingTakesTest, ClosingTheWindowKeepsTheShortcutAndSaysSoOnce) {
    ASSERT_TRUE(desktop.startTolvan()) << log();
    ASSERT_TRUE(desktop.openTextField());

    ASSERT_TRUE(desktop.closeWindow());
    ASSERT_TRUE(eventually([&] { return desktop.windowTitle().isEmpty(); }));
    ASSERT_TRUE(eventually([&] { return desktop.notifications().size() == 1; })) << log();
    const auto told = desktop.notifications().front();
    EXPECT_EQ(told.appName, QStringLiteral("Tolvan"));
    EXPECT_EQ(told.summary, QStringLiteral("Tolvan keeps running"));
    EXPECT_TRUE(told.body.contains(QStringLiteral("Ctrl+Alt+Space"))) << told.body.toStdString();
    EXPECT_TRUE(told.body.contains(QStringLiteral("tolvan quit"))) << told.body.toStdString();

    // The shortcut still works, and the take made now is pasted.
    ASSERT_TRUE(desktop.pressShortcut());
    ASSERT_TRUE(eventually([&] { return isDictating(); })) << log();
    ASSERT_TRUE(desktop.speak(speech));
    ASSERT_TRUE(desktop.pressShortcut());
    ASSERT_TRUE(eventually([&] { return !desktop.textFieldText().isEmpty(); })) << log();
    EXPECT_LE(wordErrorRate(kSentence, desktop.textFieldText()), kMostWordErrors);
    expectTheSentenceKept();

    // Opened and closed again: said only once.
    const DesktopSession::ProgramRun again = desktop.startTolvanAgain();
    ASSERT_TRUE(again.finished);
    ASSERT_TRUE(eventually([&] { return !desktop.windowTitle().isEmpty(); })) << log();
    ASSERT_TRUE(desktop.closeWindow());
    ASSERT_TRUE(eventually([&] { return desktop.windowTitle().isEmpty(); }));
    EXPECT_EQ(desktop.notifications().size(), 1u);

    const DesktopSession::ProgramRun quit = desktop.runTolvan({QStringLiteral("quit")});
    EXPECT_TRUE(quit.finished);
    EXPECT_EQ(quit.exitCode, 0);
    EXPECT_EQ(quit.output.trimmed(), QStringLiteral("Tolvan has quit."));
    ASSERT_TRUE(eventually([&] { return !desktop.isTolvanRunning(); }));
    EXPECT_EQ(desktop.tolvanExitCode(), 0);
}

TEST_F(KeepingTakesTest, ClosingTheWindowDuringATapTakeKeepsItsWords) {
    ASSERT_TRUE(desktop.startTolvan()) << log();
    ASSERT_NO_FATAL_FAILURE(startATakeInTheWindow());
    ASSERT_TRUE(desktop.speak(speech));

    ASSERT_TRUE(desktop.closeWindow());

    expectTheSentenceKept();
    EXPECT_TRUE(desktop.isTolvanRunning());
}

TEST_F(KeepingTakesTest, TheEndOfTheSessionDuringAHotKeyTakeKeepsItWithoutPasting) {
    ASSERT_TRUE(desktop.startTolvan()) << log();
    ASSERT_TRUE(desktop.openTextField());
    ASSERT_TRUE(desktop.pressShortcut());
    ASSERT_TRUE(eventually([&] { return isDictating(); })) << log();
    ASSERT_TRUE(desktop.speak(speech));

    ASSERT_TRUE(desktop.terminateTolvan());

    EXPECT_EQ(desktop.tolvanExitCode(), 0) << log();
    expectTheSentenceKept();
    EXPECT_FALSE(desktop.history().front().copiedToClipboard);
    EXPECT_EQ(desktop.textFieldText(), QString());
}

TEST_F(KeepingTakesTest, ToggleStartsATakeWithTheShortcutSwitchedOff) {
    ASSERT_TRUE(desktop.writePreferences({{QStringLiteral("globalHotKeyEnabled"), false}}));
    ASSERT_TRUE(desktop.startTolvan()) << log();
    EXPECT_FALSE(desktop.property(QStringLiteral("IsHotKeyRegistered")).toBool());

    const DesktopSession::ProgramRun start = desktop.runTolvan({QStringLiteral("toggle")});
    EXPECT_EQ(start.exitCode, 0) << start.errors.toStdString();
    EXPECT_EQ(start.output.trimmed(), QStringLiteral("Starting dictation."));
    ASSERT_TRUE(eventually([&] { return isDictating(); })) << log();
    ASSERT_TRUE(desktop.speak(speech));
    const DesktopSession::ProgramRun stop = desktop.runTolvan({QStringLiteral("toggle")});
    EXPECT_EQ(stop.exitCode, 0) << stop.errors.toStdString();
    EXPECT_EQ(stop.output.trimmed(), QStringLiteral("Stopping dictation."));

    expectTheSentenceKept();
}

TEST_F(KeepingTakesTest, ADroppedToggleSaysWhyAndExitsWithOne) {
    ASSERT_TRUE(desktop.startTolvan()) << log();
    ASSERT_NO_FATAL_FAILURE(startATakeInTheWindow());

    const DesktopSession::ProgramRun toggle = desktop.runTolvan({QStringLiteral("toggle")});

    EXPECT_TRUE(toggle.finished);
    EXPECT_EQ(toggle.exitCode, 1);
    EXPECT_EQ(toggle.errors.trimmed(),
              QStringLiteral("tolvan: Tolvan is already recording in its window."));
    EXPECT_FALSE(isDictating());
    EXPECT_TRUE(reader.named(QStringLiteral("Tap to finish"))) << "the window's take was stopped";
}

TEST_F(KeepingTakesTest, AnEngineThatFailsSaysWhyAndRetryRecoversTheWords) {
    const std::optional<QString> installed = tolvan::SpeechEngineChoice::moonshineDirectory();
    if (!installed) {
        GTEST_SKIP() << "Moonshine's files are not on this machine";
    }
    // Moonshine alone, from a folder of the user's whose model is not there yet.
    const QString folder = desktop.homePath(QStringLiteral("moonshine"));
    ASSERT_TRUE(linkFiles(*installed, folder));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/tiny-en")));
    qputenv("TOLVAN_ENGINE", "moonshine");
    qputenv("TOLVAN_MOONSHINE_DIR", QFile::encodeName(folder));
    ASSERT_TRUE(desktop.writePreferences({{QStringLiteral("hasSeenPermissionPrimer"), true}}));
    ASSERT_TRUE(desktop.startTolvan()) << log();

    ASSERT_EQ(desktop.runTolvan({QStringLiteral("toggle")}).exitCode, 0);
    ASSERT_TRUE(eventually([&] { return isDictating(); })) << log();
    ASSERT_TRUE(desktop.speak(speech));
    ASSERT_EQ(desktop.runTolvan({QStringLiteral("toggle")}).exitCode, 0);

    // The engine's reason, in the window and on the bus; nothing is kept yet.
    const QString reason = folder + QStringLiteral("/tiny-en/encoder_model.ort is missing");
    ASSERT_TRUE(eventually([&] { return windowShows(reason); })) << log();
    EXPECT_TRUE(desktop.property(QStringLiteral("ErrorMessage")).toString().contains(reason));
    EXPECT_TRUE(desktop.history().empty());

    // The model is installed while Tolvan runs, and the kept take is transcribed again.
    ASSERT_TRUE(
        linkFiles(*installed + QStringLiteral("/tiny-en"), folder + QStringLiteral("/tiny-en")));
    const std::optional<Accessible> retry = awaitButton(QStringLiteral("Retry transcription"));
    ASSERT_TRUE(retry) << log();
    // Where the banner has come to rest: it slides in.
    std::optional<QRect> box;
    ASSERT_TRUE(eventually([&] {
        const std::optional<QRect> now = reader.extents(*retry);
        return std::exchange(box, now) == now && now && !now->isEmpty();
    }));
    ASSERT_TRUE(desktop.useMouse(box->center(), QStringLiteral("click")));

    ASSERT_NO_FATAL_FAILURE(expectTheSentenceKept());
    EXPECT_EQ(desktop.history().front().source, QStringLiteral("moonshine-tiny-en"));
    const QString text = desktop.history().front().text;
    EXPECT_TRUE(eventually([&] {
        return windowShows(QStringLiteral("Latest transcript, editable. ") + text);
    })) << log();
    EXPECT_FALSE(windowShows(reason));
}

} // namespace
