#pragma once

#include <QLoggingCategory>

// The global shortcut: grabs the desktop refused, and why ("tolvan.hotkey").
Q_DECLARE_LOGGING_CATEGORY(lcHotKey)
