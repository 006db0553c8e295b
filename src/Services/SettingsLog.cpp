/*
 * Defines the logging category behind the header's declaration, once for the program.
 */
#include "Services/SettingsLog.h"

Q_LOGGING_CATEGORY(lcSettings, "tolvan.settings")
