/*
 * Runs a terminal whose shell copies its input into a file, so a test can read which bytes
 * arrived. The constructor blocks until the shell's ready file exists and the window is focused,
 * and the files live in a temporary directory.
 */
#include "FootTerminal.h"

#include "HeadlessSway.h"

#include <QFile>
#include <QTest>

namespace tolvan::testing {

namespace {

constexpr int startTimeoutMs = 15000;

} // namespace

FootTerminal::FootTerminal(const HeadlessSway& sway, const QString& appId) {
    QProcessEnvironment environment = sway.clientEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    terminal_.setProcessEnvironment(environment);
    terminal_.setStandardOutputFile(QProcess::nullDevice());
    terminal_.setStandardErrorFile(QProcess::nullDevice());
    const QString focusedAs = appId.isEmpty() ? QStringLiteral("foot") : appId;
    // The ready file appears once the terminal is raw, so nothing pasted waits for a newline
    // and no byte is taken as a line-editing key.
    const QString script = QStringLiteral("stty raw -echo && : > \"$1\" && exec cat > \"$2\"");
    // The second "sh" becomes $0 of the script, which makes the ready path $1 and the received
    // path $2.
    terminal_.start(QStringLiteral("foot"),
                    {QStringLiteral("--app-id"), focusedAs, QStringLiteral("sh"),
                     QStringLiteral("-c"), script, QStringLiteral("sh"), path("ready"),
                     path("received")});
    if (!terminal_.waitForStarted(startTimeoutMs)) {
        return;
    }
    // Both conditions must hold in the same check; on a timeout ready_ stays false.
    ready_ = QTest::qWaitFor(
        [&] { return QFile::exists(path("ready")) && sway.focusedAppId() == focusedAs; },
        startTimeoutMs);
}

FootTerminal::~FootTerminal() {
    terminal_.terminate();
    if (!terminal_.waitForFinished()) {
        terminal_.kill();
        terminal_.waitForFinished();
    }
}

// An empty result can mean that nothing was received or that the file could not be opened.
QByteArray FootTerminal::received() const {
    QFile file(path("received"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace tolvan::testing
