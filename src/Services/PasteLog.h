#pragma once

#include <QLoggingCategory>

// Delivering the text: clipboard and keystrokes that did not go through ("tolvan.paste").
Q_DECLARE_LOGGING_CATEGORY(lcPaste)
