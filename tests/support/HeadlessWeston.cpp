/*
 * Starts weston on the socket name wayland-1, with its runtime directory and its home both set to
 * the directory the base class provides.
 */
#include "HeadlessWeston.h"

namespace tolvan::testing {

HeadlessWeston::HeadlessWeston()
    : WaylandCompositor(QStringLiteral("wayland-1")) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    environment.insert(QStringLiteral("HOME"), runtimeDir());
    // With an idle time of 0 weston never goes idle.
    start(QStringLiteral("weston"),
          {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--no-config"),
           QStringLiteral("--idle-time=0"), QStringLiteral("--socket=") + socketName()},
          environment);
}

} // namespace tolvan::testing
