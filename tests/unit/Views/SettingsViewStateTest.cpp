// The Settings screen's state: the global shortcut's status row under every condition, the switch
// and the recorder keeping the registered shortcut in step, the permission rows, and the
// keyboard-control primer's way out.
#include "Views/SettingsViewState.h"

#include "Services/GlobalHotKey.h"

#include "ControllerOnFakes.h"

#include <QCoroTask>
#include <QKeyEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace tolvan {
namespace {

using Grabs = std::map<uint32_t, std::pair<uint32_t, uint32_t>>;

const QString off = QStringLiteral("Off");
const QString starting = QStringLiteral("Starting…");
const QString listening = QStringLiteral("Listening");
const QString unavailable = QStringLiteral("Unavailable — in use by another app");

// Option-Space, as the desktop is asked to grab it.
const std::pair<uint32_t, uint32_t> optionSpace{49, 2048};
// Control-Option-D.
const std::pair<uint32_t, uint32_t> controlOptionD{2, 4096 | 2048};

class SettingsViewStateTest : public ::testing::Test, protected testing::ControllerOnFakes {
protected:
    void SetUp() override { GlobalHotKey::setPlatformService(&hotKeys); }
    void TearDown() override {
        controller.unregisterHotKey();
        GlobalHotKey::setPlatformService(nullptr);
    }

    std::unique_ptr<SettingsViewState> makeScreen(HotKeyDictationController* hotKeyController) {
        return std::make_unique<SettingsViewState>(
            settings, hotKeyController,
            SettingsViewState::Services{permission, {keyboard, injector, workspace}});
    }

    std::vector<std::pair<uint32_t, uint32_t>> grabbed() const {
        std::vector<std::pair<uint32_t, uint32_t>> combinations;
        for (const auto& [identifier, combination] : hotKeys.grabs) {
            combinations.push_back(combination);
        }
        return combinations;
    }

    // The recorder's answer to Control-Option-D, pressed in the app while it records.
    void recordControlOptionD(SettingsViewState& screen) {
        screen.shortcutRecorder()->toggleRecording();
        QObject focused;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        QCoreApplication::sendEvent(&focused, &press);
        ASSERT_FALSE(screen.shortcutRecorder()->isRecording());
    }
};

struct ConditionCase {
    const char* name;
    bool globalHotKeyEnabled;
    bool controllerPresent;
    // Another app holds option-Space.
    bool shortcutTaken;
    bool maySendKeystrokes;
    bool pausePlaybackWhileRecording;
    QString hotKeyStatus;
    bool accessibilityGranted;
    std::vector<std::pair<uint32_t, uint32_t>> grabbed;
};

// The switch is turned to its value on the screen, from off.
TEST_F(SettingsViewStateTest, StatusAndPermissionRowsUnderEveryCondition) {
    const ConditionCase cases[] = {
        {"off", false, true, false, true, true, off, true, {}},
        {"off, shortcut taken", false, true, true, true, true, off, true, {}},
        {"off, no controller yet", false, false, false, true, true, off, true, {}},
        {"on, no controller yet", true, false, false, true, true, starting, true, {}},
        {"on, registered", true, true, false, true, true, listening, true, {optionSpace}},
        {"on, refused", true, true, true, true, true, unavailable, true, {}},
        {"no keystrokes", true, true, false, false, true, listening, false, {optionSpace}},
        {"no keystrokes, no pausing",
         true,
         true,
         false,
         false,
         false,
         listening,
         false,
         {optionSpace}},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        controller.unregisterHotKey();
        hotKeys.taken.clear();
        if (c.shortcutTaken) {
            hotKeys.taken.insert(optionSpace);
        }
        settings.setGlobalHotKeyEnabled(false);
        settings.setPausePlaybackWhileRecording(c.pausePlaybackWhileRecording);
        keyboard.allowed = c.maySendKeystrokes;
        auto screen = makeScreen(c.controllerPresent ? &controller : nullptr);

        settings.setGlobalHotKeyEnabled(c.globalHotKeyEnabled);
        screen->refreshPermissions();

        EXPECT_EQ(screen->hotKeyStatus(), c.hotKeyStatus);
        EXPECT_EQ(screen->accessibilityGranted(), c.accessibilityGranted);
        EXPECT_EQ(grabbed(), c.grabbed);
    }
}

TEST_F(SettingsViewStateTest, TheStatusRowFollowsTheSwitchAndTheControllerLive) {
    settings.setGlobalHotKeyEnabled(false);
    auto screen = makeScreen(&controller);
    QSignalSpy changes(screen.get(), &SettingsViewState::hotKeyStatusChanged);

    // Registered behind the screen's back, the shortcut still shows as off while switched off.
    controller.registerHotKey();
    EXPECT_EQ(screen->hotKeyStatus(), off);
    controller.unregisterHotKey();

    settings.setGlobalHotKeyEnabled(true);
    EXPECT_EQ(screen->hotKeyStatus(), listening);
    EXPECT_TRUE(controller.isHotKeyRegistered());

    // Lost, for example when the session's key grabs go away.
    controller.unregisterHotKey();
    EXPECT_EQ(screen->hotKeyStatus(), unavailable);

    settings.setGlobalHotKeyEnabled(false);
    EXPECT_EQ(screen->hotKeyStatus(), off);
    EXPECT_TRUE(hotKeys.grabs.empty());
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(SettingsViewStateTest, ASessionWithoutGlobalShortcutsBlamesNoOtherApp) {
    GlobalHotKey::setPlatformService(nullptr);
    settings.setGlobalHotKeyEnabled(true);
    auto screen = makeScreen(&controller);

    EXPECT_EQ(screen->hotKeyStatus(), QStringLiteral("Unavailable in this session"));
    settings.setGlobalHotKeyEnabled(false);
    EXPECT_EQ(screen->hotKeyStatus(), off);
}

TEST_F(SettingsViewStateTest, BeforeTheControllerExistsOnlyTheSettingsChange) {
    auto screen = makeScreen(nullptr);
    ASSERT_EQ(screen->hotKeyStatus(), starting);

    settings.setGlobalHotKeyEnabled(false);
    EXPECT_EQ(screen->hotKeyStatus(), off);
    settings.setGlobalHotKeyEnabled(true);
    recordControlOptionD(*screen);

    EXPECT_EQ(settings.dictationShortcut(),
              (DictationShortcut{2, 4096 | 2048, QStringLiteral("⌃⌥D")}));
    EXPECT_EQ(hotKeys.registerCount, 0);
    EXPECT_EQ(screen->hotKeyStatus(), starting);

    // Once the app provides it, the row follows it.
    QSignalSpy provided(screen.get(), &SettingsViewState::hotKeyControllerChanged);
    screen->setHotKeyController(&controller);
    EXPECT_EQ(provided.count(), 1);
    EXPECT_EQ(screen->hotKeyStatus(), unavailable);
    controller.registerHotKey();
    EXPECT_EQ(screen->hotKeyStatus(), listening);
    EXPECT_EQ(grabbed(), (std::vector{controlOptionD}));
}

TEST_F(SettingsViewStateTest, ARecordedShortcutReplacesTheRegisteredOneAtOnce) {
    auto screen = makeScreen(&controller);
    controller.registerHotKey();
    ASSERT_EQ(grabbed(), (std::vector{optionSpace}));

    recordControlOptionD(*screen);

    EXPECT_EQ(grabbed(), (std::vector{controlOptionD}));
    EXPECT_EQ(screen->hotKeyStatus(), listening);

    // Reset is a recording of the default shortcut.
    screen->shortcutRecorder()->reset();
    EXPECT_EQ(grabbed(), (std::vector{optionSpace}));
}

TEST_F(SettingsViewStateTest, ARecordedShortcutIsOnlyStoredWhileTheSwitchIsOff) {
    settings.setGlobalHotKeyEnabled(false);
    auto screen = makeScreen(&controller);
    const int registrations = hotKeys.registerCount;

    recordControlOptionD(*screen);

    EXPECT_EQ(settings.dictationShortcut().label, QStringLiteral("⌃⌥D"));
    EXPECT_EQ(hotKeys.registerCount, registrations);
    EXPECT_TRUE(hotKeys.grabs.empty());
    EXPECT_EQ(screen->hotKeyStatus(), off);

    // Switched on, the recorded shortcut is the one grabbed.
    settings.setGlobalHotKeyEnabled(true);
    EXPECT_EQ(grabbed(), (std::vector{controlOptionD}));
}

TEST_F(SettingsViewStateTest, PermissionRowsAreLookedAtAgainOnEachRefresh) {
    auto screen = makeScreen(&controller);
    EXPECT_EQ(screen->microphoneStatus(), QStringLiteral("Unknown"));
    EXPECT_FALSE(screen->accessibilityGranted());
    QSignalSpy microphoneChanges(screen.get(), &SettingsViewState::microphoneStatusChanged);
    QSignalSpy accessChanges(screen.get(), &SettingsViewState::accessibilityGrantedChanged);

    screen->refreshPermissions();
    EXPECT_EQ(screen->microphoneStatus(), QStringLiteral("Not requested"));

    // The user comes back after changing things elsewhere.
    microphone.granted = false;
    EXPECT_FALSE(QCoro::waitFor(permission.request()));
    keyboard.allowed = true;
    EXPECT_EQ(screen->microphoneStatus(), QStringLiteral("Not requested"));
    screen->refreshPermissions();
    EXPECT_EQ(screen->microphoneStatus(), QStringLiteral("Denied"));
    EXPECT_TRUE(screen->accessibilityGranted());

    microphone.granted = true;
    EXPECT_TRUE(QCoro::waitFor(permission.request()));
    screen->refreshPermissions();
    screen->refreshPermissions();
    EXPECT_EQ(screen->microphoneStatus(), QStringLiteral("Granted"));

    EXPECT_EQ(microphoneChanges.count(), 3);
    EXPECT_EQ(accessChanges.count(), 1);
}

TEST_F(SettingsViewStateTest, ThePrimersWayOutMarksItSeenEvenWithoutAccess) {
    auto screen = makeScreen(&controller);
    screen->refreshPermissions();
    QSignalSpy shown(screen.get(), &SettingsViewState::showAccessibilityPrimerChanged);

    screen->openAccessibilityPrimer();
    ASSERT_TRUE(screen->showAccessibilityPrimer());
    const QPointer<AccessibilityPrimerState> primer = screen->accessibilityPrimer();
    ASSERT_FALSE(primer.isNull());
    // Asking again keeps the open one.
    screen->openAccessibilityPrimer();
    EXPECT_EQ(screen->accessibilityPrimer(), primer);
    EXPECT_FALSE(settings.hasSeenAccessibilityPrimer());

    screen->dismissAccessibilityPrimer();

    EXPECT_FALSE(screen->showAccessibilityPrimer());
    EXPECT_EQ(screen->accessibilityPrimer(), nullptr);
    EXPECT_TRUE(settings.hasSeenAccessibilityPrimer());
    EXPECT_FALSE(screen->accessibilityGranted());
    EXPECT_EQ(shown.count(), 2);
    // Gone, and its wait for the grant with it, once the sheet has let go of it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primer.isNull());
}

TEST_F(SettingsViewStateTest, ThePrimersWayOutTakesInAGrantGivenMeanwhile) {
    auto screen = makeScreen(&controller);
    screen->refreshPermissions();
    screen->openAccessibilityPrimer();

    keyboard.allowed = true;
    screen->dismissAccessibilityPrimer();

    EXPECT_TRUE(screen->accessibilityGranted());
    EXPECT_TRUE(settings.hasSeenAccessibilityPrimer());
}

TEST_F(SettingsViewStateTest, TheWordListRowsCountTheListsAndOnlyFillersReset) {
    auto screen = makeScreen(&controller);
    StringListEditorState& fillers = *screen->fillerWords();
    StringListEditorState& vocabulary = *screen->customVocabulary();
    QSignalSpy fillerChanges(&fillers, &StringListEditorState::itemsChanged);

    EXPECT_EQ(fillers.count(), 9);
    EXPECT_EQ(fillers.title(), QStringLiteral("Filler words"));
    EXPECT_EQ(fillers.prompt(), QStringLiteral("Add a word to remove"));
    EXPECT_FALSE(fillers.canReset());
    EXPECT_EQ(vocabulary.count(), 0);
    EXPECT_EQ(vocabulary.title(), QStringLiteral("Custom vocabulary"));
    EXPECT_EQ(vocabulary.prompt(), QStringLiteral("Add a name or term"));

    settings.setFillerWords({});
    settings.setCustomVocabulary({QStringLiteral("Tolvan"), QStringLiteral("Kubernetes")});

    EXPECT_EQ(fillers.count(), 0);
    EXPECT_EQ(fillerChanges.count(), 1);
    EXPECT_TRUE(fillers.canReset());
    EXPECT_EQ(vocabulary.count(), 2);
    EXPECT_FALSE(vocabulary.canReset());

    fillers.reset();
    EXPECT_EQ(settings.fillerWords(),
              (QStringList{"um", "uh", "umm", "uhh", "erm", "er", "ah", "hmm", "mm"}));
}

} // namespace
} // namespace tolvan
