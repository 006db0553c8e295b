// The Settings screen's state: the global shortcut's status row under every condition, the switch
// and the recorder keeping the registered shortcut in step, the inputCheck rows, and the
// keyboard-control primer's way out.
#include "Views/SettingsViewState.h"

#include "Services/GlobalHotKey.h"
#include "Services/PlatformDesktopKeybinding.h"

#include "ControllerOnFakes.h"

#include <QCoroTask>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace tolvan {
namespace {

using Grabs = std::map<uint32_t, std::pair<uint32_t, uint32_t>>;

// Texts expected from hotKeyStatus(). "Starting…" stands for a switch that is on while the screen
// has no controller yet, and the last one for a grab that failed although the session can grab
// keys.
const QString off = QStringLiteral("Off");
const QString starting = QStringLiteral("Starting…");
const QString listening = QStringLiteral("Listening");
const QString unavailable = QStringLiteral("Unavailable — in use by another app");

// Control-Alt-Space, the default, as the desktop is asked to grab it.
const std::pair<uint32_t, uint32_t> controlAltSpace{49, 4096 | 2048};
// Control-Option-D.
const std::pair<uint32_t, uint32_t> controlOptionD{2, 4096 | 2048};

// The desktop's keybindings, as far as the screen can tell: what it was asked to write.
class FakeDesktopKeybinding final : public PlatformDesktopKeybinding {
public:
    // Tests also set written directly, to stand for a binding left by an earlier run.
    bool isWritten() override { return written.has_value(); }
    QString write(const DictationShortcut& shortcut) override {
        // An empty return means success. A refusal is handed back as the reason and nothing is
        // stored, so isWritten() does not turn true.
        if (!refusal.isEmpty()) {
            return refusal;
        }
        written = shortcut;
        return {};
    }
    void remove() override { written.reset(); }

    std::optional<DictationShortcut> written;
    QString refusal;
};

// No screen is kept as a member: tests build their own after arranging the settings, service and
// grants, because what a screen finds when it is built is part of what is tested.
class SettingsViewStateTest : public ::testing::Test, protected testing::ControllerOnFakes {
protected:
    // Nothing is registered here, unlike in the drawn screen's fixture, so a test decides when the
    // first grab happens.
    void SetUp() override { GlobalHotKey::setPlatformService(&hotKeys); }
    void TearDown() override {
        // The service and the reason are global and would leak into the next test. The shortcut is
        // released first, while the service it was grabbed from is normally still installed.
        controller.unregisterHotKey();
        GlobalHotKey::setPlatformService(nullptr);
        GlobalHotKey::setUnavailableReason({});
    }

    // A null controller stands for the time before the app has made one. The fields of Services
    // not named here keep their defaults.
    std::unique_ptr<SettingsViewState> makeScreen(HotKeyDictationController* hotKeyController) {
        return std::make_unique<SettingsViewState>(
            settings, hotKeyController,
            SettingsViewState::Services{inputCheck, {keyboard, injector, workspace}});
    }

    // A screen in a session whose shortcut and paste go through the given mechanisms.
    std::unique_ptr<SettingsViewState> makeScreenFor(ShortcutMechanism shortcut,
                                                     PasteMechanism paste) {
        // The keybinding and clipboard are passed by address and belong to the fixture, so they
        // outlive the screens made here. The configuration line is a stub that shows which
        // shortcut it was given: a recorded Control-Alt-D gives "bind Ctrl+Alt+D".
        return std::make_unique<SettingsViewState>(
            settings, &controller,
            SettingsViewState::Services{.microphone = inputCheck,
                                        .primer = {.keyboard = keyboard,
                                                   .textInjector = injector,
                                                   .workspace = workspace,
                                                   .paste = paste},
                                        .shortcut = shortcut,
                                        .configurationLine =
                                            [](const DictationShortcut& recorded) {
                                                return QStringLiteral("bind %1").arg(
                                                    recorded.label);
                                            },
                                        .desktopKeybinding = &desktopKeybinding,
                                        .clipboard = &clipboard});
    }

    // Leaves out the identifiers the grabs are stored under, so a test compares just the key
    // combinations. An empty result means nothing is grabbed.
    std::vector<std::pair<uint32_t, uint32_t>> grabbed() const {
        std::vector<std::pair<uint32_t, uint32_t>> combinations;
        for (const auto& [identifier, combination] : hotKeys.grabs) {
            combinations.push_back(combination);
        }
        return combinations;
    }

    FakeDesktopKeybinding desktopKeybinding;

    // The recorder's answer to Control-Option-D, pressed in the app while it records.
    void recordControlOptionD(SettingsViewState& screen) {
        // The key press goes to a bare object unconnected with the screen, so the recorder can
        // catch it only by listening across the whole application. One accepted combination ends
        // the recording, which the assertion checks before a test relies on the new shortcut.
        screen.shortcutRecorder()->toggleRecording();
        QObject focused;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        QCoreApplication::sendEvent(&focused, &press);
        ASSERT_FALSE(screen.shortcutRecorder()->isRecording());
    }
};

// The booleans up to pausePlaybackWhileRecording are conditions to set up. The status, the grant
// and the grabbed combinations are what the screen and the fake service must then show.
struct ConditionCase {
    const char* name;
    bool globalHotKeyEnabled;
    bool controllerPresent;
    // Another app holds option-Space.
    bool shortcutTaken;
    // Becomes keyboard.allowed and must come back as accessibilityGranted, without touching the
    // shortcut's status.
    bool maySendKeystrokes;
    // Must make no difference to the rows: the last two cases differ in this alone and expect the
    // same result.
    bool pausePlaybackWhileRecording;
    QString hotKeyStatus;
    bool accessibilityGranted;
    std::vector<std::pair<uint32_t, uint32_t>> grabbed;
};

// The switch is turned to its value on the screen, from off.
TEST_F(SettingsViewStateTest, StatusAndPermissionRowsUnderEveryCondition) {
    // The order of precedence shows in the table. Off wins over a taken shortcut and over a
    // missing controller, and a missing controller gives "Starting…" when on. Only with the switch
    // on and a controller present does the outcome of the grab decide between Listening and
    // Unavailable.
    const ConditionCase cases[] = {
        {"off", false, true, false, true, true, off, true, {}},
        {"off, shortcut taken", false, true, true, true, true, off, true, {}},
        {"off, no controller yet", false, false, false, true, true, off, true, {}},
        {"on, no controller yet", true, false, false, true, true, starting, true, {}},
        {"on, registered", true, true, false, true, true, listening, true, {controlAltSpace}},
        {"on, refused", true, true, true, true, true, unavailable, true, {}},
        {"no keystrokes", true, true, false, false, true, listening, false, {controlAltSpace}},
        {"no keystrokes, no pausing",
         true,
         true,
         false,
         false,
         false,
         listening,
         false,
         {controlAltSpace}},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one controller and one set of settings, so a grab or a taken combination
        // from the case before would otherwise show up in this one.
        controller.unregisterHotKey();
        hotKeys.taken.clear();
        if (c.shortcutTaken) {
            hotKeys.taken.insert(controlAltSpace);
        }
        // Off before the screen is built, so that turning it on below is a change the screen
        // hears. The test never registers the shortcut itself: the grab expected in the "on,
        // registered" case comes from the screen's answer to that change.
        settings.setGlobalHotKeyEnabled(false);
        settings.setPausePlaybackWhileRecording(c.pausePlaybackWhileRecording);
        keyboard.allowed = c.maySendKeystrokes;
        auto screen = makeScreen(c.controllerPresent ? &controller : nullptr);

        settings.setGlobalHotKeyEnabled(c.globalHotKeyEnabled);
        // The screen takes in keyboard.allowed when it refreshes, so the grant is compared after
        // this call.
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

    // No call to registerHotKey follows, so the screen has to do the registering when the setting
    // turns on.
    settings.setGlobalHotKeyEnabled(true);
    EXPECT_EQ(screen->hotKeyStatus(), listening);
    EXPECT_TRUE(controller.isHotKeyRegistered());

    // Lost, for example when the session's key grabs go away.
    controller.unregisterHotKey();
    EXPECT_EQ(screen->hotKeyStatus(), unavailable);

    settings.setGlobalHotKeyEnabled(false);
    EXPECT_EQ(screen->hotKeyStatus(), off);
    EXPECT_TRUE(hotKeys.grabs.empty());
    // Off to Listening, Listening to Unavailable, and Unavailable to Off. The registration made
    // and undone while switched off is not announced, as the text stayed the same.
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(SettingsViewStateTest, ASessionWithoutGlobalShortcutsBlamesNoOtherApp) {
    // No service means that no key can be grabbed at all, which is a different case from a service
    // refusing one combination. The text must therefore not speak of another app.
    GlobalHotKey::setPlatformService(nullptr);
    settings.setGlobalHotKeyEnabled(true);
    auto screen = makeScreen(&controller);

    EXPECT_EQ(screen->hotKeyStatus(), QStringLiteral("Unavailable in this session"));
    settings.setGlobalHotKeyEnabled(false);
    EXPECT_EQ(screen->hotKeyStatus(), off);
}

TEST_F(SettingsViewStateTest, BeforeTheControllerExistsOnlyTheSettingsChange) {
    // The switch is on by default, so the missing controller alone is what gives "Starting…" here.
    auto screen = makeScreen(nullptr);
    ASSERT_EQ(screen->hotKeyStatus(), starting);

    settings.setGlobalHotKeyEnabled(false);
    EXPECT_EQ(screen->hotKeyStatus(), off);
    settings.setGlobalHotKeyEnabled(true);
    recordControlOptionD(*screen);

    // The recorder writes the setting without needing a controller. The register count of zero
    // shows that nothing reached the desktop along the way.
    EXPECT_EQ(settings.dictationShortcut(),
              (DictationShortcut{2, 4096 | 2048, QStringLiteral("Ctrl+Alt+D")}));
    EXPECT_EQ(hotKeys.registerCount, 0);
    EXPECT_EQ(screen->hotKeyStatus(), starting);

    // Once the app provides it, the row follows it.
    QSignalSpy provided(screen.get(), &SettingsViewState::hotKeyControllerChanged);
    screen->setHotKeyController(&controller);
    EXPECT_EQ(provided.count(), 1);
    // Handing over a controller does not register the shortcut. The switch is on but nothing is
    // grabbed yet, so the row reads Unavailable until the app registers.
    EXPECT_EQ(screen->hotKeyStatus(), unavailable);
    controller.registerHotKey();
    EXPECT_EQ(screen->hotKeyStatus(), listening);
    // The controller takes the shortcut from the settings when it registers, so it grabs the one
    // recorded before it was provided and not the default.
    EXPECT_EQ(grabbed(), (std::vector{controlOptionD}));
}

TEST_F(SettingsViewStateTest, ARecordedShortcutReplacesTheRegisteredOneAtOnce) {
    auto screen = makeScreen(&controller);
    controller.registerHotKey();
    ASSERT_EQ(grabbed(), (std::vector{controlAltSpace}));

    recordControlOptionD(*screen);

    // The whole list is compared, so this also shows that the old combination was released and not
    // just joined by the new one.
    EXPECT_EQ(grabbed(), (std::vector{controlOptionD}));
    EXPECT_EQ(screen->hotKeyStatus(), listening);

    // Reset is a recording of the default shortcut.
    screen->shortcutRecorder()->reset();
    EXPECT_EQ(grabbed(), (std::vector{controlAltSpace}));
}

TEST_F(SettingsViewStateTest, ARecordedShortcutIsOnlyStoredWhileTheSwitchIsOff) {
    settings.setGlobalHotKeyEnabled(false);
    auto screen = makeScreen(&controller);
    // Counted after the screen is built, so the comparison below covers the recording alone.
    const int registrations = hotKeys.registerCount;

    recordControlOptionD(*screen);

    EXPECT_EQ(settings.dictationShortcut().label, QStringLiteral("Ctrl+Alt+D"));
    EXPECT_EQ(hotKeys.registerCount, registrations);
    EXPECT_TRUE(hotKeys.grabs.empty());
    EXPECT_EQ(screen->hotKeyStatus(), off);

    // Switched on, the recorded shortcut is the one grabbed.
    settings.setGlobalHotKeyEnabled(true);
    // The stored shortcut is picked up when the switch turns on, with no further recording.
    EXPECT_EQ(grabbed(), (std::vector{controlOptionD}));
}

TEST_F(SettingsViewStateTest, PermissionRowsAreLookedAtAgainOnEachRefresh) {
    auto screen = makeScreen(&controller);
    // "Unknown" holds until the first refresh. "Not requested" is then an answer of its own: the
    // check was read and no request had been made.
    EXPECT_EQ(screen->microphoneStatus(), QStringLiteral("Unknown"));
    EXPECT_FALSE(screen->accessibilityGranted());
    QSignalSpy microphoneChanges(screen.get(), &SettingsViewState::microphoneStatusChanged);
    QSignalSpy accessChanges(screen.get(), &SettingsViewState::accessibilityGrantedChanged);

    screen->refreshPermissions();
    EXPECT_EQ(screen->microphoneStatus(), QStringLiteral("Not requested"));

    // The user comes back after changing things elsewhere.
    microphone.answer = MicrophoneCheck::noInput;
    // The request runs the check and leaves its result in inputCheck. The screen is not told, so
    // the row still shows the old text until it refreshes.
    EXPECT_EQ(QCoro::waitFor(inputCheck.request()), MicrophoneCheck::noInput);
    keyboard.allowed = true;
    EXPECT_EQ(screen->microphoneStatus(), QStringLiteral("Not requested"));
    screen->refreshPermissions();
    EXPECT_EQ(screen->microphoneStatus(), QStringLiteral("No input found"));
    EXPECT_TRUE(screen->accessibilityGranted());

    microphone.answer = MicrophoneCheck::noSoundServer;
    QCoro::waitFor(inputCheck.request());
    screen->refreshPermissions();
    EXPECT_EQ(screen->microphoneStatus(), QStringLiteral("Sound server unreachable"));

    microphone.answer = MicrophoneCheck::available;
    EXPECT_EQ(QCoro::waitFor(inputCheck.request()), MicrophoneCheck::available);
    screen->refreshPermissions();
    // A second refresh with the same answer must not announce a change, which the counts below
    // depend on.
    screen->refreshPermissions();
    EXPECT_EQ(screen->microphoneStatus(), QStringLiteral("Granted"));

    // Unknown to Not requested, then No input found, Sound server unreachable and Granted make
    // four changes. The keyboard grant went from false to true once and stayed there.
    EXPECT_EQ(microphoneChanges.count(), 4);
    EXPECT_EQ(accessChanges.count(), 1);
}

TEST_F(SettingsViewStateTest, ThePrimersWayOutMarksItSeenEvenWithoutAccess) {
    auto screen = makeScreen(&controller);
    screen->refreshPermissions();
    QSignalSpy shown(screen.get(), &SettingsViewState::showAccessibilityPrimerChanged);

    screen->openAccessibilityPrimer();
    ASSERT_TRUE(screen->showAccessibilityPrimer());
    // A QPointer turns null when its object is destroyed, which lets the end of the test see
    // whether the primer is really gone.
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
    // Marking the primer seen must not be mistaken for a grant, since keyboard.allowed was never
    // set here.
    EXPECT_FALSE(screen->accessibilityGranted());
    // Once for opening and once for dismissing. The second request to open changed nothing and so
    // was not announced.
    EXPECT_EQ(shown.count(), 2);
    // Gone, and its wait for the grant with it, once the sheet has let go of it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primer.isNull());
}

TEST_F(SettingsViewStateTest, ThePrimersWayOutTakesInAGrantGivenMeanwhile) {
    auto screen = makeScreen(&controller);
    screen->refreshPermissions();
    screen->openAccessibilityPrimer();

    // Nothing refreshes the screen after this, so the dismissal itself must look at the permission
    // again.
    keyboard.allowed = true;
    screen->dismissAccessibilityPrimer();

    EXPECT_TRUE(screen->accessibilityGranted());
    EXPECT_TRUE(settings.hasSeenAccessibilityPrimer());
}

TEST_F(SettingsViewStateTest, TheWordListRowsCountTheListsAndOnlyFillersReset) {
    auto screen = makeScreen(&controller);
    // Both editors are held by reference across the changes below, so the same objects must follow
    // the settings and not be replaced by new ones.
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

    // An emptied list is a choice of the user and not a return to the default: the count drops to
    // zero and a reset becomes possible.
    settings.setFillerWords({});
    settings.setCustomVocabulary({QStringLiteral("Tolvan"), QStringLiteral("Kubernetes")});

    EXPECT_EQ(fillers.count(), 0);
    EXPECT_EQ(fillerChanges.count(), 1);
    EXPECT_TRUE(fillers.canReset());
    EXPECT_EQ(vocabulary.count(), 2);
    // The vocabulary offers no reset even with two entries in it, while the changed filler list
    // does.
    EXPECT_FALSE(vocabulary.canReset());

    // The reset goes through to the stored setting, with the nine words in their default order.
    fillers.reset();
    EXPECT_EQ(settings.fillerWords(),
              (QStringList{"um", "uh", "umm", "uhh", "erm", "er", "ah", "hmm", "mm"}));
}

} // namespace
} // namespace tolvan

namespace tolvan {
namespace {

// Expected texts for one way of carrying the shortcut. The configuration line is empty except for
// a compositor binding, where the user has to add the line by hand.
struct MechanismCase {
    const char* name;
    ShortcutMechanism shortcut;
    // The session gives the app a way to grab keys (the portal's or X11's).
    bool hotKeyService;
    QString hotKeyStatus;
    // A piece of the guidance under the status row; empty when there is none.
    QString guidance;
    QString configurationLine;
};

TEST_F(SettingsViewStateTest, TheStatusRowSaysWhichMechanismCarriesTheShortcutAndWhatToDo) {
    // Mechanisms that need the user's help put that in the status instead of an error. In the sway
    // case no key service exists, yet the row says where the shortcut is set and offers "bind
    // Ctrl+Alt+Space", which is the stub applied to the default shortcut.
    const MechanismCase cases[] = {
        {"X11", ShortcutMechanism::keyGrab, true, listening, {}, {}},
        {"shortcut portal",
         ShortcutMechanism::shortcutPortal,
         true,
         listening,
         QStringLiteral("shortcut portal"),
         {}},
        {"GNOME 43–47",
         ShortcutMechanism::desktopKeybinding,
         false,
         QStringLiteral("Not yet added to GNOME"),
         QStringLiteral("GNOME before version 48"),
         {}},
        {"sway", ShortcutMechanism::compositorBinding, false,
         QStringLiteral("Set in your compositor's configuration"), QStringLiteral("Add this line"),
         QStringLiteral("bind Ctrl+Alt+Space")},
        {"none",
         ShortcutMechanism::none,
         false,
         QStringLiteral("Unavailable in this session"),
         QStringLiteral("Global shortcuts aren't available in this session."),
         {}},
    };
    for (const MechanismCase& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalHotKey::setPlatformService(c.hotKeyService ? &hotKeys : nullptr);
        controller.unregisterHotKey();
        settings.setGlobalHotKeyEnabled(true);
        auto screen = makeScreenFor(c.shortcut, PasteMechanism::x11Keystrokes);
        // The switch was turned on before this screen existed, so the screen did not hear that
        // change. The registration is made by hand, as the app would do it at its start.
        controller.registerHotKey();

        EXPECT_EQ(screen->hotKeyStatus(), c.hotKeyStatus);
        if (c.guidance.isEmpty()) {
            EXPECT_EQ(screen->hotKeyGuidance(), QString());
        } else {
            EXPECT_TRUE(screen->hotKeyGuidance().contains(c.guidance))
                << screen->hotKeyGuidance().toStdString();
        }
        EXPECT_EQ(screen->configurationLine(), c.configurationLine);
        // The screen offers the button only where the app writes the desktop's keybindings.
        EXPECT_EQ(screen->offersDesktopKeybinding(),
                  c.shortcut == ShortcutMechanism::desktopKeybinding);

        // Off must win whichever mechanism is in use. It also leaves the switch off, so the next
        // case turns it on afresh.
        settings.setGlobalHotKeyEnabled(false);
        EXPECT_EQ(screen->hotKeyStatus(), off);
    }
}

// The portal answers after the registration: a binding it fails then turns the row from
// Listening to why the shortcut does not work, and a binding that works turns it back.
TEST_F(SettingsViewStateTest, TheStatusRowSaysWhyThePortalDidNotBindTheShortcut) {
    // The two failures need different texts, since the first is the user's own answer in a dialog
    // and the second is the portal's doing.
    const struct {
        HotKeyBindingFailure failure;
        QString status;
    } cases[] = {
        {HotKeyBindingFailure::declined,
         QStringLiteral("Declined in the desktop's shortcut dialog")},
        {HotKeyBindingFailure::notBound,
         QStringLiteral("The desktop's shortcut portal didn't bind it")},
    };
    settings.setGlobalHotKeyEnabled(true);
    auto screen = makeScreenFor(ShortcutMechanism::shortcutPortal, PasteMechanism::x11Keystrokes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        controller.registerHotKey();
        // The grab itself succeeds, so the row first reads Listening. In the second round this
        // also shows that the earlier failure has been forgotten.
        ASSERT_EQ(screen->hotKeyStatus(), listening);

        // A single grab is held at this point, so the first entry is the one just registered. Its
        // identifier tells the controller which binding failed.
        hotKeys.failBinding(hotKeys.grabs.begin()->first, c.failure);
        // The failure may reach the screen through the event loop, so the test waits for the text
        // instead of reading it at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->hotKeyStatus() == c.status; }, 5000))
            << screen->hotKeyStatus().toStdString();

        // Switching the shortcut off and on again asks the desktop anew.
        settings.setGlobalHotKeyEnabled(false);
        settings.setGlobalHotKeyEnabled(true);
        EXPECT_EQ(screen->hotKeyStatus(), listening);
        // Releases the grab made by switching on again, so the next round starts from a
        // registration of its own.
        controller.unregisterHotKey();
    }
}

TEST_F(SettingsViewStateTest, TheConfigurationLineFollowsTheRecorderAndIsCopied) {
    GlobalHotKey::setPlatformService(nullptr);
    auto screen =
        makeScreenFor(ShortcutMechanism::compositorBinding, PasteMechanism::virtualKeyboard);
    QSignalSpy changes(screen.get(), &SettingsViewState::hotKeyStatusChanged);

    recordControlOptionD(*screen);
    EXPECT_EQ(screen->configurationLine(), QStringLiteral("bind Ctrl+Alt+D"));
    // The status text is the same before and after the recording, so this signal has to announce
    // the configuration line too. A view that shows the line depends on it to redraw.
    EXPECT_EQ(changes.count(), 1);

    screen->copyConfigurationLine();
    // The fake clipboard writes what it was given to the shared log, so the last entry shows both
    // that the copy happened and which line was copied.
    EXPECT_EQ(log.back(), "clipboard bind Ctrl+Alt+D");
}

TEST_F(SettingsViewStateTest,
       TheGnomeKeybindingIsAddedOnRequestFollowsTheRecorderAndGoesWithTheSwitch) {
    GlobalHotKey::setPlatformService(nullptr);
    settings.setGlobalHotKeyEnabled(false);
    auto screen =
        makeScreenFor(ShortcutMechanism::desktopKeybinding, PasteMechanism::remoteDesktopPortal);
    // Choosing the mechanism is not enough to write to the desktop: nothing is added before the
    // user asks for it.
    EXPECT_FALSE(screen->desktopKeybindingWritten());

    // The click turns the switch on with it.
    screen->addDesktopKeybinding();
    EXPECT_TRUE(settings.globalHotKeyEnabled());
    EXPECT_TRUE(screen->desktopKeybindingWritten());
    EXPECT_EQ(desktopKeybinding.written, DictationShortcut::defaultShortcut());
    EXPECT_EQ(screen->hotKeyStatus(), QStringLiteral("In GNOME's keyboard shortcuts"));

    recordControlOptionD(*screen);
    // Once added, the binding is rewritten when a new shortcut is recorded, with no second request
    // from the user.
    EXPECT_EQ(desktopKeybinding.written->label, QStringLiteral("Ctrl+Alt+D"));

    settings.setGlobalHotKeyEnabled(false);
    // Switching off takes the binding out of the desktop too. If it stayed, the desktop would go
    // on answering a shortcut the app shows as off.
    EXPECT_FALSE(desktopKeybinding.written.has_value());
    EXPECT_FALSE(screen->desktopKeybindingWritten());

    // A binding from an earlier run shows as added.
    desktopKeybinding.written = DictationShortcut::defaultShortcut();
    settings.setGlobalHotKeyEnabled(true);
    // A new screen is built here because it must find the existing binding on its own, without
    // addDesktopKeybinding having been called on it.
    EXPECT_TRUE(makeScreenFor(ShortcutMechanism::desktopKeybinding, PasteMechanism::none)
                    ->desktopKeybindingWritten());
}

// Where the app can grab no key, the controller says what to do instead only until GNOME's
// keybinding does it: the shortcut then works.
TEST_F(SettingsViewStateTest, OnceGnomesKeybindingIsAddedTheMissingShortcutIsNoError) {
    GlobalHotKey::setPlatformService(nullptr);
    const QString reason = QStringLiteral("Choose \"Add to GNOME Shortcuts\" in Settings.");
    // The text the controller passes on as its problem when there is no key service. It is set
    // before registering, because that attempt is what produces the problem.
    GlobalHotKey::setUnavailableReason(reason);
    const HotKeyProblem instead{HotKeyProblem::Kind::unavailable, reason};
    controller.registerHotKey();
    ASSERT_EQ(controller.problem(), instead);
    auto screen =
        makeScreenFor(ShortcutMechanism::desktopKeybinding, PasteMechanism::remoteDesktopPortal);
    // Building the screen must not clear the problem by itself, since the binding is not written
    // yet and the shortcut does not work.
    EXPECT_EQ(controller.problem(), instead);

    screen->addDesktopKeybinding();
    EXPECT_EQ(controller.problem(), std::nullopt);
    // A new shortcut is registered again, and the binding follows it.
    recordControlOptionD(*screen);
    EXPECT_EQ(controller.problem(), std::nullopt);

    // Off takes the binding out; on again, it is to be added again.
    settings.setGlobalHotKeyEnabled(false);
    settings.setGlobalHotKeyEnabled(true);
    EXPECT_FALSE(screen->desktopKeybindingWritten());
    // Turning the switch on again does not write the binding back, so the shortcut is without a
    // mechanism once more and the same advice returns.
    EXPECT_EQ(controller.problem(), instead);
}

TEST_F(SettingsViewStateTest, AGnomeKeybindingOfAnEarlierRunLeavesNoShortcutError) {
    GlobalHotKey::setPlatformService(nullptr);
    GlobalHotKey::setUnavailableReason(QStringLiteral("Add it in Settings."));
    desktopKeybinding.written = DictationShortcut::defaultShortcut();
    // Registered before the screen exists, so the controller already holds a problem when the
    // screen is built. The constructor has to find the written binding and clear it.
    controller.registerHotKey();

    const auto screen =
        makeScreenFor(ShortcutMechanism::desktopKeybinding, PasteMechanism::remoteDesktopPortal);

    EXPECT_TRUE(screen->desktopKeybindingWritten());
    EXPECT_EQ(controller.problem(), std::nullopt);
}

TEST_F(SettingsViewStateTest, ARefusedGnomeKeybindingSaysWhy) {
    GlobalHotKey::setPlatformService(nullptr);
    // Makes the fake's write return this text and store nothing, as a desktop without the needed
    // settings would.
    desktopKeybinding.refusal = QStringLiteral("The schema is not installed.");
    auto screen =
        makeScreenFor(ShortcutMechanism::desktopKeybinding, PasteMechanism::remoteDesktopPortal);

    screen->addDesktopKeybinding();

    EXPECT_FALSE(screen->desktopKeybindingWritten());
    // The status stays where it was before the attempt, so the user can try again, while the
    // reason goes into the guidance below it.
    EXPECT_EQ(screen->hotKeyStatus(), QStringLiteral("Not yet added to GNOME"));
    EXPECT_TRUE(screen->hotKeyGuidance().contains(QStringLiteral("The schema is not installed.")));
}

// The guidance flag only says whether some text is expected under the row, as the test does not
// compare its wording.
struct PasteCase {
    const char* name;
    PasteMechanism paste;
    bool maySendKeystrokes;
    QString pasteStatus;
    bool guidance;
};

TEST_F(SettingsViewStateTest, ThePasteRowSaysWhatTheDesktopAsks) {
    // Being able to send keystrokes is not enough for "Granted". The portal case has it too, yet
    // the row reads "Asks for approval" and comes with guidance, because the desktop puts the
    // question to the user.
    const PasteCase cases[] = {
        {"X11", PasteMechanism::x11Keystrokes, true, QStringLiteral("Granted"), false},
        {"X11 without XTEST", PasteMechanism::x11Keystrokes, false,
         QStringLiteral("Clipboard only"), false},
        {"virtual keyboard", PasteMechanism::virtualKeyboard, true, QStringLiteral("Granted"),
         false},
        {"remote desktop portal", PasteMechanism::remoteDesktopPortal, true,
         QStringLiteral("Asks for approval"), true},
        {"none", PasteMechanism::none, false, QStringLiteral("Clipboard only"), false},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        keyboard.allowed = c.maySendKeystrokes;
        auto screen = makeScreenFor(ShortcutMechanism::keyGrab, c.paste);
        // The keystroke permission is read on refresh, so the status is compared after it.
        screen->refreshPermissions();
        EXPECT_EQ(screen->pasteStatus(), c.pasteStatus);
        EXPECT_EQ(!screen->pasteGuidance().isEmpty(), c.guidance);
    }
}

// Two independent facts about a session, each with a piece of the note it should produce.
struct SessionNotesCase {
    const char* name;
    bool namesFocusedWindow;
    bool keepsClipboard;
    // A word each note has in this session and not in the other.
    QString terminalNoteSays;
    QString clipboardNoteSays;
};

// The notes under the terminal and clipboard rows say what this session does, each on its own.
TEST_F(SettingsViewStateTest, TheTerminalAndClipboardNotesFollowTheSession) {
    // The middle case is the one that tells the two facts apart. In the other two both flags have
    // the same value, so a note tied to the wrong flag would still pass there.
    const SessionNotesCase cases[] = {
        {"X11 or sway", true, true, QStringLiteral("When a terminal"), QStringLiteral("puts back")},
        {"KDE Plasma", false, true, QStringLiteral("doesn't tell"), QStringLiteral("puts back")},
        {"GNOME", false, false, QStringLiteral("doesn't tell"), QStringLiteral("stays")},
    };
    for (const SessionNotesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The services are spelled out here because makeScreenFor has no parameters for these two
        // flags. The screen is const, as the test only reads from it.
        const SettingsViewState screen(
            settings, &controller,
            SettingsViewState::Services{.microphone = inputCheck,
                                        .primer = {keyboard, injector, workspace},
                                        .namesFocusedWindow = c.namesFocusedWindow,
                                        .keepsClipboard = c.keepsClipboard});
        EXPECT_EQ(screen.namesFocusedWindow(), c.namesFocusedWindow);
        EXPECT_TRUE(screen.terminalPasteText().contains(c.terminalNoteSays))
            << screen.terminalPasteText().toStdString();
        EXPECT_TRUE(screen.keepClipboardText().contains(c.clipboardNoteSays))
            << screen.keepClipboardText().toStdString();
    }
}

} // namespace
} // namespace tolvan
