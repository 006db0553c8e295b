#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tolvan::testing {

class HeadlessSway;

// Debian's foot, a native Wayland terminal, with the keyboard focus on sway, running `cat > file`
// on a raw terminal so every byte it sends is in the file at once. foot pastes on Ctrl+Shift+V;
// its Ctrl+V sends the control character 0x16, so the file shows which chord arrived.
class FootTerminal {
public:
    // appId is the window's app_id, foot's own unless given. Waits until cat runs and sway says
    // the window has the focus.
    explicit FootTerminal(const HeadlessSway& sway, const QString& appId = {});
    ~FootTerminal();
    FootTerminal(const FootTerminal&) = delete;
    FootTerminal& operator=(const FootTerminal&) = delete;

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
