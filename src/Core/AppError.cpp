/*
 * Builds the log form of an error by mapping its kind to the enumerator's spelling and appending
 * the detail when there is one.
 */
#include "Core/AppError.h"

namespace tolvan {

namespace {

// The switch has no default, so compilers can warn when a new kind is added without a name here.
// The return after it covers a value outside the enumerators.
const char* nameOf(AppError::Kind kind) {
    switch (kind) {
    case AppError::Kind::missingInput:
        return "missingInput";
    case AppError::Kind::converterUnavailable:
        return "converterUnavailable";
    case AppError::Kind::soundSystemRefused:
        return "soundSystemRefused";
    case AppError::Kind::noConverter:
        return "noConverter";
    case AppError::Kind::conversionEmpty:
        return "conversionEmpty";
    case AppError::Kind::emptyAudio:
        return "emptyAudio";
    case AppError::Kind::audioFormatUnavailable:
        return "audioFormatUnavailable";
    case AppError::Kind::bufferAllocationFailed:
        return "bufferAllocationFailed";
    case AppError::Kind::noSpeechEngine:
        return "noSpeechEngine";
    case AppError::Kind::modelFileMissing:
        return "modelFileMissing";
    case AppError::Kind::modelUnloadable:
        return "modelUnloadable";
    case AppError::Kind::speechLibraryUnloadable:
        return "speechLibraryUnloadable";
    case AppError::Kind::speechLibraryIncomplete:
        return "speechLibraryIncomplete";
    case AppError::Kind::speechLibraryWrongVersion:
        return "speechLibraryWrongVersion";
    case AppError::Kind::streamUnavailable:
        return "streamUnavailable";
    case AppError::Kind::decodingFailed:
        return "decodingFailed";
    }
    return "unknown";
}

} // namespace

std::string AppError::logText() const {
    const std::string name = nameOf(kind_);
    // The separator appears only with a detail: emptyAudio without one gives "emptyAudio", while
    // decodingFailed with the detail "bad frame" gives "decodingFailed: bad frame".
    return detail_.empty() ? name : name + ": " + detail_;
}

} // namespace tolvan
