/*
 * Sets the clipboard by running wl-copy and feeding it the text as UTF-8 on standard input. The
 * caller is blocked while the program starts and exits, and a failure is only logged, never
 * reported back.
 */
#include "Linux/Wayland/WlCopyClipboard.h"

#include <QLoggingCategory>
#include <QProcess>

Q_LOGGING_CATEGORY(lcWlCopy, "tolvan.clipboard.wlcopy")

namespace tolvan {

namespace {

// wl-copy hands the text to a child of its own and returns once that serves it.
constexpr int copyCapMs = 3000;

} // namespace

void WlCopyClipboard::setText(const QString& text) {
    QProcess copy;
    copy.setStandardOutputFile(QProcess::nullDevice());
    copy.setStandardErrorFile(QProcess::nullDevice());
    copy.start(QStringLiteral("wl-copy"),
               {QStringLiteral("--type"), QStringLiteral("text/plain;charset=utf-8")});
    if (!copy.waitForStarted(copyCapMs)) {
        qCWarning(lcWlCopy) << "wl-copy did not start:" << copy.errorString();
        return;
    }
    copy.write(text.toUtf8());
    // End of input tells wl-copy that the text is complete; with the channel open it would keep
    // reading until the wait below gives up.
    copy.closeWriteChannel();
    if (!copy.waitForFinished(copyCapMs) || copy.exitStatus() != QProcess::NormalExit ||
        copy.exitCode() != 0) {
        qCWarning(lcWlCopy) << "wl-copy failed:" << copy.exitCode() << copy.errorString();
        copy.kill();
        copy.waitForFinished();
    }
}

} // namespace tolvan
