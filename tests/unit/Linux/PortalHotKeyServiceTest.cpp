// The dictation shortcut through the GlobalShortcuts portal, against a stand-in portal on a
// private session bus: the portal answers after the registration has been taken in, and a
// binding it then refuses reaches the failure handler with why.
#include "Linux/Wayland/PortalHotKeyService.h"

#include "PrivateSessionBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tolvan {
namespace {

using testing::PrivateSessionBus;

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString sessionHandle = QStringLiteral("/org/freedesktop/portal/desktop/session/1");
// An upper bound on the wait for a failure, not a delay: the wait ends as soon as one arrives.
constexpr int kWaitMs = 5000;

// How the portal answers a request: 0 done, 1 cancelled by the user, 2 ended another way.
using Answer = uint;

// Stands in for the desktop's GlobalShortcuts portal: answers CreateSession and BindShortcuts
// with the answers it is given, on the Request path the caller expects.
class StandInShortcutsPortal final : public QDBusVirtualObject {
public:
    // Empty introspection data is enough here, since calls reach handleMessage without it.
    QString introspect(const QString&) const override { return {}; }

    // Plays one portal call through: note the method, reply with the Request path, then send that
    // request's Response signal. Returning false leaves a call to Qt as unhandled; true says it
    // was answered here.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString method = message.member();
        if (method != QStringLiteral("CreateSession") &&
            method != QStringLiteral("BindShortcuts")) {
            return false;
        }
        asked.push_back(method);
        QVariantMap options;
        // Both calls carry their options map as the last argument. Qt hands such a map over still
        // marshalled, so it has to be streamed out.
        message.arguments().constLast().value<QDBusArgument>() >> options;
        // The Request path is built from the caller's unique name without its colon and with dots
        // as underscores, plus the caller's token: ":1.42" with token "t" gives
        // ".../request/1_42/t". A caller listening on that path would miss a Response sent from
        // any other.
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        const QString request = portalPath + QStringLiteral("/request/") + sender + u'/' +
                                options.value(QStringLiteral("handle_token")).toString();
        // The method reply goes out before the Response signal, and one connection keeps that
        // order.
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));

        const bool creating = method == QStringLiteral("CreateSession");
        const Answer answer = creating ? createAnswer : bindAnswer;
        QVariantMap results;
        // Only a successful CreateSession carries a session handle; refusals and BindShortcuts
        // answer with an empty map.
        if (creating && answer == 0) {
            results.insert(QStringLiteral("session_handle"), sessionHandle);
        }
        QDBusMessage response =
            QDBusMessage::createSignal(request, requestInterface, QStringLiteral("Response"));
        response << answer << results;
        connection.send(response);
        return true;
    }

    Answer createAnswer = 0;
    Answer bindAnswer = 0;
    // Methods in the order they were called, so a test can see how far the exchange got.
    std::vector<QString> asked;
};

// One private bus serves the whole suite, while each test gets its own portal, service and list of
// failures.
class PortalHotKeyServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The desktop's own portal, were it started on demand, would take the stand-in's name.
        bus = new PrivateSessionBus({.startsInstalledServices = false});
    }
    static void TearDownTestSuite() {
        // The named connection is closed while its bus still exists.
        QDBusConnection::disconnectFromBus(portalConnectionName);
        delete bus;
    }
    void SetUp() override {
        ASSERT_TRUE(bus->isReady()) << bus->error().toStdString();
        // Installed before a test registers anything, so no failure can come ahead of the handler.
        service.installFailureHandler([this](uint32_t identifier, HotKeyBindingFailure failure) {
            failures.emplace_back(identifier, failure);
        });
    }
    // The portal connection outlives the test but the portal object does not, so both
    // registrations are withdrawn. Otherwise the next test, noPortal among them, would find the
    // name still owned.
    void TearDown() override {
        portalConnection().unregisterObject(portalPath);
        portalConnection().unregisterService(portalService);
    }

    // The stand-in takes the portal's name, answering as told.
    void standIn(Answer create, Answer bind) {
        // Answers first, then the object, then the name: once the name is owned a call may arrive,
        // and it must find all the rest in place.
        portal.createAnswer = create;
        portal.bindAnswer = bind;
        ASSERT_TRUE(portalConnection().registerVirtualObject(portalPath, &portal));
        ASSERT_TRUE(portalConnection().registerService(portalService));
    }

    static QDBusConnection portalConnection() {
        // Qt returns the existing connection when the name is already in use, so repeated calls
        // share one connection, apart from the one the service uses.
        return QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"),
                                             portalConnectionName);
    }

    static inline const QString portalConnectionName = QStringLiteral("stand-in-shortcuts");
    static inline PrivateSessionBus* bus = nullptr;
    StandInShortcutsPortal portal;
    PortalHotKeyService service{QDBusConnection::sessionBus()};
    std::vector<std::pair<uint32_t, HotKeyBindingFailure>> failures;
};

struct RefusalCase {
    const char* name;
    // Whether a stand-in answers at all.
    bool portalRuns;
    Answer create;
    Answer bind;
    // The calls the portal should have seen; a refused session must keep BindShortcuts from being
    // sent.
    std::vector<QString> asked;
    HotKeyBindingFailure failure;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

const QString create = QStringLiteral("CreateSession");
const QString bind = QStringLiteral("BindShortcuts");

// Answer 1 means declined and answer 2 notBound, whichever of the two calls gets it. Where create
// is not 0, the bind answer is never used.
const RefusalCase refusalCases[] = {
    {"sessionDeclined", true, 1, 0, {create}, HotKeyBindingFailure::declined},
    {"sessionEnded", true, 2, 0, {create}, HotKeyBindingFailure::notBound},
    {"bindingDeclined", true, 0, 1, {create, bind}, HotKeyBindingFailure::declined},
    {"bindingEnded", true, 0, 2, {create, bind}, HotKeyBindingFailure::notBound},
    {"noPortal", false, 0, 0, {}, HotKeyBindingFailure::notBound},
};

class PortalRefusal : public PortalHotKeyServiceTest,
                      public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PortalRefusal, ReachesTheFailureHandlerAfterTheRegistrationReturned) {
    const RefusalCase& c = GetParam();
    if (c.portalRuns) {
        ASSERT_NO_FATAL_FAILURE(standIn(c.create, c.bind));
    }

    // Control-Alt-D.
    EXPECT_EQ(service.registerHotKey(2, 4096 | 2048, 7), HotKeyRegistration::registered);

    // qWaitFor runs the event loop, which delivers the D-Bus traffic and the failure call.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !failures.empty(); }, kWaitMs));
    // Comparing the whole list also checks that there was one failure only and that it names
    // identifier 7, the one registered above.
    EXPECT_EQ(failures, (std::vector<std::pair<uint32_t, HotKeyBindingFailure>>{{7, c.failure}}));
    EXPECT_EQ(portal.asked, c.asked);
}

INSTANTIATE_TEST_SUITE_P(Answers, PortalRefusal, ::testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tolvan
