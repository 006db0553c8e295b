#pragma once

#include "Core/AppError.h"
#include "Core/TakeRecords.h"

#include <QString>

#include <optional>

namespace tolvan {

// Which control a take answers to.
enum class TakeOrigin { shortcut, window };

// How the start of a take went.
struct TakeStart {
    enum class Kind {
        started,
        // The other control's take holds the microphone.
        busy,
        // No sound server answered; the views word it.
        noSoundServer,
        // The sound server has no input to record from; the views word it.
        noMicrophone,
        recorderRefused,
    };
    Kind kind = Kind::started;
    // Why the recorder refused (recorderRefused only); the views word it.
    std::optional<AppError> failure;
};

// How a take, or another try at a kept one, ended.
struct TakeOutcome {
    enum class Kind {
        // The clean text, the engine that heard it and the recorded length.
        finalized,
        // 0.25 s or less: a double press or a slip of the finger, nothing to show.
        tooShort,
        // Recognition worked and heard no words; the views word it.
        noSpeech,
        // Recognition failed; the failure says why.
        recognitionFailed,
    };
    Kind kind = Kind::tooShort;
    QString text;
    QString engine;
    double duration = 0.0;
    // Why recognition failed (recognitionFailed only); the views word it.
    std::optional<AppError> failure;
    // The recorded take, untrimmed, when it may be tried again (no speech, failed recognition).
    std::optional<RecordedAudio> audio;
};

} // namespace tolvan
