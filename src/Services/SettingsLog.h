#pragma once

#include <QLoggingCategory>

// Preferences that could not be read or written, and what was used instead ("tolvan.settings").
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
