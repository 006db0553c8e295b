/*
 * Starts a program and holds the caller until the program owns its bus name, has ended or has run
 * out of time. A failure is kept as error text, which is what isReady looks at.
 */
#include "BusService.h"

#include <QDBusConnectionInterface>
#include <QTest>

namespace tolvan::testing {

namespace {

constexpr int kStartCapMs = 20000;

} // namespace

BusService::BusService(const QString& program, const QString& name,
                       const QProcessEnvironment& environment, const QDBusConnection& bus,
                       const QString& logFile) {
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(logFile);
    process_.start(program, {});
    const auto servesOrEnded = [&] {
        // An ended program stops the wait at once instead of using up the whole time limit.
        return process_.state() != QProcess::Running ||
               bus.interface()->isServiceRegistered(name).value();
    };
    const bool serving =
        process_.waitForStarted(5000) && QTest::qWaitFor(servesOrEnded, kStartCapMs);
    // The wait also succeeds when the program exits, so its state is checked again.
    if (!serving || process_.state() != QProcess::Running) {
        error_ = program + QStringLiteral(" did not take ") + name;
    }
}

BusService::~BusService() {
    if (process_.state() == QProcess::NotRunning) {
        return;
    }
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

} // namespace tolvan::testing
