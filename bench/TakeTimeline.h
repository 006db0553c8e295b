#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>

namespace tolvan::bench {

// What happened during one hot-key take, as seen from the services the controller calls and
// from its own signals.
enum class TakeEvent : std::size_t {
    firstPress,
    microphoneAsked,
    microphoneAnswered,
    streamRefused,
    streamOpenBegin,
    streamOpenEnd,
    playbackCheckBegin,
    playbackCheckEnd,
    inputFormatAsked,
    captureStartBegin,
    captureStartEnd,
    dictating,
    firstBlock,
    firstFeed,
    secondPress,
    captureStopBegin,
    captureStopEnd,
    dictatingEnded,
    lastFeedEnd,
    finalizeBegin,
    finalizeEnd,
    clipboardSetBegin,
    clipboardSetEnd,
    keystrokeCheckBegin,
    pasteChordEnd,
    preferencesWriteBegin,
    preferencesWriteEnd,
    delivered,
    textInTarget,
    count,
};

// Processor time the decoder spent on the take, whatever else ran on the machine meanwhile.
enum class DecoderWork : std::size_t { feeding, finalizing, count };

// When each event of the current take happened, and the decoder's processor time. Marked from
// any thread, the audio thread included, so it only ever stores into atomics.
class TakeTimeline {
public:
    using Clock = std::chrono::steady_clock;

    void clear() {
        for (std::atomic<Clock::rep>& at : events_) {
            at.store(0);
        }
        for (std::atomic<std::chrono::nanoseconds::rep>& spent : decoderWork_) {
            spent.store(0);
        }
    }
    // Keeps the first time of an event that happens more than once.
    void markFirst(TakeEvent event) {
        Clock::rep unset = 0;
        slot(event).compare_exchange_strong(unset, now());
    }
    // Keeps the latest time.
    void markLast(TakeEvent event) { slot(event).store(now()); }

    std::optional<Clock::time_point> at(TakeEvent event) const {
        const Clock::rep at = events_[static_cast<std::size_t>(event)].load();
        if (at == 0) {
            return std::nullopt;
        }
        return Clock::time_point(Clock::duration(at));
    }
    // Milliseconds from one event to another; nothing when either did not happen.
    std::optional<double> millisecondsBetween(TakeEvent from, TakeEvent to) const {
        const auto begin = at(from);
        const auto end = at(to);
        if (!begin || !end) {
            return std::nullopt;
        }
        return std::chrono::duration<double, std::milli>(*end - *begin).count();
    }

    void addDecoderWork(DecoderWork work, std::chrono::nanoseconds spent) {
        decoderWork_[static_cast<std::size_t>(work)] += spent.count();
    }
    double decoderMilliseconds(DecoderWork work) const {
        return static_cast<double>(decoderWork_[static_cast<std::size_t>(work)].load()) / 1e6;
    }

private:
    static Clock::rep now() { return Clock::now().time_since_epoch().count(); }
    std::atomic<Clock::rep>& slot(TakeEvent event) {
        return events_[static_cast<std::size_t>(event)];
    }

    std::array<std::atomic<Clock::rep>, static_cast<std::size_t>(TakeEvent::count)> events_{};
    std::array<std::atomic<std::chrono::nanoseconds::rep>,
               static_cast<std::size_t>(DecoderWork::count)>
        decoderWork_{};
};

} // namespace tolvan::bench
