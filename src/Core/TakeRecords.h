#pragma once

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

    static Delivery pasted() { return Delivery(Kind::pasted, {}); }
    // The reason says why no keystroke was posted; it is never empty.
    static Delivery copiedOnly(std::u16string reason) {
        return Delivery(Kind::copiedOnly, std::move(reason));
    }

    Kind kind() const { return kind_; }
    const std::u16string& reason() const { return reason_; }

    bool operator==(const Delivery&) const = default;

private:
    Delivery(Kind kind, std::u16string reason)
        : kind_(kind)
        , reason_(std::move(reason)) {}

    Kind kind_;
    std::u16string reason_;
};

} // namespace tolvan
