#pragma once

#include <QString>

// Where the running instance answers on the session bus. The name doubles as the single-instance
// lock: whoever owns it is the running Tolvan.
namespace tolvan::ApplicationBus {

inline const QString serviceName = QStringLiteral("app.tolvan.Tolvan");
inline const QString objectPath = QStringLiteral("/app/tolvan/Tolvan");
inline const QString interfaceName = QStringLiteral("app.tolvan.Tolvan");

} // namespace tolvan::ApplicationBus
