#pragma once

#include "Speech/SpeechEngine.h"
#include "TakeTimeline.h"

#include <atomic>
#include <memory>

namespace tolvan::bench {

// The app's speech engine with the take's decoding marked on the timeline, and a way to make the
// next stream fail to open. Refusing the next stream just before the first press fails exactly
// the live session: the controller opens its stream while the take starts, and the whole-take
// transcription opens its own only after the second press. The model loads as usual, so the
// take falls back to transcribing the whole recording.
class TimedSpeechEngine final : public SpeechEngine {
public:
    TimedSpeechEngine(std::shared_ptr<SpeechEngine> inner, TakeTimeline& timeline)
        : inner_(std::move(inner))
        , timeline_(timeline) {}

    void refuseNextStream() { refuseNext_ = true; }

    QString id() const override { return inner_->id(); }
    AudioFormat audioFormat() const override { return inner_->audioFormat(); }
    std::optional<AppError> load() override { return inner_->load(); }
    std::unique_ptr<SpeechStream> openStream() override;

private:
    std::shared_ptr<SpeechEngine> inner_;
    TakeTimeline& timeline_;
    std::atomic<bool> refuseNext_ = false;
};

} // namespace tolvan::bench
