#pragma once

#include <QString>

// Where the running instance answers on the session bus. The name doubles as the single-instance
// lock: whoever owns it is the running Tolvan.
namespace tolvan::ApplicationBus {

inline const QString serviceName = QStringLiteral("app.tolvan.Tolvan");
inline const QString objectPath = QStringLiteral("/app/tolvan/Tolvan");
inline const QString interfaceName = QStringLiteral("app.tolvan.Tolvan");
// ToggleDictation's error when the request was dropped; its message says why.
inline const QString toggleDroppedError = QStringLiteral("app.tolvan.Tolvan.Error.ToggleDropped");

} // namespace tolvan::ApplicationBus
