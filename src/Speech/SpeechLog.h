#pragma once

#include <QLoggingCategory>

// Recognition: engines that could not load or hear, and what the take did instead ("tolvan.speech").
Q_DECLARE_LOGGING_CATEGORY(lcSpeech)
