/*
 * Runs a Wayland compositor as a child process and points this process's clients at its socket. A
 * subclass passes its command to start(), which tries real connections and changes the environment
 * only once one succeeds. A failure recorded in error_ beforehand makes start() do nothing. The
 * constructor takes the earlier values of both variables, and the destructor puts them back after
 * stopping the compositor, whether or not it ever started.
 */
#include "WaylandCompositor.h"

#include <QFile>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tolvan::testing {

namespace {

constexpr int kStartTimeoutMs = 15000;

// A null value, as saved() gives for an unset variable, removes the variable instead of leaving it
// empty.
void restore(const char* name, const QByteArray& saved) {
    if (saved.isNull()) {
        qunsetenv(name);
    } else {
        qputenv(name, saved);
    }
}

QByteArray saved(const char* name) {
    return qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray();
}

} // namespace

WaylandCompositor::WaylandCompositor(QString socketName)
    : socketName_(std::move(socketName))
    , savedRuntimeDir_(saved("XDG_RUNTIME_DIR"))
    , savedDisplay_(saved("WAYLAND_DISPLAY")) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary directory");
    }
}

WaylandCompositor::~WaylandCompositor() {
    stop();
    restore("XDG_RUNTIME_DIR", savedRuntimeDir_);
    restore("WAYLAND_DISPLAY", savedDisplay_);
}

QString WaylandCompositor::log() const {
    QFile file(filePath(QStringLiteral("compositor.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QProcessEnvironment WaylandCompositor::clientEnvironment() const {
    return clientEnvironment(QProcessEnvironment::systemEnvironment());
}

QProcessEnvironment WaylandCompositor::clientEnvironment(QProcessEnvironment environment) const {
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socketName_);
    environment.remove(QStringLiteral("DISPLAY"));
    return environment;
}

void WaylandCompositor::stop() {
    // A subclass may have stopped it already by the time the destructor calls this again.
    if (server_.state() == QProcess::NotRunning) {
        return;
    }
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished();
    }
}

void WaylandCompositor::handDirectoryTo(unsigned uid, unsigned gid) {
    const QByteArray path = QFile::encodeName(runtimeDir());
    // Giving the directory to another user takes root's rights, and so does the chmod once it
    // belongs to them.
    if (chown(path.constData(), uid, gid) != 0 || chmod(path.constData(), 0700) != 0) {
        error_ = QStringLiteral("could not hand the runtime directory over");
    }
}

void WaylandCompositor::start(const QString& program, const QStringList& arguments,
                              const QProcessEnvironment& environment) {
    if (!isReady()) {
        return;
    }
    server_.setProcessEnvironment(environment);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.setStandardOutputFile(filePath(QStringLiteral("compositor.log")));
    server_.start(program, arguments);
    // The process's exit ends the wait too, so a compositor that fails at startup is reported at
    // once instead of after the full timeout. That is why its state is tested again below.
    const bool listening = QTest::qWaitFor(
        [this] { return server_.state() == QProcess::NotRunning || socketTakesClients(); },
        kStartTimeoutMs);
    if (!listening || server_.state() == QProcess::NotRunning) {
        error_ = program + QStringLiteral(" did not start: ") + log();
        return;
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir()));
    qputenv("WAYLAND_DISPLAY", socketName_.toUtf8());
}

// The socket file appears before the compositor listens on it: only a connection tells.
bool WaylandCompositor::socketTakesClients() const {
    const QByteArray path = QFile::encodeName(filePath(socketName_));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Leaves room for the terminating zero, which the zeroed address supplies. With the 108 bytes
    // Linux has here, a path of 107 bytes fits and one of 108 is refused.
    if (static_cast<size_t>(path.size()) >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected =
        fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return connected;
}

} // namespace tolvan::testing
