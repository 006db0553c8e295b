#pragma once

#include <QLoggingCategory>

// The microphone and the sound server: what could not be recorded, and why ("tolvan.audio").
Q_DECLARE_LOGGING_CATEGORY(lcAudio)
