#pragma once

#include "Core/AppError.h"

#include <QString>

#include <functional>
#include <optional>

class QCoreApplication;

// `tolvan transcribe FILE`: a take from a sound file through the same trimming, recognition and
// clean-up as a spoken one, printed on standard output.
namespace tolvan::TranscribeCommand {

// How the command speaks the user's language.
struct Words {
    // Loads the user's language into the application, before anything is said.
    std::function<void(QCoreApplication& application)> install;
    // Why a take gave no words: its failure, or nothing when no speech was heard.
    std::function<QString(const std::optional<AppError>& failure)> noWords;
};

// `file` is the sound file's name as given, which may start with a dash.
int run(int argc, char** argv, const char* file, const Words& words);

} // namespace tolvan::TranscribeCommand
