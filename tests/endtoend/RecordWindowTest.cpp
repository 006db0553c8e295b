// Takes made in the window as a person makes them with the built app: the mouse on the record
// button, a sentence spoken into the microphone, the text in the latest card, in the history and
// on the clipboard. The test finds its way round the window the way a screen reader does, over
// the desktop's accessibility bus, so it needs nothing from the app that a user would not have.
#include "DesktopSession.h"
#include "SpeechTestSupport.h"
#include "XvfbDisplay.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QRect>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using tolvan::testing::DesktopSession;
using tolvan::testing::eventually;
using tolvan::testing::wordErrorRate;
using tolvan::testing::XvfbDisplay;

const QString kFirstSentence =
    QStringLiteral("Please send the quarterly report to the finance team.");
const QString kSecondSentence = QStringLiteral("Remind me to buy milk and bread tomorrow morning.");
const QString kLatestCardPrefix = QStringLiteral("Latest transcript, editable. ");
// Recognition is good, not perfect, for this voice.
constexpr double kMostWordErrors = 0.25;
constexpr int kCallTimeoutMs = 5000;

// One object on the accessibility bus: the application that serves it and its path there.
struct Accessible {
    QString service;
    QString path;
};

// The desktop's accessibility bus as a screen reader uses it: the applications on it, the tree of
// each one's windows and controls, their names and where they are on the screen.
class ScreenReader {
public:
    ScreenReader() {
        // The desktop's own session bus, which this process's default connection may predate.
        const QDBusConnection session = QDBusConnection::connectToBus(
            qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), kSessionConnectionName);
        const QDBusMessage reply =
            call(session, QDBusMessage::createMethodCall(
                              QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                              QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        const QString address = reply.arguments().value(0).toString();
        if (address.isEmpty()) {
            return;
        }
        bus_ = QDBusConnection::connectToBus(address, kConnectionName);
        // Applications register with the registry as they start, so it must be there first.
        ready_ = bus_.isConnected() && children(registryRoot()).has_value();
    }

    ~ScreenReader() {
        QDBusConnection::disconnectFromBus(kConnectionName);
        QDBusConnection::disconnectFromBus(kSessionConnectionName);
    }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    bool isReady() const { return ready_; }

    // The first object, in any application, that passes the test.
    std::optional<Accessible> find(const std::function<bool(const Accessible&)>& matches) const {
        std::vector<Accessible> pending =
            children(registryRoot()).value_or(std::vector<Accessible>{});
        while (!pending.empty()) {
            const Accessible next = pending.back();
            pending.pop_back();
            if (matches(next)) {
                return next;
            }
            for (const Accessible& child : children(next).value_or(std::vector<Accessible>{})) {
                pending.push_back(child);
            }
        }
        return std::nullopt;
    }

    std::optional<Accessible> named(const QString& wanted) const {
        return find([&](const Accessible& object) { return name(object) == wanted; });
    }

    // Such as "push button", "page tab", "label".
    QString role(const Accessible& object) const {
        return call(bus_,
                    QDBusMessage::createMethodCall(object.service, object.path,
                                                   QStringLiteral("org.a11y.atspi.Accessible"),
                                                   QStringLiteral("GetRoleName")))
            .arguments()
            .value(0)
            .toString();
    }

    QString name(const Accessible& object) const {
        QDBusMessage get = QDBusMessage::createMethodCall(
            object.service, object.path, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("Name");
        return call(bus_, get).arguments().value(0).value<QDBusVariant>().variant().toString();
    }

    // On the screen.
    std::optional<QRect> extents(const Accessible& object) const {
        QDBusMessage get = QDBusMessage::createMethodCall(
            object.service, object.path, QStringLiteral("org.a11y.atspi.Component"),
            QStringLiteral("GetExtents"));
        get << 0u;
        const QDBusMessage reply = call(bus_, get);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return std::nullopt;
        }
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        const QDBusArgument box = reply.arguments().constFirst().value<QDBusArgument>();
        box.beginStructure();
        box >> x >> y >> width >> height;
        box.endStructure();
        return QRect(x, y, width, height);
    }

private:
    static constexpr const char* kConnectionName = "tolvan-accessibility-bus";
    static constexpr const char* kSessionConnectionName = "tolvan-screen-reader-session";

    static Accessible registryRoot() {
        return {QStringLiteral("org.a11y.atspi.Registry"),
                QStringLiteral("/org/a11y/atspi/accessible/root")};
    }

    // Waits with the event loop running, as the desktop session's own calls do.
    static QDBusMessage call(const QDBusConnection& bus, const QDBusMessage& message) {
        const QDBusPendingCall pending = bus.asyncCall(message, kCallTimeoutMs);
        eventually([&] { return pending.isFinished(); }, 2 * kCallTimeoutMs);
        return pending.isFinished() ? pending.reply() : QDBusMessage();
    }

    std::optional<std::vector<Accessible>> children(const Accessible& object) const {
        const QDBusMessage reply =
            call(bus_, QDBusMessage::createMethodCall(object.service, object.path,
                                                      QStringLiteral("org.a11y.atspi.Accessible"),
                                                      QStringLiteral("GetChildren")));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return std::nullopt;
        }
        std::vector<Accessible> found;
        const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            Accessible child;
            QDBusObjectPath path;
            list.beginStructure();
            list >> child.service >> path;
            list.endStructure();
            child.path = path.path();
            found.push_back(child);
        }
        list.endArray();
        return found;
    }

    QDBusConnection bus_{QString()};
    bool ready_ = false;
};

// Tolvan started with its accessibility on, as it is when a screen reader runs.
class RecordWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
        ASSERT_TRUE(reader.isReady()) << "no accessibility bus";
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        // The words are bounded for PocketSphinx: the tiny Moonshine model hears this voice's
        // "Remind me to buy" as "Green mine meetubine". Each engine's accuracy is tested on its
        // own.
        qputenv("TOLVAN_ENGINE", "pocketsphinx");
        const bool started = desktop.startTolvan();
        qunsetenv("TOLVAN_ENGINE");
        qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        ASSERT_TRUE(started) << log();
    }

    std::string log() const { return "tolvan said:\n" + desktop.tolvanLog().toStdString(); }

    // Waits until the window shows a button of that name.
    std::optional<Accessible> awaitButton(const QString& name) {
        std::optional<Accessible> found;
        eventually([&] {
            found = reader.find([&](const Accessible& object) {
                return reader.name(object) == name &&
                       reader.role(object) == QStringLiteral("push button");
            });
            return found.has_value();
        });
        return found;
    }

    // The middle of the button of that name, on the screen.
    std::optional<QPoint> centreOf(const QString& name) {
        const std::optional<Accessible> object = awaitButton(name);
        const std::optional<QRect> box = object ? reader.extents(*object) : std::nullopt;
        return box && !box->isEmpty() ? std::optional(box->center()) : std::nullopt;
    }

    // Moves the pointer there and does that with the button, in one go.
    static bool atPoint(const QPoint& point, const QString& action) {
        return XvfbDisplay::run(QStringLiteral("xdotool"),
                                {QStringLiteral("mousemove"), QString::number(point.x()),
                                 QString::number(point.y()), action, QStringLiteral("1")});
    }

    static bool click(const QPoint& point) { return atPoint(point, QStringLiteral("click")); }

    // The text of the latest card; empty while there is none.
    QString latestCardText() const {
        const std::optional<Accessible> card = reader.find([this](const Accessible& object) {
            return reader.name(object).startsWith(kLatestCardPrefix);
        });
        return card ? reader.name(*card).mid(kLatestCardPrefix.size()) : QString();
    }

    bool statusReads(const QString& status) const { return reader.named(status).has_value(); }

    // The history's newest entry once there are `count`; the latest card and the clipboard
    // hold its text.
    void expectDelivered(std::size_t count, const QString& sentence) {
        ASSERT_TRUE(eventually([&] { return desktop.history().size() == count; })) << log();
        const QString text = desktop.history().back().text;
        EXPECT_LE(wordErrorRate(sentence, text), kMostWordErrors) << text.toStdString();
        EXPECT_TRUE(desktop.history().back().copiedToClipboard);
        EXPECT_TRUE(eventually([&] { return latestCardText() == text; }))
            << latestCardText().toStdString();
        EXPECT_EQ(desktop.clipboardText(), text);
        EXPECT_TRUE(eventually([&] { return statusReads(QStringLiteral("Copied to clipboard")); }));
    }

    DesktopSession desktop;
    ScreenReader reader;
};

TEST_F(RecordWindowTest, TapStartedTakesEndWithTheNextPress) {
    const QString first = desktop.recordSentence(QStringLiteral("first"), kFirstSentence);
    const QString second = desktop.recordSentence(QStringLiteral("second"), kSecondSentence);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());

    // The first run asks about the microphone first; its button starts a take in tap mode.
    const std::optional<QPoint> enable = centreOf(QStringLiteral("Enable microphone"));
    ASSERT_TRUE(enable) << log();
    ASSERT_TRUE(click(*enable));
    ASSERT_TRUE(eventually([&] { return statusReads(QStringLiteral("Tap to finish")); })) << log();
    ASSERT_TRUE(desktop.speak(first));
    const std::optional<QPoint> record = centreOf(QStringLiteral("Record"));
    ASSERT_TRUE(record);
    ASSERT_TRUE(click(*record));
    expectDelivered(1, kFirstSentence);

    // A click on the button is a tap: the take runs until the next one.
    ASSERT_TRUE(click(*record));
    ASSERT_TRUE(eventually([&] { return statusReads(QStringLiteral("Tap to finish")); }));
    ASSERT_TRUE(desktop.speak(second));
    EXPECT_TRUE(statusReads(QStringLiteral("Tap to finish")));
    ASSERT_TRUE(click(*record));
    expectDelivered(2, kSecondSentence);
}

TEST_F(RecordWindowTest, HoldingTheButtonRecordsUntilItIsLetGo) {
    const QString speech = desktop.recordSentence(QStringLiteral("sentence"), kFirstSentence);
    ASSERT_FALSE(speech.isEmpty());
    // Past the microphone primer, whose take ends at once with nothing said.
    const std::optional<QPoint> enable = centreOf(QStringLiteral("Enable microphone"));
    ASSERT_TRUE(enable) << log();
    ASSERT_TRUE(click(*enable));
    const std::optional<QPoint> record = centreOf(QStringLiteral("Record"));
    ASSERT_TRUE(record);
    ASSERT_TRUE(eventually([&] { return statusReads(QStringLiteral("Tap to finish")); })) << log();
    ASSERT_TRUE(click(*record));
    ASSERT_TRUE(eventually([&] {
        return !statusReads(QStringLiteral("Transcribing on device…")) &&
               !statusReads(QStringLiteral("Tap to finish"));
    }));
    const std::size_t before = desktop.history().size();

    ASSERT_TRUE(atPoint(*record, QStringLiteral("mousedown")));
    ASSERT_TRUE(eventually([&] { return statusReads(QStringLiteral("Release to finish")); }))
        << log();
    ASSERT_TRUE(desktop.speak(speech));
    EXPECT_TRUE(statusReads(QStringLiteral("Release to finish")));
    ASSERT_TRUE(atPoint(*record, QStringLiteral("mouseup")));

    expectDelivered(before + 1, kFirstSentence);
}

} // namespace
