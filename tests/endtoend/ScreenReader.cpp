/*
 * Reads other applications' windows and controls over the accessibility bus. The constructor asks
 * the session bus where that bus is and connects to it; every query after that is a D-Bus call
 * through call(), which keeps the event loop running while it waits. Searches go through walk(),
 * which starts at the registry's root, whose children are the running applications, and fetches
 * the tree piece by piece with children(). Nothing is cached, so each answer reflects the moment
 * it was asked for.
 */
#include "ScreenReader.h"

#include "DesktopSession.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>

namespace tolvan::testing {

namespace {

constexpr int kCallTimeoutMs = 5000;
const char* const kConnectionName = "tolvan-accessibility-bus";
const char* const kSessionConnectionName = "tolvan-screen-reader-session";
const QString kAccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");

const Accessible kRegistryRoot = {QStringLiteral("org.a11y.atspi.Registry"),
                                  QStringLiteral("/org/a11y/atspi/accessible/root")};

// Waits with the event loop running, as the desktop session's own calls do.
QDBusMessage call(const QDBusConnection& bus, const QDBusMessage& message) {
    const QDBusPendingCall pending = bus.asyncCall(message, kCallTimeoutMs);
    // The wait is twice the call's own timeout, 10000 against 5000, so a silent peer normally ends
    // as a D-Bus error reply before the wait gives up. If it does give up, the empty message
    // returned is not of type ReplyMessage, and callers that check the type treat it as a failure.
    eventually([&] { return pending.isFinished(); }, 2 * kCallTimeoutMs);
    return pending.isFinished() ? pending.reply() : QDBusMessage();
}

QDBusMessage methodOf(const Accessible& object, const QString& interface, const QString& method) {
    return QDBusMessage::createMethodCall(object.service, object.path, interface, method);
}

} // namespace

ScreenReader::ScreenReader() {
    // The desktop's own session bus, which this process's default connection may predate.
    const QDBusConnection session = QDBusConnection::connectToBus(
        qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), kSessionConnectionName);
    const QDBusMessage reply =
        call(session, QDBusMessage::createMethodCall(
                          QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                          QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    // value(0) on a reply without arguments is an invalid QVariant, which turns into an empty
    // address; the reader then stays not ready.
    const QString address = reply.arguments().value(0).toString();
    if (address.isEmpty()) {
        return;
    }
    bus_ = QDBusConnection::connectToBus(address, kConnectionName);
    // Applications register with the registry as they start, so it must be there first.
    ready_ = bus_.isConnected() && children(kRegistryRoot).has_value();
}

ScreenReader::~ScreenReader() {
    // Qt keeps connections by name for the whole process, and connectToBus returns an existing one
    // of the same name. Dropping both names lets a later reader connect afresh to its own
    // desktop's buses. It also means two readers alive at once would share these connections.
    QDBusConnection::disconnectFromBus(kConnectionName);
    QDBusConnection::disconnectFromBus(kSessionConnectionName);
}

std::optional<Accessible> ScreenReader::find(const Test& matches) const {
    return find(kRegistryRoot, matches);
}

std::optional<Accessible> ScreenReader::find(const Accessible& within, const Test& matches) const {
    std::optional<Accessible> found;
    walk(within, [&](const Accessible& object) {
        if (matches(object)) {
            found = object;
        }
        // Returning true ends the walk, so no further bus calls are made once there is a match.
        return found.has_value();
    });
    return found;
}

std::vector<Accessible> ScreenReader::findAll(const Test& matches) const {
    std::vector<Accessible> found;
    walk(kRegistryRoot, [&](const Accessible& object) {
        if (matches(object)) {
            found.push_back(object);
        }
        return false;
    });
    return found;
}

std::optional<Accessible> ScreenReader::named(const QString& wanted) const {
    // The whole name must match, case included. Labels and buttons may share a name, so a caller
    // that needs a certain kind of control has to check the role too.
    return find([&](const Accessible& object) { return name(object) == wanted; });
}

std::vector<Accessible> ScreenReader::windows() const {
    std::vector<Accessible> found;
    // An application that does not answer counts as having no windows, so it does not hide those
    // of the others.
    for (const Accessible& application :
         children(kRegistryRoot).value_or(std::vector<Accessible>{})) {
        for (const Accessible& window : children(application).value_or(std::vector<Accessible>{})) {
            found.push_back(window);
        }
    }
    return found;
}

QString ScreenReader::role(const Accessible& object) const {
    return call(bus_, methodOf(object, kAccessibleInterface, QStringLiteral("GetRoleName")))
        .arguments()
        .value(0)
        .toString();
}

QString ScreenReader::name(const Accessible& object) const {
    QDBusMessage get =
        methodOf(object, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kAccessibleInterface << QStringLiteral("Name");
    // Properties.Get wraps its result in a D-Bus variant, hence the two steps of unwrapping. A
    // failed call ends as an empty string, the same as an object without a name.
    return call(bus_, get).arguments().value(0).value<QDBusVariant>().variant().toString();
}

// The states come as a bit set in two 32-bit words.
bool ScreenReader::hasState(const Accessible& object, State state) const {
    const QDBusMessage reply =
        call(bus_, methodOf(object, kAccessibleInterface, QStringLiteral("GetState")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return false;
    }
    std::vector<std::uint32_t> words;
    const QDBusArgument set = reply.arguments().constFirst().value<QDBusArgument>();
    set.beginArray();
    while (!set.atEnd()) {
        std::uint32_t word = 0;
        set >> word;
        words.push_back(word);
    }
    set.endArray();
    const auto bit = static_cast<std::uint32_t>(state);
    // The state's number picks the word, then the bit: Sensitive, 24, is bit 24 of word 0, while a
    // state numbered 33 would be bit 1 of word 1. The size is compared first, so a state beyond
    // the words received reads as not set.
    return bit / 32 < words.size() && (words[bit / 32] & (1u << (bit % 32))) != 0;
}

std::optional<QRect> ScreenReader::extents(const Accessible& object) const {
    QDBusMessage get =
        methodOf(object, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"));
    // In screen coordinates.
    get << 0u;
    const QDBusMessage reply = call(bus_, get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The four numbers come as one structure and have to be read in the order they were sent.
    const QDBusArgument box = reply.arguments().constFirst().value<QDBusArgument>();
    box.beginStructure();
    box >> x >> y >> width >> height;
    box.endStructure();
    return QRect(x, y, width, height);
}

std::optional<std::vector<Accessible>> ScreenReader::children(const Accessible& object) const {
    const QDBusMessage reply =
        call(bus_, methodOf(object, kAccessibleInterface, QStringLiteral("GetChildren")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        // No answer is kept apart from an empty list, which is an object without children. The
        // constructor relies on this to tell whether the registry is there.
        return std::nullopt;
    }
    std::vector<Accessible> found;
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        Accessible child;
        // The path has a D-Bus type of its own, so it is read as an object path and then turned
        // into a string.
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

bool ScreenReader::doAction(const Accessible& object, const QString& action) const {
    const QString actionInterface = QStringLiteral("org.a11y.atspi.Action");
    const QDBusMessage listed =
        call(bus_, methodOf(object, actionInterface, QStringLiteral("GetActions")));
    if (listed.type() != QDBusMessage::ReplyMessage || listed.arguments().isEmpty()) {
        return false;
    }
    // a(sss): each action's name, description and key binding; done by its place in the list.
    std::optional<int> wanted;
    int index = 0;
    const QDBusArgument actions = listed.arguments().constFirst().value<QDBusArgument>();
    actions.beginArray();
    while (!actions.atEnd()) {
        QString name;
        QString description;
        QString keyBinding;
        actions.beginStructure();
        actions >> name >> description >> keyBinding;
        actions.endStructure();
        // The first match wins if a name occurs twice. The index counts every entry, matching or
        // not: in a list of SetFocus, Press, asking for "press" gives 1.
        if (!wanted && name.compare(action, Qt::CaseInsensitive) == 0) {
            wanted = index;
        }
        ++index;
    }
    actions.endArray();
    if (!wanted) {
        return false;
    }
    QDBusMessage doAction = methodOf(object, actionInterface, QStringLiteral("DoAction"));
    doAction << *wanted;
    const QDBusMessage reply = call(bus_, doAction);
    // A reply alone is not enough: the object also has to answer true.
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

void ScreenReader::walk(const Accessible& root,
                        const std::function<bool(const Accessible&)>& visit) const {
    // Depth first, with a stack in place of recursion; the root itself is not visited. Children
    // are taken from the back, so the last comes first: with A and B under the root, B and all
    // beneath it are visited before A. The first match of find() is first in this order, not in
    // the order on the screen.
    std::vector<Accessible> pending = children(root).value_or(std::vector<Accessible>{});
    while (!pending.empty()) {
        const Accessible next = pending.back();
        pending.pop_back();
        if (visit(next)) {
            return;
        }
        // Children are asked for only after the visit, one call per object, so the tree may change
        // during a walk. An object that has gone by then counts as having no children.
        for (const Accessible& child : children(next).value_or(std::vector<Accessible>{})) {
            pending.push_back(child);
        }
    }
}

} // namespace tolvan::testing
