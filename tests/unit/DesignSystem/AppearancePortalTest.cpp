// Light, dark and reduce motion as the desktop's settings portal gives them, against a stand-in
// portal on a private session bus.
#include "DesignSystem/AppearancePortal.h"
#include "DesignSystem/Appearance.h"

#include "PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QMutex>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <ostream>

using tolvan::Appearance;
using tolvan::AppearancePortal;
using tolvan::testing::PrivateSessionBus;

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString enableAnimations = QStringLiteral("enable-animations");
// Upper bound for each wait. qWaitFor returns as soon as its condition holds, so only a failing
// test takes this long.
constexpr int waitTimeoutMs = 5000;

using Settings = QMap<QString, QVariantMap>;

} // namespace

// Stands in for the desktop's settings portal: answers ReadAll from its table, for the
// namespaces asked for. It answers from a thread of its own, because the first read waits for
// the answer on the main thread.
class FakeSettingsPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Tests call this on the main thread while ReadAll may run on the portal's thread, so both
    // take the lock before touching the table.
    void setSettings(const Settings& settings) {
        const QMutexLocker lock(&mutex_);
        settings_ = settings;
    }

public slots:
    // Namespaces are compared as exact strings, and one that is missing from the table is left out
    // of the answer. After setSettings({}) the answer is therefore an empty map, not an error.
    Q_SCRIPTABLE QMap<QString, QVariantMap> ReadAll(const QStringList& namespaces) {
        const QMutexLocker lock(&mutex_);
        QMap<QString, QVariantMap> asked;
        for (const QString& space : namespaces) {
            if (settings_.contains(space)) {
                asked.insert(space, settings_.value(space));
            }
        }
        return asked;
    }

private:
    QMutex mutex_;
    Settings settings_;
};

namespace {

// One bus for the whole program: a fresh daemon per test would outlive Qt's session connection.
class AppearancePortalTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt D-Bus can only marshal a nested map like ReadAll's result once its type is
        // registered, so this comes before any call.
        qDBusRegisterMetaType<Settings>();
        // The desktop's own portal, were it started on demand, would take the stand-in's name.
        bus = new PrivateSessionBus({.startsInstalledServices = false});
        portalThread = new QThread;
        portalThread->start();
        portal = new FakeSettingsPortal;
        // An object has to be moved by the thread it lives in, and it may have no parent. From
        // here on its D-Bus calls are served by portalThread's event loop, even while the main
        // thread is blocked.
        portal->moveToThread(portalThread);
        QDBusConnection portalConnection = QDBusConnection::connectToBus(
            qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), portalConnectionName);
        // Only slots marked Q_SCRIPTABLE are exported, which is ReadAll here. setSettings is no
        // slot and cannot be called over the bus.
        portalConnection.registerObject(portalPath, portal, QDBusConnection::ExportScriptableSlots);
    }
    // The order matters: the connection goes first so that no further calls come in, then the
    // thread is stopped and waited for. Only then may the main thread delete an object that lived
    // in that thread, and the thread itself.
    static void TearDownTestSuite() {
        QDBusConnection::disconnectFromBus(portalConnectionName);
        portalThread->quit();
        portalThread->wait();
        delete portal;
        delete portalThread;
        delete bus;
    }
    // The portal is shared between tests, so its table is emptied and its name taken anew for each
    // one. A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(bus->isReady()) << bus->error().toStdString();
        portal->setSettings({});
        ASSERT_TRUE(portalConnection().registerService(portalService));
    }
    void TearDown() override { portalConnection().unregisterService(portalService); }

    static QDBusConnection portalConnection() { return QDBusConnection(portalConnectionName); }
    // What the portal broadcasts when a setting changes.
    static void announce(const QString& space, const QString& key, const QVariant& value) {
        QDBusMessage changed = QDBusMessage::createSignal(portalPath, settingsInterface,
                                                          QStringLiteral("SettingChanged"));
        // The QDBusVariant wrapper makes the third argument a D-Bus variant, so the signature is
        // ssv. Without it the bare value would be sent, giving ssu for 1u.
        changed << space << key << QVariant::fromValue(QDBusVariant(value));
        portalConnection().send(changed);
    }

    static inline const QString portalConnectionName = QStringLiteral("fake-settings-portal");
    static inline PrivateSessionBus* bus = nullptr;
    static inline QThread* portalThread = nullptr;
    static inline FakeSettingsPortal* portal = nullptr;
    // Unlike the static members, this is built anew for each test, so no test sees the state an
    // earlier one left. A follower declared in a test body is destroyed before it.
    Appearance appearance{nullptr};
};

struct StartCase {
    const char* name;
    Settings settings;
    bool dark;
    bool reduceMotion;
};

// GoogleTest finds this overload by argument type and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

// Only 1 counts as dark; 0, 2, an unknown 3 and a missing key all give light. Reduce motion is the
// opposite of enable-animations, and is off when that key is missing. The key strings are defined
// higher up in the same file, so they are initialised before this table copies them.
const StartCase startCases[] = {
    {"prefersDark", {{appearanceNamespace, {{colorScheme, 1u}}}}, true, false},
    {"prefersLight", {{appearanceNamespace, {{colorScheme, 2u}}}}, false, false},
    {"noPreference", {{appearanceNamespace, {{colorScheme, 0u}}}}, false, false},
    {"unknownScheme", {{appearanceNamespace, {{colorScheme, 3u}}}}, false, false},
    {"noColorScheme",
     {{appearanceNamespace, {{QStringLiteral("accent-color"), 1u}}}},
     false,
     false},
    {"animationsOff", {{gnomeInterface, {{enableAnimations, false}}}}, false, true},
    {"animationsOn", {{gnomeInterface, {{enableAnimations, true}}}}, false, false},
    {"darkWithoutAnimations",
     {{appearanceNamespace, {{colorScheme, 1u}}}, {gnomeInterface, {{enableAnimations, false}}}},
     true,
     true},
    // GNOME's own colour-scheme key is not the portal's: only the freedesktop one counts.
    {"gnomeSchemeIgnored",
     {{gnomeInterface, {{QStringLiteral("color-scheme"), QStringLiteral("prefer-dark")}}}},
     false,
     false},
};

class AppearancePortalStartTest : public AppearancePortalTest,
                                  public testing::WithParamInterface<StartCase> {};

TEST_P(AppearancePortalStartTest, ReadsTheSettingsBeforeTheFirstFrame) {
    // The table has to be filled before the follower is built, because the expectations below rest
    // on what its constructor reads.
    portal->setSettings(GetParam().settings);

    const AppearancePortal follower(appearance, bus->connection());

    // Read at once: no event loop has run since.
    EXPECT_EQ(appearance.dark(), GetParam().dark);
    EXPECT_EQ(appearance.reduceMotion(), GetParam().reduceMotion);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Settings, AppearancePortalStartTest, testing::ValuesIn(startCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppearancePortalTest, FollowsChangedSettingsAndNotifiesOnlyRealChanges) {
    const AppearancePortal follower(appearance, bus->connection());
    // The spies start after the follower's first read, so they count only what the signals cause.
    const QSignalSpy darkChanges(&appearance, &Appearance::darkChanged);
    const QSignalSpy motionChanges(&appearance, &Appearance::reduceMotionChanged);
    struct Step {
        QString space;
        QString key;
        QVariant value;
        bool dark;
        bool reduceMotion;
    };
    // Signals arrive in order, so a step that must change nothing is checked by the next one.
    const Step steps[] = {
        {appearanceNamespace, colorScheme, 1u, true, false},
        {appearanceNamespace, colorScheme, 1u, true, false},
        {gnomeInterface, enableAnimations, false, true, true},
        {appearanceNamespace, colorScheme, 0u, false, true},
        {gnomeInterface, colorScheme, 1u, false, true},
        {gnomeInterface, enableAnimations, true, false, false},
        {appearanceNamespace, colorScheme, 1u, true, false},
        {appearanceNamespace, colorScheme, 2u, false, false},
    };
    // Were the GNOME colour-scheme step wrongly obeyed, dark would turn true and the next step,
    // which expects false, would time out.
    for (const Step& step : steps) {
        announce(step.space, step.key, step.value);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return appearance.dark() == step.dark &&
                       appearance.reduceMotion() == step.reduceMotion;
            },
            waitTimeoutMs))
            << step.key.toStdString() << " = " << step.value.toString().toStdString();
    }

    // Dark goes on, off, on, off over steps 1, 4, 7 and 8. Reduce motion goes on at step 3 and off
    // at step 6. The repeated 1u in step 2 must not notify.
    EXPECT_EQ(darkChanges.count(), 4);
    EXPECT_EQ(motionChanges.count(), 2);
}

TEST_F(AppearancePortalTest, StaysLightWithoutAPortalAndFollowsOneThatStartsLater) {
    // The table says dark although the name is given up next, so staying light shows that nothing
    // was read from it.
    portal->setSettings({{appearanceNamespace, {{colorScheme, 1u}}}});
    portalConnection().unregisterService(portalService);

    const AppearancePortal follower(appearance, bus->connection());
    EXPECT_FALSE(appearance.dark());
    EXPECT_FALSE(appearance.reduceMotion());

    // The name is taken before the signal is sent, so the signal already comes from the name's
    // owner.
    ASSERT_TRUE(portalConnection().registerService(portalService));
    announce(appearanceNamespace, colorScheme, 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return appearance.dark(); }, waitTimeoutMs));
}

} // namespace

#include "AppearancePortalTest.moc"
