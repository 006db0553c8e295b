/*
 * Registers hot keys through GlobalHotKey, backed by X11HotKeyService, on an Xvfb server and
 * checks which key events reach the callbacks. Keys are sent with xdotool, so a press travels
 * through the X server before Presses counts it on the event loop. ForeignGrab plays a second
 * client that holds Alt+Space, for the cases where a combination is taken. The fixture installs
 * the service before each test and removes it afterwards; tests that share its state go through
 * the same static GlobalHotKey entry point.
 */
#include "Linux/X11HotKeyService.h"
#include "Services/DictationShortcut.h"
#include "Services/GlobalHotKey.h"
#include "Services/KeyCodeTable.h"
#include "Services/PlatformHotKeyService.h"

#include "XvfbDisplay.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <bit>
#include <memory>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

using tolvan::GlobalHotKey;
using tolvan::HotKeyRegistration;
using tolvan::X11HotKeyService;
using tolvan::testing::XvfbDisplay;

namespace {

// Shortcuts are given as key codes and Carbon modifier bits, not X11 values. The cases below pair
// 256 with super, 512 with shift, 2048 with alt and 4096 with ctrl.
constexpr uint32_t optionSpaceCode = 49;
constexpr uint32_t option = 2048;

bool xdotool(const QStringList& arguments) {
    return XvfbDisplay::run(QStringLiteral("xdotool"), arguments);
}

// Counts the presses that reach the callback and where they arrive.
struct Presses {
    // The callback holds a pointer to this object, so a Presses must outlive the hot key that
    // calls it; the tests declare it first.
    GlobalHotKey::PressCallback callback() {
        return [this] {
            ++count;
            // Once one call has come in on another thread this stays false, whatever follows.
            onMainThread =
                onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        };
    }
    // Waits for the expected presses, then a moment longer for any extra one: every xdotool
    // run syncs with the server before it exits, so its key events are already on their way.
    int settledCount(int expected) {
        // Runs the event loop until enough presses are in. After a timeout there is no point in
        // the extra wait, and the low count fails the caller's check.
        if (QTest::qWaitFor([&] { return count >= expected; }, 5000)) {
            QTest::qWait(100);
        }
        return count;
    }

    int count = 0;
    bool onMainThread = true;
};

// A global, because an Xlib error handler is a plain function with no context argument.
int grabError = 0;
// Stands in for Xlib's default handler, which would end the process on a refused grab. Xlib
// ignores the return value.
int recordGrabError(Display*, XErrorEvent* error) {
    grabError = error->error_code;
    return 0;
}

// Another application holding Alt+Space (without lock variants) on its own connection.
class ForeignGrab {
public:
    ForeignGrab()
        : display_(XOpenDisplay(nullptr)) {
        // Cleared first, so an error left by an earlier grab is not taken for this one's.
        grabError = 0;
        const XErrorHandler previous = XSetErrorHandler(recordGrabError);
        XGrabKey(display_, XKeysymToKeycode(display_, XK_space), Mod1Mask,
                 DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync);
        // XGrabKey only queues a request and its refusal comes back later as an error. The sync
        // brings that error in while the recording handler is still installed; without it isHeld_
        // could be true for a grab that failed.
        XSync(display_, False);
        XSetErrorHandler(previous);
        isHeld_ = grabError == 0;
    }
    // Closing the connection makes the server drop the grab, so the scope of this object is how
    // long the combination is taken.
    ~ForeignGrab() { XCloseDisplay(display_); }
    // A copy would close the same connection twice.
    ForeignGrab(const ForeignGrab&) = delete;
    ForeignGrab& operator=(const ForeignGrab&) = delete;

    bool isHeld() const { return isHeld_; }

private:
    Display* display_;
    bool isHeld_ = false;
};

// Asks the server on a fresh connection which modifiers are locked, as a mask with one bit for
// each.
unsigned int lockedModifiers() {
    Display* display = XOpenDisplay(nullptr);
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    XCloseDisplay(display);
    return state.locked_mods;
}

class X11GlobalHotKey : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.isReady()) << display.error().toStdString();
        GlobalHotKey::setPlatformService(&service);
    }
    // The service is a member of the fixture, so the static pointer to it is cleared before the
    // fixture goes away.
    void TearDown() override { GlobalHotKey::setPlatformService(nullptr); }

    // Declared first: the server outlives every grab on it.
    XvfbDisplay display;
    X11HotKeyService service;
};

TEST_F(X11GlobalHotKey, PressCallsBackOnceOnTheMainThread) {
    Presses presses;
    const auto hotKey = GlobalHotKey::create(optionSpaceCode, option, presses.callback());
    ASSERT_TRUE(hotKey);
    EXPECT_TRUE(hotKey->isRegistered());
    ASSERT_TRUE(xdotool({"key", "alt+space"}));
    EXPECT_EQ(presses.settledCount(1), 1);
    EXPECT_TRUE(presses.onMainThread);
}

// Held past the server's repeat delay, the key repeats; the repeats are neither presses nor
// releases, so hold to talk sees one press and, when let go, one release.
TEST_F(X11GlobalHotKey, AHeldKeyIsOnePressAndOneRelease) {
    // Repeats start after 100 ms and come 50 times a second, so the 400 ms wait below is well into
    // them.
    ASSERT_TRUE(
        XvfbDisplay::run(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("rate"),
                                                  QStringLiteral("100"), QStringLiteral("50")}));
    Presses presses;
    Presses releases;
    // The fourth argument is the optional place for the registration's outcome, not needed here;
    // the release callback comes after it.
    const auto hotKey = GlobalHotKey::create(optionSpaceCode, option, presses.callback(), nullptr,
                                             releases.callback());
    ASSERT_TRUE(hotKey);

    ASSERT_TRUE(xdotool({"keydown", "alt+space"}));
    EXPECT_EQ(presses.settledCount(1), 1);
    // Long enough for a dozen repeats at this rate.
    QTest::qWait(400);
    EXPECT_EQ(presses.count, 1);
    // X11 autorepeat normally shows up as release and press pairs, so a release counted here would
    // mean a repeat was taken for letting go.
    EXPECT_EQ(releases.count, 0);
    ASSERT_TRUE(xdotool({"keyup", "alt+space"}));
    EXPECT_EQ(releases.settledCount(1), 1);
    EXPECT_EQ(presses.count, 1);
    EXPECT_TRUE(releases.onMainThread);
}

struct ComboCase {
    const char* name;
    uint32_t keyCode;
    uint32_t carbonModifiers;
    // Near misses first, then the combination itself.
    const char* misses[2];
    const char* combination;
};

void PrintTo(const ComboCase& c, std::ostream* out) {
    *out << c.name;
}

// Takes the display and service from the fixture and adds the combination as a parameter.
class X11GlobalHotKeyCombination : public X11GlobalHotKey,
                                   public testing::WithParamInterface<ComboCase> {};

TEST_P(X11GlobalHotKeyCombination, OnlyTheExactCombinationPresses) {
    const ComboCase& c = GetParam();
    Presses presses;
    const auto hotKey = GlobalHotKey::create(c.keyCode, c.carbonModifiers, presses.callback());
    ASSERT_TRUE(hotKey);
    // The misses are not checked one by one. All the keys go through the same server in order, so
    // a miss that counted would push the final count above 1.
    for (const char* miss : c.misses) {
        ASSERT_TRUE(xdotool({"key", miss}));
    }
    ASSERT_TRUE(xdotool({"key", c.combination}));
    EXPECT_EQ(presses.settledCount(1), 1);
}

// Modifier bits add up: 4608 is 4096 + 512, control and shift. Key code 0 is a real key, A, so
// zero must not be read as no key.
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, X11GlobalHotKeyCombination,
    testing::Values(
        ComboCase{"OptionSpace", 49, 2048, {"space", "ctrl+space"}, "alt+space"},
        ComboCase{"ControlShiftF1", 122, 4608, {"ctrl+F1", "shift+F1"}, "ctrl+shift+F1"},
        ComboCase{"CommandLeftArrow", 123, 256, {"Left", "alt+Left"}, "super+Left"},
        ComboCase{"ShiftA", 0, 512, {"a", "ctrl+a"}, "shift+a"},
        ComboCase{"ControlOptionCommandD",
                  2,
                  4096 | 2048 | 256,
                  {"ctrl+alt+d", "alt+super+d"},
                  "ctrl+alt+super+d"},
        ComboCase{"ControlBackspace", 51, 4096, {"BackSpace", "ctrl+Delete"}, "ctrl+BackSpace"},
        ComboCase{"OptionShiftOne", 18, 2048 | 512, {"alt+1", "shift+1"}, "alt+shift+1"},
        ComboCase{"ControlGrave", 50, 4096, {"grave", "ctrl+1"}, "ctrl+grave"}),
    [](const testing::TestParamInfo<ComboCase>& info) { return info.param.name; });

struct LockCase {
    const char* name;
    QStringList lockKeys;
};

void PrintTo(const LockCase& c, std::ostream* out) {
    *out << c.name;
}

class X11GlobalHotKeyLocks : public X11GlobalHotKey,
                             public testing::WithParamInterface<LockCase> {};

// X counts Caps Lock and Num Lock as modifiers, and a grab matches its modifier mask exactly. A
// grab on Alt+Space alone would therefore miss the press while either lock is on.
TEST_P(X11GlobalHotKeyLocks, PressesWhateverTheLockState) {
    Presses presses;
    const auto hotKey = GlobalHotKey::create(optionSpaceCode, option, presses.callback());
    ASSERT_TRUE(hotKey);
    for (const QString& lock : GetParam().lockKeys) {
        ASSERT_TRUE(xdotool({"key", lock}));
    }
    // Makes sure the lock keys took effect before the press is tried: NumAndCapsLock needs two
    // bits set. Otherwise the test could pass with no lock on.
    ASSERT_EQ(std::popcount(lockedModifiers()), GetParam().lockKeys.size());
    ASSERT_TRUE(xdotool({"key", "alt+space"}));
    EXPECT_EQ(presses.settledCount(1), 1);
}

INSTANTIATE_TEST_SUITE_P(Locks, X11GlobalHotKeyLocks,
                         testing::Values(LockCase{"NumLock", {"Num_Lock"}},
                                         LockCase{"CapsLock", {"Caps_Lock"}},
                                         LockCase{"NumAndCapsLock", {"Num_Lock", "Caps_Lock"}}),
                         [](const testing::TestParamInfo<LockCase>& info) {
                             return info.param.name;
                         });

// Uses the server's own repeat rate and no release callback, unlike the test with the faster rate.
TEST_F(X11GlobalHotKey, HeldKeyPressesOnceDespiteAutorepeat) {
    Presses presses;
    const auto hotKey = GlobalHotKey::create(optionSpaceCode, option, presses.callback());
    ASSERT_TRUE(hotKey);
    ASSERT_TRUE(xdotool({"keydown", "alt+space"}));
    // The server starts repeating a held key after about 660 ms.
    QTest::qWait(1000);
    ASSERT_TRUE(xdotool({"keyup", "alt+space"}));
    ASSERT_TRUE(xdotool({"key", "alt+space"}));
    // One press for the whole hold and one for the tap after it. The second also shows that the
    // release was noticed, since the hot key is ready again.
    EXPECT_EQ(presses.settledCount(2), 2);
}

TEST_F(X11GlobalHotKey, CombinationHeldByAnotherClientIsRefused) {
    Presses presses;
    {
        // Taken before the hot key is created and given up at the end of this block, so the same
        // registration is tried with the combination held and then free.
        const ForeignGrab other;
        ASSERT_TRUE(other.isHeld());
        EXPECT_EQ(GlobalHotKey::create(optionSpaceCode, option, presses.callback()), nullptr);
    }
    // Nothing of the refused attempt lingers once the other client lets go.
    const auto hotKey = GlobalHotKey::create(optionSpaceCode, option, presses.callback());
    ASSERT_TRUE(hotKey);
    ASSERT_TRUE(xdotool({"key", "alt+space"}));
    EXPECT_EQ(presses.settledCount(1), 1);
}

// As on a stock GNOME on Xorg, where the window manager holds Alt+Space for the window menu.
TEST_F(X11GlobalHotKey, DefaultShortcutRegistersBesideTheWindowMenusAltSpace) {
    // Held until the test ends, so the default shortcut has to register and fire while Alt+Space
    // belongs to another client.
    const ForeignGrab windowMenu;
    ASSERT_TRUE(windowMenu.isHeld());
    Presses presses;
    const tolvan::DictationShortcut shortcut = tolvan::DictationShortcut::defaultShortcut();
    const auto hotKey =
        GlobalHotKey::create(shortcut.keyCode, shortcut.carbonModifiers, presses.callback());
    ASSERT_TRUE(hotKey);
    ASSERT_TRUE(xdotool({"key", "ctrl+alt+space"}));
    EXPECT_EQ(presses.settledCount(1), 1);
}

// A layout without the key, as when the user switched to one that has no grave accent key.
TEST_F(X11GlobalHotKey, AKeyTheLayoutLacksIsToldApartFromATakenOne) {
    Display* remapper = XOpenDisplay(nullptr);
    ASSERT_NE(remapper, nullptr);
    // The key is looked up while it still has its symbol; after the remapping no key code could be
    // found from XK_grave.
    const KeyCode graveKey = XKeysymToKeycode(remapper, XK_grave);
    ASSERT_NE(graveKey, 0);
    KeySym nothing = NoSymbol;
    // Gives this one key the single symbol NoSymbol, which leaves the layout with no key for a
    // grave accent.
    XChangeKeyboardMapping(remapper, graveKey, 1, &nothing, 1);
    // The new mapping must have reached the server before the service looks for the key on its own
    // connection.
    XSync(remapper, False);
    XCloseDisplay(remapper);

    // Starts as registered, the one value neither refusal may give, so an answer that was never
    // written fails the check.
    HotKeyRegistration answer = HotKeyRegistration::registered;
    constexpr uint32_t graveCode = 50;
    constexpr uint32_t control = 4096;
    EXPECT_EQ(GlobalHotKey::create(
                  graveCode, control, [] {}, &answer),
              nullptr);
    EXPECT_EQ(answer, HotKeyRegistration::keyNotOnLayout);

    // The same variable is used again for a key the layout does have, so the two refusals must
    // give different reasons.
    const ForeignGrab other;
    ASSERT_TRUE(other.isHeld());
    EXPECT_EQ(GlobalHotKey::create(
                  optionSpaceCode, option, [] {}, &answer),
              nullptr);
    EXPECT_EQ(answer, HotKeyRegistration::heldElsewhere);
}

TEST_F(X11GlobalHotKey, SecondRegistrationOfTheSameCombinationIsRefused) {
    Presses first;
    Presses second;
    const auto hotKey = GlobalHotKey::create(optionSpaceCode, option, first.callback());
    ASSERT_TRUE(hotKey);
    // The refusal must leave the first registration alone: the press below still reaches the first
    // callback and not the second.
    EXPECT_EQ(GlobalHotKey::create(optionSpaceCode, option, second.callback()), nullptr);
    ASSERT_TRUE(xdotool({"key", "alt+space"}));
    EXPECT_EQ(first.settledCount(1), 1);
    EXPECT_EQ(second.count, 0);
}

TEST_F(X11GlobalHotKey, UnregisterTwiceReleasesTheCombination) {
    Presses old;
    Presses fresh;
    auto hotKey = GlobalHotKey::create(optionSpaceCode, option, old.callback());
    ASSERT_TRUE(hotKey);
    hotKey->unregister();
    // A second call must do no harm and leave the hot key unregistered.
    hotKey->unregister();
    EXPECT_FALSE(hotKey->isRegistered());
    {
        // A grab from another connection succeeds only if the server has really let go of the
        // combination; isRegistered alone would not show that. The block ends it before the
        // combination is registered again.
        const ForeignGrab other;
        EXPECT_TRUE(other.isHeld());
    }
    const auto again = GlobalHotKey::create(optionSpaceCode, option, fresh.callback());
    ASSERT_TRUE(again);
    ASSERT_TRUE(xdotool({"key", "alt+space"}));
    EXPECT_EQ(fresh.settledCount(1), 1);
    // The old callback stays silent although its hot key object still exists.
    EXPECT_EQ(old.count, 0);
}

TEST_F(X11GlobalHotKey, EveryKeyOfTheTableCanBeGrabbed) {
    for (uint32_t code = 0; code < 256; ++code) {
        // Codes without an entry in the table are skipped. Each hot key is a temporary, gone
        // before the next code is tried.
        if (tolvan::KeyCodeTable::qtKey(code)) {
            EXPECT_TRUE(GlobalHotKey::create(code, 4096 | 2048, [] {})) << "key code " << code;
        }
    }
}

struct UnavailableCase {
    const char* name;
    // Null: no DISPLAY at all; empty: the test's own server.
    const char* display;
    uint32_t keyCode;
};

void PrintTo(const UnavailableCase& c, std::ostream* out) {
    *out << c.name;
}

class X11GlobalHotKeyUnavailable : public X11GlobalHotKey,
                                   public testing::WithParamInterface<UnavailableCase> {};

// Each case must end in a null result, not in a crash or a hot key that never fires.
TEST_P(X11GlobalHotKeyUnavailable, YieldsNothing) {
    const UnavailableCase& c = GetParam();
    // DISPLAY changes only after SetUp, when the test's server is up and the service is already
    // installed.
    if (c.display == nullptr) {
        qunsetenv("DISPLAY");
    } else if (*c.display != '\0') {
        qputenv("DISPLAY", c.display);
    }
    EXPECT_EQ(GlobalHotKey::create(c.keyCode, option, [] {}), nullptr);
}

// KeyCodeOutsideTheTable keeps the working display, so the refusal can only come from the key
// code. The other two use a valid key and take the display away.
INSTANTIATE_TEST_SUITE_P(
    Refusals, X11GlobalHotKeyUnavailable,
    testing::Values(UnavailableCase{"NoDisplay", nullptr, optionSpaceCode},
                    UnavailableCase{"UnreachableDisplay", ":65000", optionSpaceCode},
                    UnavailableCase{"KeyCodeOutsideTheTable", "", 115}),
    [](const testing::TestParamInfo<UnavailableCase>& info) { return info.param.name; });

} // namespace
