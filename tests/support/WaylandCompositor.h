#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tolvan::testing {

// A private headless Wayland compositor for one test, in a runtime directory of its own (also
// its HOME). While the object lives, XDG_RUNTIME_DIR and WAYLAND_DISPLAY point at it for this
// process and every child it starts. Each compositor says how it is started; this part waits
// until its socket takes clients and stops it by its process id.
class WaylandCompositor {
public:
    // Stops the compositor and restores the environment.
    virtual ~WaylandCompositor();
    WaylandCompositor(const WaylandCompositor&) = delete;
    WaylandCompositor& operator=(const WaylandCompositor&) = delete;

    bool isReady() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    QString runtimeDir() const { return dir_.path(); }
    QString socketName() const { return socketName_; }
    // The compositor's own output so far, for failure messages.
    QString log() const;
    // This process's environment (or the given one) with the compositor's display and without
    // an X display, so that toolkits choose Wayland; a compositor that runs XWayland names its
    // display.
    QProcessEnvironment clientEnvironment() const;
    virtual QProcessEnvironment clientEnvironment(QProcessEnvironment environment) const;

protected:
    explicit WaylandCompositor(QString socketName);
    // Starts the program and waits until the socket takes a connection; sets error() on failure.
    void start(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment);
    // Stops it by its process id, for compositors that leave files to clean up after it.
    void stop();
    qint64 processId() const { return server_.processId(); }
    // Makes the runtime directory someone else's, for compositors that refuse to run as root.
    void handDirectoryTo(unsigned uid, unsigned gid);
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    void fail(const QString& why) { error_ = why; }

private:
    bool socketTakesClients() const;

    QTemporaryDir dir_;
    QString socketName_;
    QProcess server_;
    QString error_;
    QByteArray savedRuntimeDir_;
    QByteArray savedDisplay_;
};

} // namespace tolvan::testing
