#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace tolvan::testing {

// Debian's xterm with the keyboard focus, running `cat > file` on a raw terminal, so every byte the
// terminal sends is in the file at once. xterm pastes on Ctrl+Shift+V only through the translation
// it is started with; its own Ctrl+V sends the control character 0x16, so the file shows which
// chord arrived.
class TerminalApp {
public:
    // instanceName and className become the window's WM_CLASS. Started in this environment
    // (its DISPLAY says on which X server); waits until cat runs and the window has the focus.
    TerminalApp(const QProcessEnvironment& environment, const QString& instanceName,
                const QString& className);
    ~TerminalApp();
    TerminalApp(const TerminalApp&) = delete;
    TerminalApp& operator=(const TerminalApp&) = delete;

    bool isReady() const { return ready_; }
    // What cat has written so far.
    QByteArray received() const;

private:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
    QProcess terminal_;
    bool ready_ = false;
};

} // namespace tolvan::testing
