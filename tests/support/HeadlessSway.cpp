/*
 * Starts sway without a screen, under an unprivileged user id, and answers questions about its
 * windows. The constructor writes the configuration, hands the directory over and launches the
 * compositor. Each query runs swaymsg afresh and searches the returned tree, so answers reflect
 * that moment; when no tree can be had they come back as empty strings.
 */
#include "HeadlessSway.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <functional>

namespace tolvan::testing {

namespace {

// Used as both the user id and the group id of the sway process.
constexpr unsigned kNobody = 65534;

// The first node of the tree that matches, depth first; empty when none does.
QJsonObject findNode(const QJsonObject& node,
                     const std::function<bool(const QJsonObject&)>& matches) {
    // The node itself is tested before its children, so a matching parent wins over a match inside
    // it.
    if (matches(node)) {
        return node;
    }
    for (const QString& children : {QStringLiteral("nodes"), QStringLiteral("floating_nodes")}) {
        for (const QJsonValue child : node.value(children).toArray()) {
            const QJsonObject found = findNode(child.toObject(), matches);
            // An empty object stands for no match, so the search moves on to the next child.
            if (!found.isEmpty()) {
                return found;
            }
        }
    }
    return {};
}

} // namespace

HeadlessSway::HeadlessSway(const QString& extraConfiguration,
                           const QProcessEnvironment& forPrograms)
    : WaylandCompositor(QStringLiteral("wayland-1")) {
    QFile config(filePath(QStringLiteral("config")));
    // Without a configuration file sway is never launched.
    if (!config.open(QIODevice::WriteOnly)) {
        return;
    }
    config.write("output HEADLESS-1 resolution 1280x720\nxwayland disable\n");
    // Comes after the fixed lines, so the caller's settings add to them.
    config.write(extraConfiguration.toUtf8());
    config.close();
    // Done after the file is written and before the launch, because sway runs as this user and has
    // to create its socket in the directory.
    handDirectoryTo(kNobody, kNobody);

    // The caller's variables come first; the inserts below replace any of the same name.
    QProcessEnvironment environment = forPrograms;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("HOME"), runtimeDir());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    // setpriv switches to the ids, as in --reuid=65534, drops the supplementary groups and then
    // becomes sway, so the process started here ends up as the compositor. Changing ids needs a
    // privileged caller.
    start(QStringLiteral("setpriv"),
          {QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
           QStringLiteral("--clear-groups"), QStringLiteral("sway"), QStringLiteral("-c"),
           config.fileName()},
          environment);
}

// Gives an empty string when the focused node has no app_id, as with an empty workspace.
QString HeadlessSway::focusedAppId() const {
    return findNode(tree(),
                    [](const QJsonObject& node) {
                        return node.value(QStringLiteral("focused")).toBool();
                    })
        .value(QStringLiteral("app_id"))
        .toString();
}

QString HeadlessSway::windowTitleOf(qint64 pid) const {
    return findNode(tree(),
                    [pid](const QJsonObject& node) {
                        // A node without a pid reads as 0, so asking for pid 0 would match the
                        // first such node.
                        return node.value(QStringLiteral("pid")).toInteger() == pid;
                    })
        .value(QStringLiteral("name"))
        .toString();
}

QString HeadlessSway::ipcSocket() const {
    // sway names its command socket sway-ipc.UID.PID.sock.
    const QStringList sockets =
        QDir(runtimeDir()).entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
    return sockets.isEmpty() ? QString() : QDir(runtimeDir()).filePath(sockets.constFirst());
}

QJsonObject HeadlessSway::tree() const {
    const QString socket = ipcSocket();
    if (socket.isEmpty()) {
        return {};
    }
    QProcess swaymsg;
    swaymsg.start(QStringLiteral("swaymsg"), {QStringLiteral("-s"), socket, QStringLiteral("-r"),
                                              QStringLiteral("-t"), QStringLiteral("get_tree")});
    // Also false when swaymsg could not be started; callers then see an empty tree.
    if (!swaymsg.waitForFinished(5000)) {
        return {};
    }
    // Output that is not valid JSON gives an empty object too.
    return QJsonDocument::fromJson(swaymsg.readAllStandardOutput()).object();
}

} // namespace tolvan::testing
