// The hot-key take on a wlroots Wayland desktop (sway), with the built app running natively on
// Wayland: sway's binding runs `tolvan toggle`, the spoken sentence lands in a native Qt field
// or a GTK 3 field through our virtual keyboard, and stays on the clipboard and in the history;
// in a terminal it lands through Ctrl+Shift+V, and "Keep my clipboard" puts a picture back.
#include "DesktopSession.h"
#include "SamplePicture.h"
#include "SpeechTestSupport.h"

#include <QDateTime>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using tolvan::testing::DesktopSession;
using tolvan::testing::eventually;
using tolvan::testing::samplePicture;
using tolvan::testing::wordErrorRate;

const QString kSentence =
    QStringLiteral("Please send the quarterly report to the finance team before Friday.");
constexpr double kMostWordErrors = 0.25;

std::string logOf(const DesktopSession& desktop) {
    return "tolvan said:\n" + desktop.tolvanLog().toStdString();
}

qint64 deliveries(const DesktopSession& desktop) {
    return desktop.property(QStringLiteral("DeliveryCount")).toLongLong();
}

bool isDictating(const DesktopSession& desktop) {
    return desktop.property(QStringLiteral("IsDictating")).toBool();
}

// The toolkits the paste must reach: each reads the keyboard its own way.
struct TargetCase {
    const char* name;
    bool (DesktopSession::*open)();
    // What the field holds after the take.
    QString (*text)(DesktopSession&);
};

void PrintTo(const TargetCase& c, std::ostream* out) {
    *out << c.name;
}

const TargetCase kTargets[] = {
    {"QtField", &DesktopSession::openTextField,
     [](DesktopSession& desktop) { return desktop.textFieldText(); }},
    {"GtkField", &DesktopSession::openGtkField,
     [](DesktopSession& desktop) { return desktop.confirmGtkField(); }},
};

class SwayTest : public testing::Test {
protected:
    // The flite voice is recognised more steadily by PocketSphinx.
    void SetUp() override { qputenv("TOLVAN_ENGINE", "pocketsphinx"); }
    void TearDown() override { qunsetenv("TOLVAN_ENGINE"); }
};

class SwayTakeTest : public SwayTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(SwayTakeTest, SpokenSentenceIsPastedIntoTheFocusedNativeField) {
    DesktopSession desktop({.desktop = DesktopSession::Desktop::sway});
    ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
    const QString speech = desktop.recordSentence(QStringLiteral("sentence"), kSentence);
    ASSERT_FALSE(speech.isEmpty());
    ASSERT_TRUE(desktop.startTolvan()) << logOf(desktop);
    ASSERT_TRUE((desktop.*GetParam().open)());
    const QDateTime before = QDateTime::currentDateTime();

    ASSERT_TRUE(desktop.pressShortcut());
    ASSERT_TRUE(eventually([&] { return isDictating(desktop); })) << logOf(desktop);
    ASSERT_TRUE(desktop.speak(speech));
    ASSERT_TRUE(desktop.pressShortcut());
    ASSERT_TRUE(eventually([&] { return deliveries(desktop) == 1; })) << logOf(desktop);
    // A second paste would show by then.
    QTest::qWait(1000);

    const QString pasted = GetParam().text(desktop);
    EXPECT_LE(wordErrorRate(kSentence, pasted), kMostWordErrors) << pasted.toStdString();
    EXPECT_EQ(desktop.clipboardText(), pasted);
    const auto history = desktop.history();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].text, pasted);
    EXPECT_TRUE(history[0].copiedToClipboard);
    EXPECT_GE(history[0].createdAt, before.addSecs(-1));
    EXPECT_EQ(desktop.property(QStringLiteral("LastDelivery")).toString(),
              QStringLiteral("Pasted into the frontmost app"));
    EXPECT_EQ(desktop.property(QStringLiteral("ErrorMessage")).toString(), QString());
}

// sway names the focused terminal to the app, which pastes with Ctrl+Shift+V (its Ctrl+V would
// reach cat as a control character); with "Keep my clipboard" on, the picture another app copied
// before the take is on the clipboard again after it.
TEST_F(SwayTest, InATerminalTheSentenceIsPastedAndThePictureKept) {
    DesktopSession desktop({.desktop = DesktopSession::Desktop::sway});
    ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
    ASSERT_TRUE(desktop.writePreferences({{QStringLiteral("keepClipboard"), true}}));
    const QString speech = desktop.recordSentence(QStringLiteral("sentence"), kSentence);
    ASSERT_FALSE(speech.isEmpty());
    ASSERT_TRUE(desktop.startTolvan()) << logOf(desktop);
    ASSERT_TRUE(desktop.openTerminal());
    const QByteArray picture = samplePicture();
    ASSERT_TRUE(desktop.copyToClipboard(QStringLiteral("image/png"), picture));

    ASSERT_TRUE(desktop.pressShortcut());
    ASSERT_TRUE(eventually([&] { return isDictating(desktop); })) << logOf(desktop);
    ASSERT_TRUE(desktop.speak(speech));
    ASSERT_TRUE(desktop.pressShortcut());
    ASSERT_TRUE(eventually([&] { return deliveries(desktop) == 1; })) << logOf(desktop);
    ASSERT_TRUE(eventually([&] { return !desktop.terminalText().isEmpty(); })) << logOf(desktop);
    // A second paste would show by then.
    QTest::qWait(1000);

    const QString pasted = desktop.terminalText();
    EXPECT_LE(wordErrorRate(kSentence, pasted), kMostWordErrors) << pasted.toStdString();
    const auto history = desktop.history();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].text, pasted);
    EXPECT_EQ(desktop.clipboardIn(QStringLiteral("image/png")), picture) << logOf(desktop);
}

INSTANTIATE_TEST_SUITE_P(Targets, SwayTakeTest, testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
