/*
 * Starts a private X server and makes it this process's display while the object lives. The
 * constructor remembers DISPLAY, start() launches Xvfb and learns its number through a pipe, and
 * only after that succeeds is DISPLAY changed, so the programs started by run() inherit the new
 * display. The destructor ends the server, then restores DISPLAY.
 */
#include "XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace tolvan::testing {

namespace {

constexpr int kTimeoutMs = 10000;

} // namespace

XvfbDisplay::XvfbDisplay(const QStringList& extraArguments)
    : savedDisplay_(qgetenv("DISPLAY"))
    , hadDisplay_(qEnvironmentVariableIsSet("DISPLAY")) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary directory");
        return;
    }
    if (start(extraArguments)) {
        qputenv("DISPLAY", name_.toUtf8());
    }
}

XvfbDisplay::~XvfbDisplay() {
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(kTimeoutMs)) {
            server_.kill();
            server_.waitForFinished();
        }
    }
    if (hadDisplay_) {
        qputenv("DISPLAY", savedDisplay_);
    } else {
        qunsetenv("DISPLAY");
    }
}

// The server writes its display number to the -displayfd pipe once it accepts clients, which
// avoids both guessing a free number and polling for the socket. Without -noreset the server
// resets whenever its last client leaves and drops the connections that arrive meanwhile.
bool XvfbDisplay::start(const QStringList& extraArguments) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error_ = QStringLiteral("no pipe");
        return false;
    }
    const int readEnd = pipeEnds[0];
    const int writeEnd = pipeEnds[1];
    // Runs in the child before exec and clears close-on-exec there alone. Xvfb thus inherits the
    // write end under the number in its arguments, while other children get neither end.
    server_.setChildProcessModifier([writeEnd] { fcntl(writeEnd, F_SETFD, 0); });
    server_.setStandardOutputFile(QProcess::nullDevice());
    server_.setStandardErrorFile(dir_.filePath(QStringLiteral("Xvfb.log")));
    server_.start(QStringLiteral("Xvfb"),
                  QStringList{QStringLiteral("-displayfd"), QString::number(writeEnd),
                              QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-noreset")} +
                      extraArguments);
    // Our copy has to go, or the pipe would stay open after a server that exits early, and poll
    // would wait out its timeout instead of seeing the end.
    close(writeEnd);
    QByteArray number;
    pollfd ready{readEnd, POLLIN, 0};
    char byte = 0;
    // A timeout, an error or the end of the pipe leaves the number without its newline, which
    // marks the failure below. When the server writes "99" and a newline, name_ becomes ":99".
    while (!number.endsWith('\n') && poll(&ready, 1, kTimeoutMs) == 1 &&
           read(readEnd, &byte, 1) == 1) {
        number.append(byte);
    }
    close(readEnd);
    if (!number.endsWith('\n')) {
        error_ =
            QStringLiteral("Xvfb did not start; see ") + dir_.filePath(QStringLiteral("Xvfb.log"));
        return false;
    }
    name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return true;
}

bool XvfbDisplay::run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(kTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace tolvan::testing
