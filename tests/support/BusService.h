#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace tolvan::testing {

// A program started by hand on a private session bus, ready once it owns its name there; stopped
// by its process id. For buses that start no installed services of their own.
class BusService {
public:
    // Its output goes to the log file.
    BusService(const QString& program, const QString& name, const QProcessEnvironment& environment,
               const QDBusConnection& bus, const QString& logFile);
    ~BusService();
    BusService(const BusService&) = delete;
    BusService& operator=(const BusService&) = delete;

    bool isReady() const { return error_.isEmpty(); }
    QString error() const { return error_; }

private:
    QProcess process_;
    QString error_;
};

} // namespace tolvan::testing
