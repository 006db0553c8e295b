#pragma once

#include "BusService.h"

#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

namespace tolvan::testing {

// A desktop's portal backend and the portal in front of it, started by hand on a private bus
// (in that order: the portal looks for its backends when it starts). Stopped by their process
// ids, the portal first.
class DesktopPortals {
public:
    // The backend program and the bus name it takes once it serves.
    DesktopPortals(const QString& backendProgram, const QString& backendName,
                   const QProcessEnvironment& environment, const QDBusConnection& bus,
                   const QString& logDirectory);
    ~DesktopPortals();
    DesktopPortals(const DesktopPortals&) = delete;
    DesktopPortals& operator=(const DesktopPortals&) = delete;

    bool isReady() const { return error_.isEmpty(); }
    QString error() const { return error_; }

private:
    std::unique_ptr<BusService> backend_;
    std::unique_ptr<BusService> portal_;
    QString error_;
};

} // namespace tolvan::testing
