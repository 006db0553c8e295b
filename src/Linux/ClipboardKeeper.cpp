/*
 * Moves clipboard text out of a short-lived command into a second process running the same
 * executable. handOver() spawns that process with a pipe each way, sends the text as UTF-8 and
 * waits for the ready line; serve() is the other end. The keeper reads all its input before it
 * claims the clipboard and answers only after claiming it, so the answer doubles as the success
 * result.
 */
#include "Linux/ClipboardKeeper.h"

#include "Linux/QtClipboard.h"
#include "Linux/Wayland/DataControlClipboard.h"
#include "Linux/Wayland/WaylandConnection.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <unistd.h>

extern char** environ;

namespace tolvan::ClipboardKeeper {

namespace {

const QByteArray readyLine = "ready\n";

// Empty when the link can't be read. readlink adds no terminator, so the length it returns bounds
// the string.
std::string ownExecutable() {
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return length > 0 ? std::string(path.data(), static_cast<size_t>(length)) : std::string();
}

// One write may take only part of the bytes: if 4 of 6 are accepted, the next call starts at
// offset 4 with 2 left.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, bytes.size() - written);
        if (n < 0) {
            return false;
        }
        written += n;
    }
    return true;
}

// Stops at end of file, on an error or once limit bytes are in, so a caller that knows the
// answer's length needn't wait for the other side to close. An answer split over several reads is
// joined.
QByteArray readUntilClosed(int fd, qsizetype limit) {
    QByteArray bytes;
    std::array<char, 4096> chunk{};
    while (bytes.size() < limit) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n <= 0) {
            break;
        }
        bytes.append(chunk.data(), n);
    }
    return bytes;
}

// Tells the command that the clipboard is ours, then leaves standard output.
bool reportReady() {
    if (!writeAll(STDOUT_FILENO, readyLine)) {
        return false;
    }
    // Let the command finish: nobody reads our output from here on.
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Replacing standard output drops this process's hold on the pipe, while later output still
    // has a valid descriptor to go to.
    dup2(devNull, STDOUT_FILENO);
    close(devNull);
    return true;
}

// A compositor with data-control keeps the clipboard without a window or an X server.
int serveThroughDataControl(int argc, char** argv, const QString& text) {
    QCoreApplication application(argc, argv);
    WaylandConnection connection;
    DataControlClipboard clipboard(connection);
    bool replaced = false;
    QObject::connect(&clipboard, &DataControlClipboard::replaced, &application, [&replaced] {
        replaced = true;
        QCoreApplication::quit();
    });
    QObject::connect(&connection, &WaylandConnection::lost, &application,
                     [] { QCoreApplication::quit(); });
    clipboard.setText(text);
    // The roundtrip may already deliver the loss of the clipboard. A quit() before exec() has no
    // effect, so the flag, not the event loop, has to end the process in that case.
    if (!connection.roundtrip() || replaced || !reportReady()) {
        return 1;
    }
    return application.exec();
}

} // namespace

bool handOver(const QString& text) {
    const std::string executable = ownExecutable();
    int toKeeper[2];
    int fromKeeper[2];
    if (executable.empty() || pipe2(toKeeper, O_CLOEXEC) != 0) {
        return false;
    }
    if (pipe2(fromKeeper, O_CLOEXEC) != 0) {
        close(toKeeper[0]);
        close(toKeeper[1]);
        return false;
    }

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The copies made by dup2 survive exec, while the original pipe ends are close-on-exec.
    // Otherwise the keeper would inherit the write end of its own input and never see it end.
    posix_spawn_file_actions_adddup2(&files, toKeeper[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, fromKeeper[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session, so the keeper outlives the terminal or script that ran the command.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    const std::string subcommand = command.toStdString();
    char* const argv[] = {const_cast<char*>(executable.c_str()),
                          const_cast<char*>(subcommand.c_str()), nullptr};
    pid_t keeper = 0;
    const int spawned =
        posix_spawn(&keeper, executable.c_str(), &files, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    // The keeper's ends must be closed here too: with fromKeeper[1] still open, the read below
    // would never see end of file if the keeper died.
    close(toKeeper[0]);
    close(fromKeeper[1]);
    if (spawned != 0) {
        close(toKeeper[1]);
        close(fromKeeper[0]);
        return false;
    }

    // A keeper that dies early must not kill us with SIGPIPE.
    const auto previousHandler = std::signal(SIGPIPE, SIG_IGN);
    const bool sent = writeAll(toKeeper[1], text.toUtf8());
    // Closing marks the end of the text. It must come before the wait for an answer, because
    // serve() reads to the end first and both sides would otherwise wait for each other.
    close(toKeeper[1]);
    const QByteArray answer =
        sent ? readUntilClosed(fromKeeper[0], readyLine.size()) : QByteArray();
    close(fromKeeper[0]);
    std::signal(SIGPIPE, previousHandler);
    return answer == readyLine;
}

int serve(int argc, char** argv) {
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        return 1;
    }
    const QString text = QString::fromUtf8(input.readAll());
    input.close();
    // Decided before any application object exists, since the two paths construct different ones.
    if (WaylandConnection::offersOf().dataControl) {
        return serveThroughDataControl(argc, argv, text);
    }

    QGuiApplication application(argc, argv);
    QtClipboard().setText(text);
    QClipboard* clipboard = QGuiApplication::clipboard();
    QGuiApplication::processEvents();
    if (!clipboard->ownsClipboard()) {
        return 1;
    }
    QObject::connect(clipboard, &QClipboard::changed, &application,
                     [clipboard](QClipboard::Mode mode) {
                         // The signal also fires for other modes, such as the mouse selection, and
                         // for changes that leave us the owner; neither ends the service.
                         if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard()) {
                             QGuiApplication::quit();
                         }
                     });

    if (!reportReady()) {
        return 1;
    }
    return application.exec();
}

} // namespace tolvan::ClipboardKeeper
