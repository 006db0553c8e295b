// The keyboard-control primer's state: granted or not when it opens, the grant noticed while it
// is open, the end of that wait, and where its buttons lead.
#include "Views/AccessibilityPrimerState.h"

#include "Services/AppSettings.h"
#include "Services/InMemoryPreferencesStore.h"
#include "Services/SystemTextInjector.h"

#include "FakeDesktop.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tolvan {
namespace {

using namespace std::chrono_literals;
using testing::CallLog;
using testing::FakeClipboard;
using testing::FakeKeyboard;
using testing::FakeWorkspace;

// The session is asked every 0.6 s while the primer waits.
constexpr int kCheckIntervalMs = 600;

// Holds the fakes and settings a primer is built on. The primer is given the same objects that the
// test changes, so setting keyboard.allowed or a shortcut affects a primer that is already open.
class AccessibilityPrimerStateTest : public ::testing::Test {
protected:
    // The default of 120 s outlasts every test here, so only a test that passes a shorter wait
    // sees it run out.
    std::unique_ptr<AccessibilityPrimerState> open(std::chrono::milliseconds grantWait = 120s) {
        return std::make_unique<AccessibilityPrimerState>(
            settings, AccessibilityPrimerState::Services{keyboard, injector, workspace, grantWait});
    }

    // Declared first because the fakes below are built on it, just as the injector is built on the
    // fakes and the settings on the preferences. Reordering these members would hand out
    // references to objects not yet constructed.
    CallLog log;
    FakeClipboard clipboard{log};
    FakeKeyboard keyboard{log};
    FakeWorkspace workspace{log};
    SystemTextInjector injector{clipboard, keyboard, workspace};
    InMemoryPreferencesStore preferences;
    AppSettings settings{preferences};
};

TEST_F(AccessibilityPrimerStateTest, OpensGrantedWhenKeystrokesAreAllowedAndWaitsForNothing) {
    keyboard.allowed = true;

    auto primer = open();
    // 800 ms is longer than one interval, so a wait started by mistake would have shown up as
    // further checks. The single check counted is the one made on opening.
    QTest::qWait(kCheckIntervalMs + 200);

    EXPECT_TRUE(primer->isGranted());
    EXPECT_FALSE(primer->didRequest());
    EXPECT_EQ(keyboard.checks, 1);
}

TEST_F(AccessibilityPrimerStateTest, NoticesTheGrantWhileOpenWithinACheck) {
    // Not allowed when it opens nor at the wait's first check; allowed from the one after.
    keyboard.allowedFromCheck = 3;
    auto primer = open();
    ASSERT_FALSE(primer->isGranted());
    QSignalSpy granted(primer.get(), &AccessibilityPrimerState::isGrantedChanged);
    QElapsedTimer clock;
    clock.start();

    // The third check is due one interval after the wait's first, at about 600 ms; 3000 ms leaves
    // room for a slow machine.
    ASSERT_TRUE(granted.wait(5 * kCheckIntervalMs));

    EXPECT_TRUE(primer->isGranted());
    // The 50 ms allow for timer inaccuracy and for the clock being started after the primer
    // opened. A grant seen much sooner would mean the session is asked more often than intended.
    EXPECT_GE(clock.elapsed(), kCheckIntervalMs - 50);
    EXPECT_EQ(granted.count(), 1);
}

TEST_F(AccessibilityPrimerStateTest, AWaitThatEndsWithoutTheGrantLeavesThePrimerAsItIs) {
    // The 100 ms wait is over before the next check would fall due at 600 ms, and the 800 ms pause
    // makes sure that it has ended before the checks are counted.
    auto primer = open(100ms);
    QTest::qWait(kCheckIntervalMs + 200);
    const int checksAtTheEnd = keyboard.checks;

    // Allowed too late: during the next 1200 ms a wait still running would ask again and notice
    // the grant.
    keyboard.allowed = true;
    QTest::qWait(2 * kCheckIntervalMs);

    EXPECT_FALSE(primer->isGranted());
    EXPECT_EQ(keyboard.checks, checksAtTheEnd);
}

TEST_F(AccessibilityPrimerStateTest, ClosingThePrimerEndsTheWait) {
    auto primer = open();
    // Lets the wait get going first, so that closing interrupts a running wait and not one that
    // has yet to start.
    QTest::qWait(kCheckIntervalMs + 200);

    primer.reset();
    // The wait answers once more as it ends, on the next turn of the event loop.
    QTest::qWait(50);
    const int checksAfterClosing = keyboard.checks;
    QTest::qWait(2 * kCheckIntervalMs);

    EXPECT_EQ(keyboard.checks, checksAfterClosing);
}

TEST_F(AccessibilityPrimerStateTest, ShowHowOffersTheRelaunchFromThenOn) {
    auto primer = open();
    QSignalSpy requested(primer.get(), &AccessibilityPrimerState::didRequestChanged);

    primer->showHow();
    // The second press changes nothing, so it must not signal again.
    primer->showHow();

    EXPECT_TRUE(primer->didRequest());
    EXPECT_EQ(requested.count(), 1);
}

TEST_F(AccessibilityPrimerStateTest, RelaunchStartsANewInstanceAndQuitsAndShowInFilesReveals) {
    auto primer = open();
    // Drops whatever was logged before the buttons are pressed, since the log is compared whole.
    log.clear();

    primer->showInFiles();
    primer->relaunch();

    // The order counts: the new instance has to be started before this one quits.
    EXPECT_EQ(log, (CallLog{"reveal", "start new instance", "quit"}));
}

TEST_F(AccessibilityPrimerStateTest, NamesTheCurrentShortcut) {
    auto primer = open();
    EXPECT_EQ(primer->shortcutLabel(), QStringLiteral("Ctrl+Alt+Space"));
    QSignalSpy changes(primer.get(), &AccessibilityPrimerState::shortcutLabelChanged);

    // The primer is already open, so the new label has to reach it without a reopening, and with
    // one signal for one change.
    settings.setDictationShortcut(
        {2, DictationShortcut::controlModifier, QStringLiteral("Ctrl+D")});

    EXPECT_EQ(primer->shortcutLabel(), QStringLiteral("Ctrl+D"));
    EXPECT_EQ(changes.count(), 1);
}

} // namespace
} // namespace tolvan

namespace tolvan {
namespace {

// Pairs a way to paste with fragments of the texts it should lead to, so the rest of the wording
// can change without breaking the test.
struct StepsCase {
    const char* name;
    PasteMechanism paste;
    // A piece of the first step and of the note.
    QString firstStep;
    QString note;
};

TEST_F(AccessibilityPrimerStateTest, TheStepsAreThoseOfThisSessionsWayToPaste) {
    // With the grant in place from the start, no wait begins and only the texts are in play.
    keyboard.allowed = true;
    const StepsCase cases[] = {
        {"X11", PasteMechanism::x11Keystrokes, QStringLiteral("runs on X11"),
         QStringLiteral("GNOME and KDE Plasma ask you once")},
        {"remote desktop portal", PasteMechanism::remoteDesktopPortal,
         QStringLiteral("Press Ctrl+Alt+Space in any app"),
         QStringLiteral("wait on the clipboard")},
        {"virtual keyboard", PasteMechanism::virtualKeyboard, QStringLiteral("virtual keyboard"),
         QStringLiteral("wait on the clipboard")},
        {"none", PasteMechanism::none, QStringLiteral("a session where apps may paste"),
         QStringLiteral("wait on the clipboard")},
    };
    for (const StepsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built directly because open has no parameter for the way to paste. The grantWait left
        // out here takes its default.
        AccessibilityPrimerState primer(settings, {.keyboard = keyboard,
                                                   .textInjector = injector,
                                                   .workspace = workspace,
                                                   .paste = c.paste});
        // ASSERT, because calling first() on an empty list is not allowed.
        ASSERT_FALSE(primer.steps().isEmpty());
        EXPECT_TRUE(primer.steps().first().contains(c.firstStep))
            << primer.steps().first().toStdString();
        EXPECT_TRUE(primer.stepsNote().contains(c.note)) << primer.stepsNote().toStdString();
    }
}

TEST_F(AccessibilityPrimerStateTest, ThePortalStepsNameTheShortcutAsRecorded) {
    keyboard.allowed = true;
    AccessibilityPrimerState primer(settings, {.keyboard = keyboard,
                                               .textInjector = injector,
                                               .workspace = workspace,
                                               .paste = PasteMechanism::remoteDesktopPortal});
    QSignalSpy changes(&primer, &AccessibilityPrimerState::shortcutLabelChanged);

    // The first step is read only after this change, so it must carry the new label and not the
    // one current when the primer was built.
    settings.setDictationShortcut({2, 4096 | 2048, QStringLiteral("Ctrl+Alt+D")});

    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(primer.steps().first().contains(QStringLiteral("Ctrl+Alt+D")));
}

} // namespace
} // namespace tolvan
