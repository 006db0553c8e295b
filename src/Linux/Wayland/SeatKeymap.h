#pragma once

#include <QByteArray>

namespace tolvan {

class WaylandConnection;

namespace SeatKeymap {

// The user's keymap in xkbcommon's text form: the one the compositor gives the seat's keyboard,
// or, when the seat has no keyboard yet, the default layout's (XKB_DEFAULT_* or xkbcommon's).
// Empty when neither is to be had.
QByteArray userKeymap(WaylandConnection& connection);

} // namespace SeatKeymap

} // namespace tolvan
