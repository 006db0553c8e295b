#pragma once

#include "Core/AppError.h"

#include <QString>

#include <optional>

// The words for the failures of recording and recognition; the services only say which failure
// it was and its detail (an engine's or the sound server's own words, a file's path), which
// follows a translated lead-in.
namespace tolvan::FailureTexts {

// In the user's language.
QString describe(const AppError& failure);
// In English whatever the language, for the bus: panels and scripts read its texts as an API.
QString describeInEnglish(const AppError& failure);
// Why a take gave no words, in the user's language: its failure, or nothing when recognition
// heard no speech.
QString noWords(const std::optional<AppError>& failure);

} // namespace tolvan::FailureTexts
