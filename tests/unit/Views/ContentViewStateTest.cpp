// When the window shows the first-run keyboard-control primer, and that dismissing it is for good.
#include "Views/ContentViewState.h"

#include "Services/AppSettings.h"
#include "Services/InMemoryPreferencesStore.h"
#include "Services/SystemTextInjector.h"

#include "FakeDesktop.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tolvan {
namespace {

using testing::CallLog;
using testing::FakeClipboard;
using testing::FakeKeyboard;
using testing::FakeWorkspace;

class ContentViewStateTest : public ::testing::Test {
protected:
    // A fresh window content over the same stored preferences: the next launch.
    std::unique_ptr<ContentViewState> launch() {
        // Replaces the settings that an earlier content was built on, so that content has to be
        // gone before the next launch.
        settings = std::make_unique<AppSettings>(preferences);
        return std::make_unique<ContentViewState>(
            *settings, AccessibilityPrimerState::Services{keyboard, injector, workspace});
    }

    CallLog log;
    FakeClipboard clipboard{log};
    FakeKeyboard keyboard{log};
    FakeWorkspace workspace{log};
    SystemTextInjector injector{clipboard, keyboard, workspace};
    InMemoryPreferencesStore preferences;
    // Rebuilt on every launch while preferences stays, so whatever survives a launch must have
    // been written to the store.
    std::unique_ptr<AppSettings> settings;
};

// The four conditions and whether the primer should show. Each row after the first turns just one
// of them, so a condition that is not looked at makes exactly its own row fail.
struct PrimerCase {
    const char* name;
    bool globalHotKeyEnabled;
    bool hasSeenPermissionPrimer;
    bool hasSeenAccessibilityPrimer;
    bool maySendKeystrokes;
    bool shown;
};

TEST_F(ContentViewStateTest, ShowsThePrimerOnlyWhenAllFourConditionsHold) {
    const PrimerCase cases[] = {
        {"all four hold", true, true, false, false, true},
        {"global shortcut off", false, true, false, false, false},
        {"first launch: microphone primer not seen", true, false, false, false, false},
        {"already dismissed", true, true, true, false, false},
        {"keystrokes allowed", true, true, false, true, false},
    };
    for (const PrimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row stored; the launch that follows builds new settings on the
        // emptied store.
        preferences = InMemoryPreferencesStore();
        auto content = launch();
        settings->setGlobalHotKeyEnabled(c.globalHotKeyEnabled);
        settings->setHasSeenPermissionPrimer(c.hasSeenPermissionPrimer);
        settings->setHasSeenAccessibilityPrimer(c.hasSeenAccessibilityPrimer);
        // The keyboard is shared by all rows, so this is set every time, also when false.
        keyboard.allowed = c.maySendKeystrokes;
        QSignalSpy changes(content.get(), &ContentViewState::showAccessibilityPrimerChanged);

        content->appear();

        EXPECT_EQ(content->showAccessibilityPrimer(), c.shown);
        EXPECT_EQ(content->accessibilityPrimer() != nullptr, c.shown);
        // The primer starts out hidden, so showing it is one change and leaving it hidden is none.
        EXPECT_EQ(changes.count(), c.shown ? 1 : 0);
    }
}

TEST_F(ContentViewStateTest, AsksTheSessionOnlyWhenTheSettingsAllowThePrimer) {
    auto content = launch();
    settings->setHasSeenPermissionPrimer(false);

    content->appear();

    // The settings have to be looked at first: with the microphone primer unseen the answer is
    // already no, and the session is not asked at all.
    EXPECT_EQ(keyboard.checks, 0);
}

TEST_F(ContentViewStateTest, DismissingThePrimerIsRememberedAcrossLaunches) {
    auto content = launch();
    settings->setHasSeenPermissionPrimer(true);
    content->appear();
    ASSERT_TRUE(content->showAccessibilityPrimer());
    // A QPointer turns null when its object is deleted, which lets the test see the moment of
    // deletion without touching a dead object.
    const QPointer<AccessibilityPrimerState> primer = content->accessibilityPrimer();

    content->dismissAccessibilityPrimer();

    EXPECT_FALSE(content->showAccessibilityPrimer());
    EXPECT_TRUE(settings->hasSeenAccessibilityPrimer());
    // The closed primer goes, and its wait with it, once the sheet has let go of it.
    EXPECT_FALSE(primer.isNull());
    // No event loop runs in this test, so the deferred deletion is delivered by hand. The check
    // before it shows that the primer was not deleted during the dismissal itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primer.isNull());
    // Showing the window again, and launching again, bring it back no more.
    content->appear();
    EXPECT_FALSE(content->showAccessibilityPrimer());
    // Goes before launch replaces the settings it was built on.
    content.reset();
    auto next = launch();
    next->appear();
    EXPECT_FALSE(next->showAccessibilityPrimer());
}

TEST_F(ContentViewStateTest, ShowingTheWindowAgainKeepsTheOpenPrimer) {
    auto content = launch();
    settings->setHasSeenPermissionPrimer(true);
    content->appear();
    AccessibilityPrimerState* primer = content->accessibilityPrimer();
    // Attached after the first showing, so it counts only what the second appear does.
    QSignalSpy changes(content.get(), &ContentViewState::showAccessibilityPrimerChanged);

    content->appear();

    // The same object must stay: a new one would drop the open primer's state, and the missing
    // signal shows that it was not closed and reopened in between.
    EXPECT_EQ(content->accessibilityPrimer(), primer);
    EXPECT_EQ(changes.count(), 0);
}

} // namespace
} // namespace tolvan
