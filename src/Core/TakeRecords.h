#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolvan {

// One captured take: mono samples in capture order.
struct RecordedAudio {
    std::vector<float> samples;
    double sampleRate = 16000.0;
    // Wall-clock seconds from the start of the take to its stop, not derived from the samples.
    double duration = 0.0;
};

struct TranscriptionResult {
    std::u16string text;
    // Id of the engine that served the take; stored as the history entry's source.
    std::u16string engine;
    double duration = 0.0;
};

// What happened when a text was handed to the frontmost application.
class Delivery {
public:
    enum class Kind { pasted, copiedOnly };
    // Why no keystroke was posted; whoever shows it words it.
    enum class Reason {
        // The session lets the app send no keystrokes at all.
        keystrokesNotAllowed,
        noEventSource,
        // The layout has no key for the paste chord.
        noKeystroke,
        // The user turned down the desktop's remote control request.
        notApproved,
        // The desktop offers no remote control portal.
        noPortal,
    };

    static Delivery pasted() { return Delivery(Kind::pasted, std::nullopt); }
    static Delivery copiedOnly(Reason reason) { return Delivery(Kind::copiedOnly, reason); }

    Kind kind() const { return kind_; }
    // Why the text was only copied; nothing when it was pasted.
    std::optional<Reason> reason() const { return reason_; }

    bool operator==(const Delivery&) const = default;

private:
    Delivery(Kind kind, std::optional<Reason> reason)
        : kind_(kind)
        , reason_(reason) {}

    Kind kind_;
    std::optional<Reason> reason_;
};

} // namespace tolvan
