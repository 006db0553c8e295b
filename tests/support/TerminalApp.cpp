#include "TerminalApp.h"

#include <QFile>
#include <QTest>

namespace tolvan::testing {

namespace {

constexpr int startTimeoutMs = 15000;

// For any class name the window gets: the resource matches every VT100 widget.
const QString pasteOnControlShiftV =
    QStringLiteral("*VT100.translations: #override Ctrl Shift <Key>V: insert-selection(CLIPBOARD)");

bool runToEnd(const QProcessEnvironment& environment, const QStringList& arguments) {
    QProcess xdotool;
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"), arguments);
    return xdotool.waitForFinished(startTimeoutMs) && xdotool.exitCode() == 0;
}

} // namespace

TerminalApp::TerminalApp(const QProcessEnvironment& environment, const QString& instanceName,
                         const QString& className) {
    QProcessEnvironment utf8 = environment;
    utf8.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    terminal_.setProcessEnvironment(utf8);
    // The ready file appears once the terminal is raw, so nothing pasted waits for a newline
    // and no byte is taken as a line-editing key.
    const QString script = QStringLiteral("stty raw -echo && : > \"$1\" && exec cat > \"$2\"");
    terminal_.start(QStringLiteral("xterm"),
                    {QStringLiteral("-name"), instanceName, QStringLiteral("-class"), className,
                     QStringLiteral("-u8"), QStringLiteral("-xrm"), pasteOnControlShiftV,
                     QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                     QStringLiteral("sh"), path("ready"), path("received")});
    if (!terminal_.waitForStarted(startTimeoutMs)) {
        return;
    }
    const bool running =
        QTest::qWaitFor([this] { return QFile::exists(path("ready")); }, startTimeoutMs);
    // Without a window manager nothing hands out the focus: xdotool sets it on the window.
    ready_ =
        running && runToEnd(environment, {QStringLiteral("search"), QStringLiteral("--sync"),
                                          QStringLiteral("--classname"),
                                          QLatin1Char('^') + instanceName + QLatin1Char('$'),
                                          QStringLiteral("windowfocus"), QStringLiteral("--sync")});
}

TerminalApp::~TerminalApp() {
    terminal_.terminate();
    terminal_.waitForFinished();
}

QByteArray TerminalApp::received() const {
    QFile file(path("received"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace tolvan::testing
