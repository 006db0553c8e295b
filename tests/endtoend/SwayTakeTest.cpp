// The hot-key take on a wlroots Wayland desktop (sway), with the built app running natively on
// Wayland: sway's binding runs `tolvan toggle`, the spoken sentence lands in a native Qt field
// or a GTK 3 field through our virtual keyboard, and stays on the clipboard and in the history.
#include "DesktopSession.h"
#include "SpeechTestSupport.h"

#include <QDateTime>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using tolvan::testing::DesktopSession;
using tolvan::testing::eventually;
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

class SwayTakeTest : public testing::TestWithParam<TargetCase> {
protected:
    // The flite voice is recognised more steadily by PocketSphinx.
    void SetUp() override { qputenv("TOLVAN_ENGINE", "pocketsphinx"); }
    void TearDown() override { qunsetenv("TOLVAN_ENGINE"); }
};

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

INSTANTIATE_TEST_SUITE_P(Targets, SwayTakeTest, testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
