/*
 * Defines the one logging category that the history's sources share.
 */
#include "Models/HistoryLog.h"

Q_LOGGING_CATEGORY(lcHistory, "tolvan.history")
