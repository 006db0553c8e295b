#pragma once

#include <QByteArray>
#include <QString>

struct _XDisplay;

namespace tolvan::testing {

// The top-level windows of other programs on an X server without a window manager, looked at and
// closed the way a window manager would.
class TopLevelWindows {
public:
    using Id = unsigned long;

    explicit TopLevelWindows(const QByteArray& displayName);
    ~TopLevelWindows();
    TopLevelWindows(const TopLevelWindows&) = delete;
    TopLevelWindows& operator=(const TopLevelWindows&) = delete;

    bool isReady() const { return display_ != nullptr; }
    // The process's window whose title starts with `titlePrefix`; 0 when it has none.
    Id find(qint64 pid, const QString& titlePrefix) const;
    // Its title as the program set it (UTF-8), empty when it has none or is gone.
    QString title(Id window) const;
    bool isShown(Id window) const;
    // Asks the program to close the window, as a window's close button does.
    void requestClose(Id window) const;

private:
    QByteArray property(Id window, const char* name, const char* type) const;

    _XDisplay* display_;
};

} // namespace tolvan::testing
