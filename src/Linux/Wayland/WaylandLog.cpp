/*
 * Defines the logging category shared by the Wayland sources.
 */
#include "Linux/Wayland/WaylandLog.h"

Q_LOGGING_CATEGORY(waylandLog, "tolvan.wayland")
