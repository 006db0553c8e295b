#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tolvan::testing {

// A headless Wayland compositor of a test's own, in a private runtime directory; the kinds of
// compositor differ only in how they are started. Stopped by its process id when it goes.
class WaylandCompositor {
public:
    virtual ~WaylandCompositor();
    WaylandCompositor(const WaylandCompositor&) = delete;
    WaylandCompositor& operator=(const WaylandCompositor&) = delete;

    bool isReady() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    QString runtimeDirectory() const { return runtime_.path(); }
    QString socketName() const { return socketName_; }
    // The environment a native Wayland client of this compositor runs in: its runtime
    // directory and socket, and no X display to fall back on.
    QProcessEnvironment clientEnvironment(QProcessEnvironment environment) const;
    // What the compositor printed, for failure messages.
    QString log() const;

protected:
    explicit WaylandCompositor(QString socketName);
    // Starts the compositor with the runtime directory set and waits until its socket accepts
    // clients; error() says why not.
    void start(const QString& program, const QStringList& arguments,
               QProcessEnvironment environment);
    void fail(const QString& why) { error_ = why; }

private:
    QTemporaryDir runtime_;
    QString socketName_;
    QProcess process_;
    QString error_;
};

// KWin with a virtual output, no lock screen and its global shortcuts on the session bus.
class KWinCompositor final : public WaylandCompositor {
public:
    explicit KWinCompositor(const QProcessEnvironment& environment);
};

} // namespace tolvan::testing
