// Takes made in the window as a person makes them with the built app: the mouse on the record
// button, a sentence spoken into the microphone, the text in the latest card, in the history and
// on the clipboard. The test finds its way round the window the way a screen reader does, over
// the desktop's accessibility bus, so it needs nothing from the app that a user would not have.
#include "DesktopSession.h"
#include "ScreenReader.h"
#include "SpeechTestSupport.h"

#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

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

const QString kFirstSentence =
    QStringLiteral("Please send the quarterly report to the finance team.");
const QString kSecondSentence = QStringLiteral("Remind me to buy milk and bread tomorrow morning.");
const QString kLatestCardPrefix = QStringLiteral("Latest transcript, editable. ");
// Recognition is good, not perfect, for this voice.
constexpr double kMostWordErrors = 0.25;

// Tolvan started with its accessibility on, as it is when a screen reader runs.
class RecordWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
        ASSERT_TRUE(reader.isReady()) << "no accessibility bus";
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        // The words are bounded for PocketSphinx: the tiny Moonshine model hears this voice's
        // "Remind me to buy" as "Green mine meetubine". Each engine's accuracy is tested on its
        // own.
        qputenv("TOLVAN_ENGINE", "pocketsphinx");
        const bool started = desktop.startTolvan();
        qunsetenv("TOLVAN_ENGINE");
        qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        ASSERT_TRUE(started) << log();
    }

    std::string log() const { return "tolvan said:\n" + desktop.tolvanLog().toStdString(); }

    // Waits until the window shows a button of that name.
    std::optional<Accessible> awaitButton(const QString& name) {
        std::optional<Accessible> found;
        eventually([&] {
            found = reader.find([&](const Accessible& object) {
                return reader.name(object) == name && reader.role(object) == role::button;
            });
            return found.has_value();
        });
        return found;
    }

    // The middle of the button of that name, on the screen.
    std::optional<QPoint> centreOf(const QString& name) {
        const std::optional<Accessible> object = awaitButton(name);
        const std::optional<QRect> box = object ? reader.extents(*object) : std::nullopt;
        return box && !box->isEmpty() ? std::optional(box->center()) : std::nullopt;
    }

    bool click(const QPoint& point) { return desktop.useMouse(point, QStringLiteral("click")); }

    // The text of the latest card; empty while there is none.
    QString latestCardText() const {
        const std::optional<Accessible> card = reader.find([this](const Accessible& object) {
            return reader.name(object).startsWith(kLatestCardPrefix);
        });
        return card ? reader.name(*card).mid(kLatestCardPrefix.size()) : QString();
    }

    bool statusReads(const QString& status) const { return reader.named(status).has_value(); }

    // The history's newest entry once there are `count`; the latest card and the clipboard
    // hold its text.
    void expectDelivered(std::size_t count, const QString& sentence) {
        ASSERT_TRUE(eventually([&] { return desktop.history().size() == count; })) << log();
        const QString text = desktop.history().back().text;
        EXPECT_LE(wordErrorRate(sentence, text), kMostWordErrors) << text.toStdString();
        EXPECT_TRUE(desktop.history().back().copiedToClipboard);
        EXPECT_TRUE(eventually([&] { return latestCardText() == text; }))
            << latestCardText().toStdString();
        EXPECT_EQ(desktop.clipboardText(), text);
        EXPECT_TRUE(eventually([&] { return statusReads(QStringLiteral("Copied to clipboard")); }));
    }

    DesktopSession desktop;
    ScreenReader reader;
};

TEST_F(RecordWindowTest, TapStartedTakesEndWithTheNextPress) {
    const QString first = desktop.recordSentence(QStringLiteral("first"), kFirstSentence);
    const QString second = desktop.recordSentence(QStringLiteral("second"), kSecondSentence);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());

    // The first run asks about the microphone first; its button starts a take in tap mode.
    const std::optional<QPoint> enable = centreOf(QStringLiteral("Enable microphone"));
    ASSERT_TRUE(enable) << log();
    ASSERT_TRUE(click(*enable));
    ASSERT_TRUE(eventually([&] { return statusReads(QStringLiteral("Tap to finish")); })) << log();
    ASSERT_TRUE(desktop.speak(first));
    const std::optional<QPoint> record = centreOf(QStringLiteral("Record"));
    ASSERT_TRUE(record);
    ASSERT_TRUE(click(*record));
    expectDelivered(1, kFirstSentence);

    // A click on the button is a tap: the take runs until the next one.
    ASSERT_TRUE(click(*record));
    ASSERT_TRUE(eventually([&] { return statusReads(QStringLiteral("Tap to finish")); }));
    ASSERT_TRUE(desktop.speak(second));
    EXPECT_TRUE(statusReads(QStringLiteral("Tap to finish")));
    ASSERT_TRUE(click(*record));
    expectDelivered(2, kSecondSentence);
}

TEST_F(RecordWindowTest, HoldingTheButtonRecordsUntilItIsLetGo) {
    const QString speech = desktop.recordSentence(QStringLiteral("sentence"), kFirstSentence);
    ASSERT_FALSE(speech.isEmpty());
    // Past the microphone primer, whose take ends at once with nothing said.
    const std::optional<QPoint> enable = centreOf(QStringLiteral("Enable microphone"));
    ASSERT_TRUE(enable) << log();
    ASSERT_TRUE(click(*enable));
    const std::optional<QPoint> record = centreOf(QStringLiteral("Record"));
    ASSERT_TRUE(record);
    ASSERT_TRUE(eventually([&] { return statusReads(QStringLiteral("Tap to finish")); })) << log();
    ASSERT_TRUE(click(*record));
    ASSERT_TRUE(eventually([&] {
        return !statusReads(QStringLiteral("Transcribing on device…")) &&
               !statusReads(QStringLiteral("Tap to finish"));
    }));
    const std::size_t before = desktop.history().size();

    ASSERT_TRUE(desktop.useMouse(*record, QStringLiteral("mousedown")));
    ASSERT_TRUE(eventually([&] { return statusReads(QStringLiteral("Release to finish")); }))
        << log();
    ASSERT_TRUE(desktop.speak(speech));
    EXPECT_TRUE(statusReads(QStringLiteral("Release to finish")));
    ASSERT_TRUE(desktop.useMouse(*record, QStringLiteral("mouseup")));

    expectDelivered(before + 1, kFirstSentence);
}

} // namespace
