// The hot-key take on KDE Plasma's Wayland session with the built app running natively there:
// the shortcut bound through the GlobalShortcuts portal and pressed through KDE's shortcut
// daemon, the text pasted through the RemoteDesktop portal's keyboard into a native Wayland
// field, and kept on the Wayland clipboard and in Tolvan's files.
#include "SpeechTestSupport.h"
#include "WaylandDesktopSession.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

// Runs one dictation take per test in a fresh desktop session, first with portals and then
// without, and compares where the words end up. Both tests bring the session, the recorded speech,
// the app and a text field up in that order, then toggle, speak and toggle again. The app is
// followed from outside through its bus properties: IsDictating shows that the take has begun, and
// DeliveryCount reaching 1 shows that it is over. PrintTo stays outside the unnamed namespace
// because GoogleTest finds it by argument-dependent lookup, which searches QString's own global
// namespace.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using tolvan::testing::WaylandDesktopSession;
using tolvan::testing::wordErrorRate;

const QString kSentence =
    QStringLiteral("Please send the quarterly report to the finance team before Friday.");
// Word error rate is errors over reference words. The sentence has 11 words, so two errors (0.18)
// pass and three (0.27) fail.
constexpr double kMostWordErrors = 0.25;
// KDE names the portal session's shortcut component after the session's token.
const QString kShortcutComponent = QStringLiteral("/component/tolvan_dictation");
const QString kShortcutId = QStringLiteral("toggle-dictation");

// Keeps Qt's event loop running between checks and returns false if the condition still fails
// after capMs.
bool eventually(const std::function<bool()>& condition, int capMs = 30000) {
    return QTest::qWaitFor(condition, capMs);
}

std::string logOf(const WaylandDesktopSession& desktop) {
    return "tolvan said:\n" + desktop.tolvanLog().toStdString() + "\ndesktop said:\n" +
           desktop.desktopLog().toStdString();
}

// Both tests compare this with 1, which relies on the count starting at 0 in each new session.
qint64 deliveries(const WaylandDesktopSession& desktop) {
    return desktop.property(QStringLiteral("DeliveryCount")).toLongLong();
}

bool isDictating(const WaylandDesktopSession& desktop) {
    return desktop.property(QStringLiteral("IsDictating")).toBool();
}

// The components KDE's shortcut daemon holds.
QStringList shortcutComponents(const QDBusConnection& bus) {
    const QDBusMessage list = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"),
        QStringLiteral("org.kde.KGlobalAccel"), QStringLiteral("allComponents"));
    const QDBusMessage reply = bus.call(list);
    QStringList paths;
    // An error or a timeout gives an empty list, so a caller that polls simply asks again.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return paths;
    }
    const QDBusArgument components = reply.arguments().value(0).value<QDBusArgument>();
    components.beginArray();
    // Each extraction moves the cursor on by one element, and that is what ends this loop.
    while (!components.atEnd()) {
        QDBusObjectPath path;
        components >> path;
        paths.append(path.path());
    }
    components.endArray();
    return paths;
}

// What a key press on the bound shortcut does, without a keyboard: KDE's daemon fires it.
bool pressPortalShortcut(const QDBusConnection& bus) {
    const QDBusMessage invoke = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.kglobalaccel"), kShortcutComponent,
        QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("invokeShortcut"));
    QDBusMessage withId = invoke;
    withId << kShortcutId;
    // A reply shows only that the daemon took the call. Whether a take started or stopped has to
    // be read from the app's properties.
    return bus.call(withId).type() == QDBusMessage::ReplyMessage;
}

TEST(KdeTakeTest, PortalShortcutTakeIsPastedIntoANativeWaylandField) {
    WaylandDesktopSession desktop({.hasPortals = true});
    ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
    const QString speech = desktop.recordSentence(QStringLiteral("sentence"), kSentence);
    ASSERT_FALSE(speech.isEmpty());
    ASSERT_TRUE(desktop.startTolvan()) << logOf(desktop);
    EXPECT_TRUE(desktop.property(QStringLiteral("IsHotKeyRegistered")).toBool()) << logOf(desktop);
    // The press is addressed to this component's path, so it has to exist first; otherwise the
    // call gets an error reply and no take starts.
    ASSERT_TRUE(eventually([&] {
        return shortcutComponents(desktop.bus()).contains(kShortcutComponent);
    })) << logOf(desktop);
    ASSERT_TRUE(desktop.openTextField()) << logOf(desktop);

    ASSERT_TRUE(pressPortalShortcut(desktop.bus()));
    // Speech played before the take is running could lose its first words.
    ASSERT_TRUE(eventually([&] { return isDictating(desktop); })) << logOf(desktop);
    ASSERT_TRUE(desktop.speak(speech));
    ASSERT_TRUE(pressPortalShortcut(desktop.bus()));
    ASSERT_TRUE(eventually([&] { return deliveries(desktop) == 1; })) << logOf(desktop);
    // The field is polled because pasted text can arrive after the delivery is counted.
    EXPECT_TRUE(eventually([&] { return !desktop.textFieldText().isEmpty(); }))
        << desktop.textFieldEvents().toStdString() << logOf(desktop);

    const QString pasted = desktop.textFieldText();
    // Only the comparison with the spoken sentence allows for misheard words. The clipboard,
    // latest transcript and history must equal the pasted text exactly.
    EXPECT_LE(wordErrorRate(kSentence, pasted), kMostWordErrors) << pasted.toStdString();
    EXPECT_EQ(desktop.property(QStringLiteral("ErrorMessage")).toString(), QString());
    EXPECT_EQ(desktop.clipboardText(), pasted);
    EXPECT_EQ(desktop.latestTranscriptText(), pasted);
    const auto history = desktop.history();
    // Stops the test here, since indexing an empty history below would be out of range.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].text, pasted);
}

TEST(KdeTakeTest, WithoutAPortalTheTakeStaysOnTheClipboardWithWhatToInstall) {
    WaylandDesktopSession desktop({.hasPortals = false});
    ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
    const QString speech = desktop.recordSentence(QStringLiteral("sentence"), kSentence);
    ASSERT_FALSE(speech.isEmpty());
    ASSERT_TRUE(desktop.startTolvan()) << logOf(desktop);
    EXPECT_FALSE(desktop.property(QStringLiteral("IsHotKeyRegistered")).toBool());
    ASSERT_TRUE(desktop.openTextField()) << logOf(desktop);

    // No hot key is registered without the portal, so the take is started and ended over the bus.
    ASSERT_TRUE(desktop.toggleDictationOverBus());
    ASSERT_TRUE(eventually([&] { return isDictating(desktop); })) << logOf(desktop);
    ASSERT_TRUE(desktop.speak(speech));
    ASSERT_TRUE(desktop.toggleDictationOverBus());
    ASSERT_TRUE(eventually([&] { return deliveries(desktop) == 1; })) << logOf(desktop);

    const auto history = desktop.history();
    ASSERT_EQ(history.size(), 1u);
    // The recognised words are read from the history because the field is expected to stay empty.
    EXPECT_LE(wordErrorRate(kSentence, history[0].text), kMostWordErrors);
    EXPECT_EQ(desktop.property(QStringLiteral("LastDelivery")).toString(),
              QStringLiteral("Copied to clipboard — press Ctrl+V to paste"));
    EXPECT_EQ(desktop.property(QStringLiteral("ErrorMessage")).toString(),
              QStringLiteral("This desktop offers no remote control portal to paste through. "
                             "Install xdg-desktop-portal with your desktop's portal "
                             "(xdg-desktop-portal-kde or xdg-desktop-portal-gnome) and log in "
                             "again."));
    EXPECT_EQ(desktop.clipboardText(), history[0].text);
    EXPECT_EQ(desktop.textFieldText(), QString());
}

} // namespace
