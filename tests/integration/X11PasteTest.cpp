// The paste into another application on a real X server: clipboard and XTEST keystrokes, with and
// without keys still held, into terminals, keeping the clipboard, and on a server without XTEST.
// Runs its own private Xvfb displays.
#include "DeliverNow.h"
#include "Linux/QtClipboard.h"
#include "Linux/X11ClipboardSnapshot.h"
#include "Linux/X11FocusedWindow.h"
#include "Linux/X11Keyboard.h"
#include "NoWorkspace.h"
#include "SamplePicture.h"
#include "Services/AppSettings.h"
#include "Services/InMemoryPreferencesStore.h"
#include "Services/SystemTextInjector.h"
#include "Services/TerminalWindows.h"
#include "TerminalApp.h"
#include "TextFieldApp.h"
#include "XvfbDisplay.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <memory>
#include <ostream>

namespace tolvan {
// Sits in the namespace of Delivery because GoogleTest finds PrintTo by the namespace of its
// argument. A failed comparison then shows the reason text too, not just that the two values
// differ.
void PrintTo(const Delivery& delivery, std::ostream* out) {
    *out << (delivery.kind() == Delivery::Kind::pasted ? "pasted" : "copiedOnly: ")
         << QString::fromStdU16String(delivery.reason()).toStdString();
}
} // namespace tolvan

// Declared outside the namespaces because QString lives in the global one, where GoogleTest looks
// it up. The quotes make a trailing space visible, as in "Ship it. ".
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

using tolvan::Delivery;
using tolvan::PlatformKeyboard;
using tolvan::SystemTextInjector;
using tolvan::X11Keyboard;

namespace {

using tolvan::testing::deliverNow;
using tolvan::testing::samplePicture;

// Upper bound for waits that end as soon as their condition holds. Only a failing test spends the
// full ten seconds.
constexpr int startTimeoutMs = 10000;

using tolvan::testing::NoWorkspace;
using tolvan::testing::TerminalApp;
using tolvan::testing::TextFieldApp;
using tolvan::testing::XvfbDisplay;

// Set up by main before the application object: Qt's own connection, and so the clipboard, is
// on this display.
XvfbDisplay* sessionDisplay = nullptr;

// Starts from this process's own environment so that PATH and the like still reach the child; only
// the display is replaced.
QProcessEnvironment environmentFor(const QByteArray& display) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    return environment;
}

// Runs a short X client to its end; our event loop keeps serving the clipboard meanwhile.
QString run(const QString& program, const QStringList& arguments,
            const QByteArray& display = sessionDisplay->name().toLatin1()) {
    QProcess process;
    process.setProcessEnvironment(environmentFor(display));
    process.start(program, arguments);
    // Waiting inside the event loop is essential. When xclip asks for text that this process owns,
    // Qt has to answer the request, so a blocking waitForFinished would leave the two waiting for
    // each other.
    const bool finished =
        QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, startTimeoutMs);
    EXPECT_TRUE(finished) << program.toStdString() << " did not finish";
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads through a separate client, so the result is what another program would get from the X
// server and not what Qt remembers having set.
QString clipboardText() {
    return run(QStringLiteral("xclip"),
               {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
}

// Waits for the field to hold the text, then a little longer so that a second paste would show too.
QString settledText(const TextFieldApp& field, const QString& expected) {
    // The outcome is dropped on purpose: the caller compares the returned text, which gives a
    // failure message with the actual contents. With an empty expected text and an empty field
    // this ends at once, and only the fixed wait below gives stray input time to arrive.
    static_cast<void>(QTest::qWaitFor([&] { return field.text() == expected; }, startTimeoutMs));
    QTest::qWait(300);
    return field.text();
}

// The keyboard is left to the tests and derived fixtures, since some tests point it at a display
// without XTEST while the clipboard stays on the session display.
class X11PasteTest : public testing::Test {
protected:
    tolvan::QtClipboard clipboard;
    NoWorkspace workspace;
};

TEST_F(X11PasteTest, EachDeliveryLandsOnceInTheFocusedFieldAndStaysOnTheClipboard) {
    TextFieldApp target(environmentFor(sessionDisplay->name().toLatin1()));
    ASSERT_TRUE(target.isReady());
    X11Keyboard keyboard;
    SystemTextInjector injector(clipboard, keyboard, workspace);
    const QString first = QStringLiteral("Ship it. ");
    // Covers two-byte and three-byte UTF-8 characters and an emoji that takes two UTF-16 units.
    // The field gathers both deliveries, while the clipboard must hold just this second one.
    const QString second = QStringLiteral("Straße – café 👋");

    EXPECT_EQ(deliverNow(injector, first), Delivery::pasted());
    EXPECT_EQ(settledText(target, first), first);
    EXPECT_EQ(deliverNow(injector, second), Delivery::pasted());
    EXPECT_EQ(settledText(target, first + second), first + second);
    EXPECT_EQ(clipboardText(), second);
}

// Spoken line breaks arrive as line breaks in a field that takes them.
TEST_F(X11PasteTest, LineBreaksArriveAsLineBreaks) {
    TextFieldApp target(environmentFor(sessionDisplay->name().toLatin1()),
                        TextFieldApp::Lines::many);
    ASSERT_TRUE(target.isReady());
    X11Keyboard keyboard;
    SystemTextInjector injector(clipboard, keyboard, workspace);
    const QString letter = QStringLiteral("Dear John,\nThanks for the letter.\n\nBye. ");

    EXPECT_EQ(deliverNow(injector, letter), Delivery::pasted());
    EXPECT_EQ(settledText(target, letter), letter);
}

// xdotool key names held down while the paste is made.
struct HeldKeysCase {
    // Also becomes the suffix of the test name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    QString keys;
    // Whether another client holds a grab on exactly these keys, as the dictation shortcut does.
    bool grabbed;
};

void PrintTo(const HeldKeysCase& c, std::ostream* out) {
    *out << c.name;
}

// Each row would spoil a plain chord if the held keys leaked into it: with Alt down, Ctrl+V
// reaches the field as Ctrl+Alt+V.
const HeldKeysCase heldKeysCases[] = {
    {"alt", QStringLiteral("alt"), false},
    {"superShift", QStringLiteral("super+shift"), false},
    {"grabbedAltSpace", QStringLiteral("alt+space"), true},
};

// Another client's grab of Alt+Space, like the global shortcut's.
class AltSpaceGrab {
public:
    // Opens its own connection because a grab belongs to the client that made it. Pressing Space
    // with Alt down activates the grab, and until Space is released key events go to this client
    // instead of the focused field.
    AltSpaceGrab()
        : display_(XOpenDisplay(sessionDisplay->name().toLatin1().constData()), &XCloseDisplay) {
        root_ = DefaultRootWindow(display_.get());
        key_ = XKeysymToKeycode(display_.get(), XK_space);
        XGrabKey(display_.get(), key_, Mod1Mask, root_, False, GrabModeAsync, GrabModeAsync);
        // Xlib only queues the request; the sync makes sure the server has the grab before a key
        // goes down. A grab set after the press would not be triggered by it.
        XSync(display_.get(), False);
    }
    // Runs before the connection is closed, since members are destroyed after the destructor body.
    ~AltSpaceGrab() {
        XUngrabKey(display_.get(), key_, Mod1Mask, root_);
        XSync(display_.get(), False);
    }
    AltSpaceGrab(const AltSpaceGrab&) = delete;
    AltSpaceGrab& operator=(const AltSpaceGrab&) = delete;

private:
    std::unique_ptr<Display, decltype(&XCloseDisplay)> display_;
    Window root_ = 0;
    int key_ = 0;
};

class HeldKeysTest : public X11PasteTest, public testing::WithParamInterface<HeldKeysCase> {};

TEST_P(HeldKeysTest, StillPastePlainCtrlVIntoTheFocusedField) {
    TextFieldApp target(environmentFor(sessionDisplay->name().toLatin1()));
    ASSERT_TRUE(target.isReady());
    X11Keyboard keyboard;
    SystemTextInjector injector(clipboard, keyboard, workspace);
    std::unique_ptr<AltSpaceGrab> grab;
    if (GetParam().grabbed) {
        grab = std::make_unique<AltSpaceGrab>();
    }
    const QString text = QStringLiteral("Held keys stay out");

    // xdotool exits after this, but the server keeps the keys pressed until something releases
    // them, so they are still down when the delivery starts.
    run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), GetParam().keys});
    EXPECT_EQ(deliverNow(injector, text), Delivery::pasted());
    EXPECT_EQ(settledText(target, text), text);
    // The display is shared by the tests of this process, so a key left down would change the next
    // one's input. The checks above are EXPECT and not ASSERT so that a failure still reaches this
    // release.
    run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), GetParam().keys});
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldKeysTest, testing::ValuesIn(heldKeysCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The app's own choice of chord, from the focused window's WM_CLASS.
class TerminalAwarePasteTest : public X11PasteTest {
protected:
    // Declaration order matters from here on: settings is built on store, chord on focusedWindow
    // and settings, and the injector's callback uses chord. Members are built in this order and
    // destroyed in reverse.
    tolvan::InMemoryPreferencesStore store;
    tolvan::AppSettings settings{store};
    tolvan::X11FocusedWindow focusedWindow;
    tolvan::TerminalPasteChord chord{focusedWindow, settings};
    X11Keyboard keyboard;
    // The chord is passed as a callback, not a value, because the injector is built before the
    // test changes the settings or opens a window. The other two choices, which KeepClipboardTest
    // fills in, stay empty here.
    SystemTextInjector injector{
        clipboard, keyboard, workspace, {[this] { return chord.forFocusedWindow(); }, {}, nullptr}};
};

struct TerminalCase {
    const char* name;
    QString instanceName;
    QString className;
    QStringList addedClasses;
    // What cat receives: the sentence on Ctrl+Shift+V, the control character on Ctrl+V.
    QByteArray received;
};

void PrintTo(const TerminalCase& c, std::ostream* out) {
    *out << c.name;
}

// Must stay above terminalCases, which copies it during static initialisation. It has no line
// break, so none is expected back from the terminal.
const QByteArray sentence = QByteArrayLiteral("echo Straße – café 👋");

// The last two rows open the same window and differ only in the added class, so the setting alone
// decides the chord. That entry is lower case while the window says CoolTerm, so the match must
// not depend on case. V is the 22nd letter, which makes Ctrl+V the control character 0x16.
const TerminalCase terminalCases[] = {
    {"builtInXterm", QStringLiteral("xterm"), QStringLiteral("XTerm"), {}, sentence},
    {"addedInSettings",
     QStringLiteral("cool-term"),
     QStringLiteral("CoolTerm"),
     {QStringLiteral("coolterm")},
     sentence},
    {"unknownTerminalGetsCtrlV",
     QStringLiteral("cool-term"),
     QStringLiteral("CoolTerm"),
     {},
     QByteArrayLiteral("\x16")},
};

class TerminalPasteTest : public TerminalAwarePasteTest,
                          public testing::WithParamInterface<TerminalCase> {};

TEST_P(TerminalPasteTest, TheTerminalInFocusGetsTheSentenceOnCtrlShiftV) {
    // Set after the injector exists, so the row passes only if the class list is read at delivery
    // time. An empty list leaves just the built-in terminals.
    settings.setTerminalWindowClasses(GetParam().addedClasses);
    TerminalApp terminal(environmentFor(sessionDisplay->name().toLatin1()), GetParam().instanceName,
                         GetParam().className);
    ASSERT_TRUE(terminal.isReady());

    EXPECT_EQ(deliverNow(injector, QString::fromUtf8(sentence)), Delivery::pasted());
    const QByteArray& expected = GetParam().received;
    // Counts bytes, not characters: the sentence is 27 bytes in UTF-8, the control character one.
    // Using "at least" ends the wait early when too much arrives, and the comparison below then
    // reports it.
    static_cast<void>(QTest::qWaitFor([&] { return terminal.received().size() >= expected.size(); },
                                      startTimeoutMs));
    // A little longer, so that a second paste would show too.
    QTest::qWait(300);
    EXPECT_EQ(terminal.received(), expected);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalPasteTest, testing::ValuesIn(terminalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the terminal cases: the same chord lookup must leave a window that is not a
// terminal with the ordinary chord.
TEST_F(TerminalAwarePasteTest, AnOrdinaryFieldStillGetsCtrlV) {
    TextFieldApp target(environmentFor(sessionDisplay->name().toLatin1()));
    ASSERT_TRUE(target.isReady());
    const QString text = QStringLiteral("Not a terminal");

    EXPECT_EQ(deliverNow(injector, text), Delivery::pasted());
    EXPECT_EQ(settledText(target, text), text);
}

// xclip serves the picture from the background until another program takes the clipboard.
void copyPicture(const QByteArray& png) {
    // An ASSERT here leaves only this helper, not the calling test, so callers check the clipboard
    // themselves before going on.
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(png);
    // xclip opens the file by name in another process and would miss bytes still in our write
    // buffer. It has read the file by the time its foreground process ends, so the file may be
    // removed on return.
    file.flush();
    run(QStringLiteral("xclip"),
        {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
         QStringLiteral("image/png"), QStringLiteral("-i"), file.fileName()});
}

// Does not go through run(), which decodes the output as UTF-8. A PNG starts with the byte 0x89,
// which is not valid UTF-8, so the picture would be damaged.
QByteArray clipboardPicture() {
    QProcess process;
    process.setProcessEnvironment(environmentFor(sessionDisplay->name().toLatin1()));
    process.start(QStringLiteral("xclip"),
                  {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                   QStringLiteral("image/png"), QStringLiteral("-o")});
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, startTimeoutMs));
    return process.readAllStandardOutput();
}

// "Keep my clipboard" on, the way the app wires it on X11.
class KeepClipboardTest : public X11PasteTest {
protected:
    // Declared before keeping, which holds a pointer to it.
    tolvan::X11ClipboardSnapshot snapshot;
    tolvan::PasteChoices keeping{{}, [] { return true; }, &snapshot};
    const QByteArray picture = samplePicture();
};

TEST_F(KeepClipboardTest, ThePictureIsBackOnceTheTargetHasPasted) {
    TextFieldApp target(environmentFor(sessionDisplay->name().toLatin1()));
    ASSERT_TRUE(target.isReady());
    X11Keyboard keyboard;
    SystemTextInjector injector(clipboard, keyboard, workspace, keeping);
    copyPicture(picture);
    // Makes sure the picture was really there beforehand. The xclip that serves it gives up once
    // the delivery takes the clipboard, so the picture read at the end has to come from the
    // snapshot.
    ASSERT_EQ(clipboardPicture(), picture);
    const QString text = QStringLiteral("Pasted, then gone");

    EXPECT_EQ(deliverNow(injector, text), Delivery::pasted());
    // Comes before the picture check because the target must have fetched the text before the old
    // contents return.
    EXPECT_EQ(settledText(target, text), text);
    EXPECT_EQ(clipboardPicture(), picture);
}

TEST_F(KeepClipboardTest, ACopiedOnlyTakeLeavesItsTextOnTheClipboard) {
    XvfbDisplay noXTest({QStringLiteral("-extension"), QStringLiteral("XTEST")});
    ASSERT_FALSE(noXTest.name().isEmpty());
    // Only the keyboard uses the second display; the clipboard stays on the session display, where
    // the picture is. No paste follows, so putting the picture back would lose the text the user
    // still has to paste by hand.
    X11Keyboard keyboard(noXTest.name().toLatin1());
    SystemTextInjector injector(clipboard, keyboard, workspace, keeping);
    copyPicture(picture);
    ASSERT_EQ(clipboardPicture(), picture);
    const QString text = QStringLiteral("Copied, so kept");

    EXPECT_EQ(deliverNow(injector, text).kind(), Delivery::Kind::copiedOnly);
    EXPECT_EQ(clipboardText(), text);
}

TEST_F(X11PasteTest, WithoutXTestTheTextIsOnlyCopied) {
    XvfbDisplay noXTest({QStringLiteral("-extension"), QStringLiteral("XTEST")});
    ASSERT_FALSE(noXTest.name().isEmpty());
    // The field is on the keyboard's display, so any keystroke that did get through would show up
    // in it.
    TextFieldApp target(environmentFor(noXTest.name().toLatin1()));
    ASSERT_TRUE(target.isReady());
    X11Keyboard keyboard(noXTest.name().toLatin1());
    SystemTextInjector injector(clipboard, keyboard, workspace);
    const QString text = QStringLiteral("Copied, not typed");

    // Compares the reason as well as the kind, so a change to the wording shown to the user has to
    // be made here too.
    EXPECT_EQ(deliverNow(injector, text),
              Delivery::copiedOnly(u"Tolvan can't send keystrokes in this session."));
    EXPECT_EQ(settledText(target, QString()), QString());
    EXPECT_EQ(clipboardText(), text);
}

struct SessionCase {
    const char* name;
    // Which display the keyboard is given.
    enum class Server { session, withoutXTest, unreachable } server;
    bool maySendKeystrokes;
};

void PrintTo(const SessionCase& c, std::ostream* out) {
    *out << c.name;
}

const SessionCase sessionCases[] = {
    {"x11WithXTest", SessionCase::Server::session, true},
    {"x11WithoutXTest", SessionCase::Server::withoutXTest, false},
    {"noXServer", SessionCase::Server::unreachable, false},
};

class SessionTest : public testing::TestWithParam<SessionCase> {};

TEST_P(SessionTest, DecidesWhetherKeystrokesMayBeSent) {
    XvfbDisplay noXTest({QStringLiteral("-extension"), QStringLiteral("XTEST")});
    // Indexed by SessionCase::Server, so the order must match the enum: session is 0, withoutXTest
    // is 1 and unreachable is 2, which picks ":4095".
    const QByteArray names[] = {sessionDisplay->name().toLatin1(), noXTest.name().toLatin1(),
                                QByteArrayLiteral(":4095")};
    X11Keyboard keyboard(names[static_cast<int>(GetParam().server)]);

    EXPECT_EQ(keyboard.maySendKeystrokes(), GetParam().maySendKeystrokes);
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionTest, testing::ValuesIn(sessionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(X11KeyboardTest, WithoutXTestOrServerThereIsNoEventSource) {
    XvfbDisplay noXTest({QStringLiteral("-extension"), QStringLiteral("XTEST")});
    for (const QByteArray& display : {noXTest.name().toLatin1(), QByteArrayLiteral(":4095")}) {
        X11Keyboard keyboard(display);
        // The keyboard is declared before the task and so outlives the coroutine. waitFor runs an
        // event loop until the task is done, which needs the application object from main.
        QCoro::Task<PlatformKeyboard::PasteResult> pasting =
            keyboard.postPasteChord(PlatformKeyboard::PasteChord::controlV);
        EXPECT_EQ(QCoro::waitFor(pasting), PlatformKeyboard::PasteResult::noEventSource)
            << display.constData();
    }
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display, so it also works where Xvfb is not installed.
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    // The developer's own session stays out of it.
    qunsetenv("WAYLAND_DISPLAY");
    // Both variables could steer the code towards a Wayland session even though the tests run on
    // X11.
    qunsetenv("XDG_SESSION_TYPE");
    // Declared before the application object and so destroyed after it: Qt closes its connection
    // while the server is still running.
    XvfbDisplay display;
    if (display.name().isEmpty()) {
        std::fputs("Xvfb did not start\n", stderr);
        return 1;
    }
    // Points at a local of main, which is valid because the tests run inside RUN_ALL_TESTS below.
    sessionDisplay = &display;
    // Has to precede the application object, which picks its platform plugin and connects to the
    // display while it is constructed.
    qputenv("DISPLAY", display.name().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
