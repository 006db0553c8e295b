/*
 * Wraps the streams an engine opens so that decoding shows on the timeline both as moments and as
 * processor time. The engine either refuses once on request or opens the inner stream and returns
 * it inside a timing stream, which then measures feeding and finalizing separately.
 */
#include "TimedSpeechEngine.h"

#include <chrono>
#include <ctime>

namespace tolvan::bench {

namespace {

// Counts processor time of the calling thread only, so waiting is left out, and so is work done on
// other threads. Both readings of a difference must come from the same thread.
std::chrono::nanoseconds threadCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

class TimedSpeechStream final : public SpeechStream {
public:
    TimedSpeechStream(std::unique_ptr<SpeechStream> inner, TakeTimeline& timeline)
        : inner_(std::move(inner))
        , timeline_(timeline) {}

    bool setContext(const QStringList& vocabulary) override {
        return inner_->setContext(vocabulary);
    }

    std::vector<SpeechResult> feed(std::span<const float> samples) override {
        timeline_.markFirst(TakeEvent::firstFeed);
        const std::chrono::nanoseconds cpuBefore = threadCpuTime();
        std::vector<SpeechResult> results = inner_->feed(samples);
        // Adds up over the take: three feeds of 4, 5 and 6 ms give 15 ms.
        timeline_.addDecoderWork(DecoderWork::feeding, threadCpuTime() - cpuBefore);
        timeline_.markLast(TakeEvent::lastFeedEnd);
        return results;
    }

    std::vector<SpeechResult> finalize() override {
        timeline_.markFirst(TakeEvent::finalizeBegin);
        const std::chrono::nanoseconds cpuBefore = threadCpuTime();
        std::vector<SpeechResult> results = inner_->finalize();
        timeline_.addDecoderWork(DecoderWork::finalizing, threadCpuTime() - cpuBefore);
        timeline_.markFirst(TakeEvent::finalizeEnd);
        return results;
    }

private:
    std::unique_ptr<SpeechStream> inner_;
    TakeTimeline& timeline_;
};

} // namespace

std::unique_ptr<SpeechStream> TimedSpeechEngine::openStream() {
    // The exchange reads and clears the request in one step, so one request refuses exactly one
    // stream.
    if (refuseNext_.exchange(false)) {
        timeline_.markFirst(TakeEvent::streamRefused);
        return nullptr;
    }
    timeline_.markFirst(TakeEvent::streamOpenBegin);
    std::unique_ptr<SpeechStream> stream = inner_->openStream();
    timeline_.markFirst(TakeEvent::streamOpenEnd);
    // A null stream is passed on as null; wrapping it would hide the failure from the caller until
    // the first feed.
    if (!stream) {
        return nullptr;
    }
    return std::make_unique<TimedSpeechStream>(std::move(stream), timeline_);
}

} // namespace tolvan::bench
