#pragma once

#include "Core/AppError.h"

#include <QString>

// The capture failures the user is told about.
namespace tolvan::AudioRecorderError {

// The message shown for a recording failure; the sound system's own text when it refused.
QString description(const AppError& error);

} // namespace tolvan::AudioRecorderError
