#pragma once

#include <QLoggingCategory>

// What the history could not do, with the system's own words for why ("tolvan.history").
Q_DECLARE_LOGGING_CATEGORY(lcHistory)
