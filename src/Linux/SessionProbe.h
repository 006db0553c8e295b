#pragma once

#include "Linux/SessionRoutes.h"

class QDBusConnection;

namespace tolvan {

// Gathers the facts about the running session: the environment, Qt's platform, whether the
// display servers connect and which desktop portal interfaces the session bus offers, beside
// what the caller found the compositor to offer. Runs once at start, after the GUI application
// exists; asks the bus only in a Wayland session.
SessionFacts probeSession(const QDBusConnection& bus, bool dataControlOffered,
                          bool virtualKeyboardOffered);

} // namespace tolvan
