#pragma once

#include "Core/AppError.h"

#include <QString>

#include <optional>
#include <utility>

namespace tolvan {

// What went wrong with the shortcut or its last take; whoever shows it words it.
struct HotKeyProblem {
    enum class Kind {
        // The session offers no global shortcuts; what to do instead depends on the session.
        unavailable,
        // Another client holds the shortcut; the detail is its label.
        shortcutTaken,
        // The keyboard layout has no key for the shortcut; the detail is its label.
        keyNotOnLayout,
        // The user declined the shortcut in the desktop's dialog; the detail is its label.
        bindingDeclined,
        // The desktop took the shortcut's request in but never bound it; the detail is its label.
        notBound,
        // The window's own take holds the microphone.
        windowRecording,
        noSoundServer,
        noMicrophone,
        // The recorder refused to start; the failure says why.
        recorderRefused,
        noSpeech,
        // Recognition failed; the failure says why.
        recognitionFailed,
        // The text is on the clipboard but was not pasted; the last delivery says why.
        notPasted,
    };
    HotKeyProblem(Kind kind = Kind::unavailable, QString detail = {},
                  std::optional<AppError> failure = std::nullopt)
        : kind(kind)
        , detail(std::move(detail))
        , failure(std::move(failure)) {}

    Kind kind;
    QString detail;
    // Why recording or recognition failed (recorderRefused, recognitionFailed).
    std::optional<AppError> failure;

    bool operator==(const HotKeyProblem&) const = default;
};

// Why an explicit start or stop was dropped.
enum class ToggleRefusal {
    stillStarting,
    stillFinishing,
    windowRecording,
};

} // namespace tolvan
