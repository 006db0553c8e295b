#include "KWinCompositor.h"

#include <QFile>

namespace tolvan::testing {

KWinCompositor::KWinCompositor(const QProcessEnvironment& environment)
    : WaylandCompositor(QStringLiteral("wayland-kwin")) {
    if (!isReady()) {
        return;
    }
    // The installed binary carries a file capability some machines refuse to execute; a copy
    // has none.
    const QString copy = filePath(QStringLiteral("kwin_wayland"));
    if (!QFile::copy(QStringLiteral("/usr/bin/kwin_wayland"), copy) ||
        !QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner)) {
        fail(QStringLiteral("can't copy kwin_wayland"));
        return;
    }
    QProcessEnvironment kwinEnvironment = environment;
    kwinEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    kwinEnvironment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    kwinEnvironment.remove(QStringLiteral("DISPLAY"));
    // Software compositing: there is no GPU.
    kwinEnvironment.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("Q"));
    start(copy,
          {QStringLiteral("--virtual"), QStringLiteral("--no-lockscreen"),
           QStringLiteral("--socket"), socketName()},
          kwinEnvironment);
}

} // namespace tolvan::testing
