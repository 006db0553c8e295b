/*
 * Runs a compositor as a child process in a private runtime directory and hands its clients the
 * environment that leads to its socket. The base constructor prepares the directory, then a
 * derived constructor calls start(), which returns once the socket accepts a connection or a
 * failure is recorded. An empty error_ is what counts as ready, so each step checks it before
 * going on. Output goes to a file in the runtime directory, from which log() reads it back.
 */
#include "WaylandCompositor.h"

#include <QFile>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tolvan::testing {

namespace {

constexpr int kStartCapMs = 20000;

// Tries a real connection, because a socket file can exist before anything listens on it.
bool acceptsConnections(const QString& socketPath) {
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    // On Linux sun_path holds 108 bytes: a path of 107 still leaves the terminating zero from the
    // initialisation, one of 108 is refused.
    if (static_cast<size_t>(path.size()) >= sizeof(address.sun_path)) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected =
        fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return connected;
}

} // namespace

WaylandCompositor::WaylandCompositor(QString socketName)
    : socketName_(std::move(socketName)) {
    if (!runtime_.isValid()) {
        error_ = QStringLiteral("no runtime directory");
        return;
    }
    // Wayland refuses a runtime directory others may enter.
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Waits for the process to end, by force after 5 seconds, so that it is gone before runtime_
// removes the directory it works in.
WaylandCompositor::~WaylandCompositor() {
    if (process_.state() == QProcess::NotRunning) {
        return;
    }
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

// Replaces or removes only the display-related variables; the rest of the caller's environment
// passes through.
QProcessEnvironment WaylandCompositor::clientEnvironment(QProcessEnvironment environment) const {
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socketName_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.remove(QStringLiteral("DISPLAY"));
    return environment;
}

QString WaylandCompositor::log() const {
    QFile file(runtime_.filePath(QStringLiteral("compositor.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void WaylandCompositor::start(const QString& program, const QStringList& arguments,
                              QProcessEnvironment environment) {
    if (!isReady()) {
        return;
    }
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    // With neither variable set, the compositor finds no outer desktop to open a window on.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DISPLAY"));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(runtime_.filePath(QStringLiteral("compositor.log")));
    process_.start(program, arguments);
    // Says only that the program was executed; its socket appears later.
    if (!process_.waitForStarted(5000)) {
        error_ = program + QStringLiteral(" did not start: ") + process_.errorString();
        return;
    }
    const QString socket = runtime_.filePath(socketName_);
    // A process that exits ends the wait at once instead of using up the 20 seconds. That makes
    // the result true for a dead process too, hence the second look at its state below.
    const bool listening = QTest::qWaitFor(
        [&] { return process_.state() != QProcess::Running || acceptsConnections(socket); },
        kStartCapMs);
    if (!listening || process_.state() != QProcess::Running) {
        error_ = program + QStringLiteral(" did not open its socket:\n") + log();
    }
}

KWinCompositor::KWinCompositor(const QProcessEnvironment& environment)
    : WaylandCompositor(QStringLiteral("wayland-kwin")) {
    if (!isReady()) {
        return;
    }
    // The installed binary carries a file capability some machines refuse to execute; a copy
    // has none.
    const QString copy = runtimeDirectory() + QStringLiteral("/kwin_wayland");
    // A failure here records the error and skips start(), so no process exists for the destructor
    // to stop.
    if (!QFile::copy(QStringLiteral("/usr/bin/kwin_wayland"), copy) ||
        !QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner)) {
        fail(QStringLiteral("can't copy kwin_wayland"));
        return;
    }
    QProcessEnvironment kwinEnvironment = environment;
    // Software compositing: there is no GPU.
    kwinEnvironment.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("Q"));
    // The name after --socket has to be socketName(), since start() waits on that socket and
    // clientEnvironment() sends clients to it.
    start(copy,
          {QStringLiteral("--virtual"), QStringLiteral("--no-lockscreen"),
           QStringLiteral("--socket"), socketName()},
          kwinEnvironment);
}

} // namespace tolvan::testing
