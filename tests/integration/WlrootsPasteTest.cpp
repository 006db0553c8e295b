// Our own Wayland clipboard and keyboard on a real headless sway: the paste into native Qt and
// GTK fields and into a terminal, the clipboard as other programs read it and as a paste leaves
// it (on KWin too), and a session without the protocols.
#include "DeliverNow.h"
#include "FootTerminal.h"
#include "HeadlessSway.h"
#include "HeadlessWeston.h"
#include "KWinCompositor.h"
#include "Linux/Wayland/DataControlClipboard.h"
#include "Linux/Wayland/DataControlClipboardSnapshot.h"
#include "Linux/Wayland/SeatKeymap.h"
#include "Linux/Wayland/SwayFocusedWindow.h"
#include "Linux/Wayland/VirtualKeyboardDevice.h"
#include "Linux/Wayland/WaylandConnection.h"
#include "Linux/Wayland/WaylandVirtualKeyboard.h"
#include "NoWorkspace.h"
#include "PrivateSessionBus.h"
#include "SamplePicture.h"
#include "Services/AppSettings.h"
#include "Services/InMemoryPreferencesStore.h"
#include "Services/SystemTextInjector.h"
#include "Services/TerminalWindows.h"
#include "TextFieldApp.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

#include <memory>
#include <ostream>

namespace tolvan {
void PrintTo(const Delivery& delivery, std::ostream* out) {
    *out << (delivery.kind() == Delivery::Kind::pasted ? "pasted" : "copiedOnly: ")
         << QString::fromStdU16String(delivery.reason()).toStdString();
}
} // namespace tolvan

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.left(200).toStdString() << (text.size() > 200 ? "…" : "") << '"';
}

namespace {

using tolvan::DataControlClipboard;
using tolvan::Delivery;
using tolvan::SystemTextInjector;
using tolvan::VirtualKeyboardDevice;
using tolvan::WaylandConnection;
using tolvan::WaylandVirtualKeyboard;
using tolvan::testing::deliverNow;
using tolvan::testing::samplePicture;
namespace SeatKeymap = tolvan::SeatKeymap;
using tolvan::testing::FootTerminal;
using tolvan::testing::HeadlessSway;
using tolvan::testing::HeadlessWeston;
using tolvan::testing::KWinCompositor;
using tolvan::testing::NoWorkspace;
using tolvan::testing::TextFieldApp;
using tolvan::testing::WaylandCompositor;

constexpr int kTimeoutMs = 15000;
const QString kOddText =
    QStringLiteral("Straße åäö ÅÄÖ 👋🏽 – שלום עולם, مرحبا");

// A program run to its end while our event loop serves the clipboard.
struct ProgramRun {
    bool finished = false;
    QByteArray output;
};

ProgramRun run(const QProcessEnvironment& environment, const QString& program,
               const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    ProgramRun result;
    result.finished =
        QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kTimeoutMs);
    result.output = process.readAllStandardOutput();
    return result;
}

QString pastedByWlPaste(const HeadlessSway& sway) {
    return QString::fromUtf8(
        run(sway.clientEnvironment(), QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")})
            .output);
}

// Our connection, clipboard and keyboard, as the app makes them, on the test's compositor.
class WlrootsPasteTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sway.isReady()) << sway.error().toStdString(); }

    HeadlessSway sway;
    WaylandConnection connection;
    DataControlClipboard clipboard{connection};
    WaylandVirtualKeyboard keyboard{connection};
    NoWorkspace workspace;
    SystemTextInjector injector{clipboard, keyboard, workspace};
};

TEST_F(WlrootsPasteTest, SwayOffersBothProtocols) {
    const WaylandConnection::Offers offers = WaylandConnection::offersOf();
    EXPECT_TRUE(offers.virtualKeyboard);
    EXPECT_TRUE(offers.dataControl);
    EXPECT_TRUE(clipboard.isAvailable());
    EXPECT_TRUE(keyboard.maySendKeystrokes());
}

TEST_F(WlrootsPasteTest, EachDeliveryLandsOnceInANativeQtField) {
    QProcessEnvironment environment = sway.clientEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    TextFieldApp target(environment);
    ASSERT_TRUE(target.isReady()) << sway.log().toStdString();
    const QString first = QStringLiteral("Ship it. ");

    EXPECT_EQ(deliverNow(injector, first), Delivery::pasted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return target.text() == first; }, kTimeoutMs));
    EXPECT_EQ(deliverNow(injector, kOddText), Delivery::pasted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return target.text() == first + kOddText; }, kTimeoutMs));
    // A second paste of the same delivery would show by now.
    QTest::qWait(300);
    EXPECT_EQ(target.text(), first + kOddText);
}

// A test's own keyboard beside the app's, for keys the app never sends.
std::unique_ptr<VirtualKeyboardDevice> primedKeyboard(WaylandConnection& connection) {
    auto device = VirtualKeyboardDevice::create(connection, SeatKeymap::userKeymap(connection));
    if (device != nullptr) {
        device->pressChord(*device->keycodesOf({XKB_KEY_Shift_L}));
        connection.flush();
    }
    return device;
}

// The compositor drops the first keys of a new keyboard: the app and the test wait this long
// after priming theirs.
void letKeyboardsPrime() {
    QTest::qWait(300);
}

// The shortcut's keys, still down on the user's own keyboard when the paste is sent, stay out of
// the chord: the field gets the text, not Control+Alt+V.
TEST_F(WlrootsPasteTest, StillPastesWhileTheShortcutsKeysAreHeld) {
    QProcessEnvironment environment = sway.clientEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    TextFieldApp target(environment);
    ASSERT_TRUE(target.isReady()) << sway.log().toStdString();
    const std::unique_ptr<VirtualKeyboardDevice> user = primedKeyboard(connection);
    ASSERT_NE(user, nullptr);
    letKeyboardsPrime();
    const std::vector<std::uint32_t> shortcut =
        *user->keycodesOf({XKB_KEY_Control_L, XKB_KEY_Alt_L, XKB_KEY_d});
    user->hold(shortcut);
    connection.flush();

    EXPECT_EQ(deliverNow(injector, kOddText), Delivery::pasted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return target.text() == kOddText; }, kTimeoutMs));
    user->release(shortcut);
    connection.flush();
}

// GTK 3 loses keys sent with a keymap uploaded per key: the paste and a Return, each sent by
// keycode in one keymap, reach a GTK 3 dialog, which prints its field's text on Return.
TEST_F(WlrootsPasteTest, ThePasteLandsInAGtkField) {
    QProcess zenity;
    QProcessEnvironment environment = sway.clientEnvironment();
    environment.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("wayland"));
    zenity.setProcessEnvironment(environment);
    zenity.start(QStringLiteral("zenity"), {QStringLiteral("--entry")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return sway.focusedAppId() == QStringLiteral("zenity"); },
                                kTimeoutMs))
        << sway.log().toStdString();
    const std::unique_ptr<VirtualKeyboardDevice> test = primedKeyboard(connection);
    ASSERT_NE(test, nullptr);

    EXPECT_EQ(deliverNow(injector, kOddText), Delivery::pasted());
    letKeyboardsPrime();
    test->pressChord(*test->keycodesOf({XKB_KEY_Return}));
    connection.flush();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return zenity.state() == QProcess::NotRunning; }, kTimeoutMs));
    EXPECT_EQ(QString::fromUtf8(zenity.readAllStandardOutput()), kOddText + QLatin1Char('\n'));
    zenity.kill();
    zenity.waitForFinished();
}

// The keyboard takes the layout the seat's keyboard has (here a German one, as another keyboard
// of the seat left it), not a default one.
TEST_F(WlrootsPasteTest, TheKeyboardTakesTheSeatsLayout) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names german{
        .rules = nullptr, .model = nullptr, .layout = "de", .variant = nullptr, .options = nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &german, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const QByteArray germanKeymap(text);
    std::free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    auto germanKeyboard = VirtualKeyboardDevice::create(connection, germanKeymap);
    ASSERT_NE(germanKeyboard, nullptr);
    germanKeyboard->pressChord(*germanKeyboard->keycodesOf({XKB_KEY_Shift_L}));
    ASSERT_TRUE(connection.roundtrip());

    WaylandConnection later;
    EXPECT_EQ(SeatKeymap::userKeymap(later), germanKeymap);
}

struct ClipboardCase {
    const char* name;
    QString text;
};

void PrintTo(const ClipboardCase& c, std::ostream* out) {
    *out << c.name;
}

const ClipboardCase clipboardCases[] = {
    {"plain", QStringLiteral("Ship the fix today.")},
    {"oddUnicode", kOddText},
    {"oneMegabyte", QString(1 << 20, QLatin1Char('x')) + kOddText},
};

class DataControlTest : public WlrootsPasteTest,
                        public testing::WithParamInterface<ClipboardCase> {};

// Set from this process, which has no window: other programs read it whole.
TEST_P(DataControlTest, OtherProgramsReadTheTextWhole) {
    clipboard.setText(GetParam().text);
    EXPECT_EQ(pastedByWlPaste(sway), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, DataControlTest, testing::ValuesIn(clipboardCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WlrootsPasteTest, EveryTextTypeIsOffered) {
    clipboard.setText(kOddText);
    const QStringList types =
        QString::fromUtf8(run(sway.clientEnvironment(), QStringLiteral("wl-paste"),
                              {QStringLiteral("--list-types")})
                              .output)
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(types, (QStringList{QStringLiteral("text/plain;charset=utf-8"),
                                  QStringLiteral("text/plain"), QStringLiteral("UTF8_STRING"),
                                  QStringLiteral("TEXT"), QStringLiteral("STRING")}));
}

TEST_F(WlrootsPasteTest, AnotherProgramsCopyReplacesOurs) {
    QSignalSpy replaced(&clipboard, &DataControlClipboard::replaced);
    clipboard.setText(QStringLiteral("first"));
    clipboard.setText(QStringLiteral("second"));
    EXPECT_EQ(pastedByWlPaste(sway), QStringLiteral("second"));
    // Our own first text's source is gone without a word.
    EXPECT_EQ(replaced.count(), 0);

    EXPECT_TRUE(run(sway.clientEnvironment(), QStringLiteral("wl-copy"), {QStringLiteral("theirs")})
                    .finished);
    EXPECT_TRUE(QTest::qWaitFor([&] { return replaced.count() == 1; }, kTimeoutMs));
    EXPECT_EQ(pastedByWlPaste(sway), QStringLiteral("theirs"));
}

// The app's own choice of chord on sway, from the focused window's app_id in sway's tree.
class SwayTerminalAwareTest : public WlrootsPasteTest {
protected:
    tolvan::InMemoryPreferencesStore store;
    tolvan::AppSettings settings{store};
    tolvan::SwayFocusedWindow focusedWindow{sway.ipcSocket()};
    tolvan::TerminalPasteChord chord{focusedWindow, settings};
    SystemTextInjector terminalAwareInjector{
        clipboard, keyboard, workspace, {[this] { return chord.forFocusedWindow(); }, {}, nullptr}};
};

struct TerminalCase {
    const char* name;
    // foot's own app_id when empty.
    QString appId;
    QStringList addedClasses;
    // What cat receives: the sentence on Ctrl+Shift+V, the control character on Ctrl+V.
    QByteArray received;
};

void PrintTo(const TerminalCase& c, std::ostream* out) {
    *out << c.name;
}

const QByteArray kSentence = QByteArrayLiteral("echo Straße – café 👋");

const TerminalCase terminalCases[] = {
    {"builtInFoot", {}, {}, kSentence},
    {"addedInSettings", QStringLiteral("cool-term"), {QStringLiteral("Cool-Term")}, kSentence},
    {"unknownTerminalGetsCtrlV", QStringLiteral("cool-term"), {}, QByteArrayLiteral("\x16")},
};

class FootPasteTest : public SwayTerminalAwareTest,
                      public testing::WithParamInterface<TerminalCase> {};

TEST_P(FootPasteTest, TheTerminalInFocusGetsTheSentenceOnCtrlShiftV) {
    settings.setTerminalWindowClasses(GetParam().addedClasses);
    FootTerminal terminal(sway, GetParam().appId);
    ASSERT_TRUE(terminal.isReady()) << sway.log().toStdString();

    EXPECT_EQ(deliverNow(terminalAwareInjector, QString::fromUtf8(kSentence)), Delivery::pasted());
    const QByteArray& expected = GetParam().received;
    static_cast<void>(
        QTest::qWaitFor([&] { return terminal.received().size() >= expected.size(); }, kTimeoutMs));
    // A little longer, so that a second paste would show too.
    QTest::qWait(300);
    EXPECT_EQ(terminal.received(), expected);
}

INSTANTIATE_TEST_SUITE_P(Terminals, FootPasteTest, testing::ValuesIn(terminalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// wl-copy serves the picture from the background until another program takes the clipboard.
void copyPicture(const WaylandCompositor& sway, const QByteArray& png) {
    ASSERT_TRUE(run(sway.clientEnvironment(), QStringLiteral("wl-copy"),
                    {QStringLiteral("--type"), QStringLiteral("image/png")}, png)
                    .finished);
}

QByteArray clipboardIn(const WaylandCompositor& sway, const QString& type) {
    return run(sway.clientEnvironment(), QStringLiteral("wl-paste"),
               {QStringLiteral("--no-newline"), QStringLiteral("--type"), type})
        .output;
}

QStringList clipboardTypes(const WaylandCompositor& sway) {
    return QString::fromUtf8(run(sway.clientEnvironment(), QStringLiteral("wl-paste"),
                                 {QStringLiteral("--list-types")})
                                 .output)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// "Keep my clipboard" on, the way the app wires it on data-control.
class DataControlKeepClipboardTest : public WlrootsPasteTest {
protected:
    tolvan::DataControlClipboardSnapshot snapshot{connection, clipboard};
    SystemTextInjector keepingInjector{
        clipboard, keyboard, workspace, {{}, [] { return true; }, &snapshot}};
    const QByteArray picture = samplePicture();
};

TEST_F(DataControlKeepClipboardTest, ThePictureIsBackOnceTheFieldHasPastedTheText) {
    QProcessEnvironment environment = sway.clientEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    TextFieldApp target(environment);
    ASSERT_TRUE(target.isReady()) << sway.log().toStdString();
    copyPicture(sway, picture);
    ASSERT_EQ(clipboardIn(sway, QStringLiteral("image/png")), picture);

    EXPECT_EQ(deliverNow(keepingInjector, kOddText), Delivery::pasted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return target.text() == kOddText; }, kTimeoutMs));
    EXPECT_EQ(clipboardTypes(sway), QStringList{QStringLiteral("image/png")});
    EXPECT_EQ(clipboardIn(sway, QStringLiteral("image/png")), picture);

    // A second take keeps what the first put back, now served by this process itself.
    EXPECT_EQ(deliverNow(keepingInjector, QStringLiteral(" Again.")), Delivery::pasted());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return target.text() == kOddText + QStringLiteral(" Again."); }, kTimeoutMs));
    EXPECT_EQ(clipboardIn(sway, QStringLiteral("image/png")), picture);
}

// The snapshot on each compositor that offers data-control, with wl-paste as the app that pastes:
// the picture another program copied is read whole, our text is served to the next reader, and
// then the picture is back.
struct CompositorCase {
    const char* name;
    std::unique_ptr<WaylandCompositor> (*start)();
};

void PrintTo(const CompositorCase& c, std::ostream* out) {
    *out << c.name;
}

const CompositorCase compositorCases[] = {
    {"sway",
     []() -> std::unique_ptr<WaylandCompositor> { return std::make_unique<HeadlessSway>(); }},
    // KWin keeps its global shortcuts on the session bus the test gives it.
    {"kwin",
     []() -> std::unique_ptr<WaylandCompositor> {
         return std::make_unique<KWinCompositor>(QProcessEnvironment::systemEnvironment());
     }},
};

class ClipboardSnapshotTest : public testing::TestWithParam<CompositorCase> {};

TEST_P(ClipboardSnapshotTest, KeepsAPictureWhileAnotherProgramReadsTheText) {
    tolvan::testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.isReady()) << bus.error().toStdString();
    const std::unique_ptr<WaylandCompositor> compositor = GetParam().start();
    ASSERT_TRUE(compositor->isReady()) << compositor->error().toStdString();
    WaylandConnection connection;
    DataControlClipboard clipboard(connection);
    tolvan::DataControlClipboardSnapshot snapshot(connection, clipboard);
    ASSERT_TRUE(clipboard.isAvailable());
    const QByteArray picture = samplePicture();
    copyPicture(*compositor, picture);

    const std::optional<tolvan::ClipboardContents> before = snapshot.contents();
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(*before, (tolvan::ClipboardContents{{QStringLiteral("image/png"), picture}}));
    clipboard.setText(kOddText);
    QCoro::Task<> reading = snapshot.pastedTextRead(std::chrono::milliseconds(kTimeoutMs));
    EXPECT_EQ(QString::fromUtf8(clipboardIn(*compositor, QStringLiteral("text/plain"))), kOddText);
    QCoro::waitFor(reading);
    snapshot.restore(*before);

    EXPECT_EQ(clipboardTypes(*compositor), QStringList{QStringLiteral("image/png")});
    EXPECT_EQ(clipboardIn(*compositor, QStringLiteral("image/png")), picture);
    // Read again, it comes from this process now.
    EXPECT_EQ(snapshot.contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Compositors, ClipboardSnapshotTest, testing::ValuesIn(compositorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether a clipboard keeper of the built app serves this compositor's clipboard; other tests'
// keepers may run meanwhile.
bool keeperRunsOn(const HeadlessSway& sway) {
    const QByteArray command = QByteArray(TOLVAN_BINARY) + '\0' + "keep-clipboard" + '\0';
    const QByteArray runtimeDir = "XDG_RUNTIME_DIR=" + QFile::encodeName(sway.runtimeDir()) + '\0';
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll() == command &&
            environment.open(QIODevice::ReadOnly) && environment.readAll().contains(runtimeDir)) {
            return true;
        }
    }
    return false;
}

// `tolvan copy-latest` with no app running hands the text to a keeper that serves it through
// data-control after the command has ended, until another program copies something.
TEST(CopyLatestOnSway, TheKeeperServesTheLatestTranscriptUntilReplaced) {
    tolvan::testing::PrivateSessionBus bus;
    HeadlessSway sway;
    ASSERT_TRUE(bus.isReady() && sway.isReady()) << sway.error().toStdString();
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("config/tolvan"));
    QFile preferences(home.filePath(QStringLiteral("config/tolvan/preferences.json")));
    ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
    preferences.write(QJsonDocument(QJsonObject{{QStringLiteral("latestTranscriptText"),
                                                 kOddText + QLatin1Char(' ')}})
                          .toJson());
    preferences.close();
    QProcessEnvironment environment = sway.clientEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));

    const ProgramRun command =
        run(environment, QStringLiteral(TOLVAN_BINARY), {QStringLiteral("copy-latest")});
    ASSERT_TRUE(command.finished);
    EXPECT_EQ(command.output, QByteArray("Copied the latest Tolvan transcript.\n"));
    EXPECT_EQ(pastedByWlPaste(sway), kOddText);
    EXPECT_TRUE(keeperRunsOn(sway));

    // Another copy takes over: the keeper leaves.
    ASSERT_TRUE(run(environment, QStringLiteral("wl-copy"), {QStringLiteral("theirs")}).finished);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !keeperRunsOn(sway); }, kTimeoutMs));
    EXPECT_EQ(pastedByWlPaste(sway), QStringLiteral("theirs"));
}

// The compositor goes away under a running app: the connection notices, and the keyboard and
// clipboard say they can't be used instead of failing silently or crashing.
TEST(LostCompositor, KeyboardAndClipboardBecomeUnavailable) {
    auto sway = std::make_unique<HeadlessSway>();
    ASSERT_TRUE(sway->isReady()) << sway->error().toStdString();
    WaylandConnection connection;
    DataControlClipboard clipboard(connection);
    WaylandVirtualKeyboard keyboard(connection);
    QSignalSpy lost(&connection, &WaylandConnection::lost);
    ASSERT_TRUE(keyboard.maySendKeystrokes());

    sway.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return lost.count() == 1; }, kTimeoutMs));
    EXPECT_FALSE(connection.isConnected());
    EXPECT_FALSE(keyboard.maySendKeystrokes());
    QCoro::Task<tolvan::PlatformKeyboard::PasteResult> pasting =
        keyboard.postPasteChord(tolvan::PlatformKeyboard::PasteChord::controlV);
    EXPECT_EQ(QCoro::waitFor(pasting), tolvan::PlatformKeyboard::PasteResult::noEventSource);
    EXPECT_FALSE(clipboard.isAvailable());
    clipboard.setText(QStringLiteral("nowhere to go"));
}

// Sessions whose compositor offers neither protocol: nothing is offered, the keyboard and the
// clipboard say so, and a take is copied only, with the reason.
struct WithoutProtocolsCase {
    const char* name;
    bool compositorRuns;
};

void PrintTo(const WithoutProtocolsCase& c, std::ostream* out) {
    *out << c.name;
}

const WithoutProtocolsCase withoutProtocolsCases[] = {
    {"noCompositor", false},
    {"westonWithoutThem", true},
};

class WithoutWlrootsProtocols : public testing::TestWithParam<WithoutProtocolsCase> {};

TEST_P(WithoutWlrootsProtocols, NothingIsOfferedAndTheTextIsOnlyCopied) {
    std::unique_ptr<HeadlessWeston> weston;
    if (GetParam().compositorRuns) {
        weston = std::make_unique<HeadlessWeston>();
        ASSERT_TRUE(weston->isReady()) << weston->error().toStdString();
    } else {
        qputenv("WAYLAND_DISPLAY", "tolvan-no-such-display");
    }
    const WaylandConnection::Offers offers = WaylandConnection::offersOf();
    WaylandConnection connection;
    DataControlClipboard clipboard(connection);
    WaylandVirtualKeyboard keyboard(connection);
    NoWorkspace workspace;
    SystemTextInjector injector(clipboard, keyboard, workspace);

    EXPECT_FALSE(offers.virtualKeyboard);
    EXPECT_FALSE(offers.dataControl);
    EXPECT_EQ(connection.isConnected(), GetParam().compositorRuns);
    EXPECT_FALSE(clipboard.isAvailable());
    EXPECT_FALSE(keyboard.maySendKeystrokes());
    EXPECT_EQ(deliverNow(injector, QStringLiteral("kept")),
              Delivery::copiedOnly(u"Tolvan can't send keystrokes in this session."));
    if (!GetParam().compositorRuns) {
        qunsetenv("WAYLAND_DISPLAY");
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, WithoutWlrootsProtocols,
                         testing::ValuesIn(withoutProtocolsCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
