/*
 * Defines the logging category that the shortcut code's messages go through.
 */
#include "Services/HotKeyLog.h"

Q_LOGGING_CATEGORY(lcHotKey, "tolvan.hotkey")
