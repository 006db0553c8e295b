/*
 * Brings up two bus services one after the other, each start blocking until the service is ready
 * or has failed. The first error is kept and decides whether the pair counts as ready.
 */
#include "DesktopPortals.h"

namespace tolvan::testing {

DesktopPortals::DesktopPortals(const QString& backendProgram, const QString& backendName,
                               const QProcessEnvironment& environment, const QDBusConnection& bus,
                               const QString& logDirectory) {
    backend_ = std::make_unique<BusService>(backendProgram, backendName, environment, bus,
                                            logDirectory + QStringLiteral("/portal-backend.log"));
    // Without its backend the portal is not started, and portal_ stays null; resetting it in the
    // destructor is then harmless.
    if (!backend_->isReady()) {
        error_ = backend_->error();
        return;
    }
    portal_ =
        std::make_unique<BusService>(QStringLiteral("/usr/libexec/xdg-desktop-portal"),
                                     QStringLiteral("org.freedesktop.portal.Desktop"), environment,
                                     bus, logDirectory + QStringLiteral("/portal.log"));
    if (!portal_->isReady()) {
        error_ = portal_->error();
    }
}

DesktopPortals::~DesktopPortals() {
    portal_.reset();
    backend_.reset();
}

} // namespace tolvan::testing
