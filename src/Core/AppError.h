#pragma once

#include <exception>
#include <string>
#include <utility>

namespace tolvan {

// The one shape of the app's own failures: what kind of failure it is, and the detail that came
// with it (the sound system's, an engine's or a library's own words; empty where the kind says
// all). Whoever shows a failure turns its kind into words; what() is the detail, for logs.
class AppError : public std::exception {
public:
    enum class Kind {
        // Recording: no input device, no converter to 16 kHz, or the sound system refused to
        // start (detail: its reason).
        missingInput,
        converterUnavailable,
        soundSystemRefused,
        // Recognition before decoding: no converter to the engine's format (detail: that
        // format), or a conversion that gave no audio.
        noConverter,
        conversionEmpty,
        emptyAudio,
        audioFormatUnavailable,
        bufferAllocationFailed,
        // The speech engine could not be set up: none chosen, a model file missing (detail: its
        // path), a model that does not load (detail: its path), a speech library that does not
        // load or lacks an entry point (detail: the loader's reason), one of another version
        // (detail: its path), or no stream to be had.
        noSpeechEngine,
        modelFileMissing,
        modelUnloadable,
        speechLibraryUnloadable,
        speechLibraryIncomplete,
        speechLibraryWrongVersion,
        streamUnavailable,
        // The engine failed while decoding (detail: its reason).
        decodingFailed,
    };

    explicit AppError(Kind kind, std::string detail = {})
        : kind_(kind)
        , detail_(std::move(detail)) {}

    Kind kind() const { return kind_; }
    // In UTF-8.
    const std::string& detail() const { return detail_; }
    const char* what() const noexcept override { return detail_.c_str(); }
    // The kind's name and the detail, for logs: "modelFileMissing: /usr/share/…/mdef".
    std::string logText() const;

    bool operator==(const AppError& other) const {
        return kind_ == other.kind_ && detail_ == other.detail_;
    }

private:
    Kind kind_;
    std::string detail_;
};

} // namespace tolvan
