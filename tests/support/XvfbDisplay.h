#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tolvan::testing {

// A private X server (Xvfb) on a display number it picks itself, with DISPLAY pointed at it for
// the object's lifetime, so that this process and every child it starts use it.
class XvfbDisplay {
public:
    // Extra server arguments, such as {"-extension", "XTEST"} for a server without XTEST.
    explicit XvfbDisplay(const QStringList& extraArguments = {});
    // Stops the server by its process id and restores DISPLAY.
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // Whether the server accepts clients; `error()` says why not.
    bool isReady() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    // Such as ":3".
    QString name() const { return name_; }

    // Runs a command such as xdotool against the display; true when it exits with status 0.
    static bool run(const QString& program, const QStringList& arguments);

private:
    bool start(const QStringList& extraArguments);

    QTemporaryDir dir_;
    QProcess server_;
    QString name_;
    QString error_;
    QByteArray savedDisplay_;
    bool hadDisplay_;
};

} // namespace tolvan::testing
