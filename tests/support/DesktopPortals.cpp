#include "DesktopPortals.h"

#include <QDBusConnectionInterface>
#include <QTest>

namespace tolvan::testing {

namespace {

constexpr int kStartCapMs = 20000;

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace

DesktopPortals::DesktopPortals(const QString& backendProgram, const QString& backendName,
                               const QProcessEnvironment& environment, const QDBusConnection& bus,
                               const QString& logDirectory)
    : environment_(environment)
    , bus_(bus)
    , logDirectory_(logDirectory) {
    if (startOnBus(backend_, backendProgram, backendName, QStringLiteral("portal-backend.log"))) {
        startOnBus(portal_, QStringLiteral("/usr/libexec/xdg-desktop-portal"),
                   QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("portal.log"));
    }
}

DesktopPortals::~DesktopPortals() {
    stop(portal_);
    stop(backend_);
}

bool DesktopPortals::startOnBus(QProcess& process, const QString& program, const QString& name,
                                const QString& logFile) {
    process.setProcessEnvironment(environment_);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(logDirectory_ + u'/' + logFile);
    process.start(program, {});
    const auto servesOrEnded = [&] {
        return process.state() != QProcess::Running ||
               bus_.interface()->isServiceRegistered(name).value();
    };
    const bool serving =
        process.waitForStarted(5000) && QTest::qWaitFor(servesOrEnded, kStartCapMs);
    if (!serving || process.state() != QProcess::Running) {
        error_ = program + QStringLiteral(" did not take ") + name;
        return false;
    }
    return true;
}

} // namespace tolvan::testing
