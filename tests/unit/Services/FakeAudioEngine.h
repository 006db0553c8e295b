#pragma once

#include "Services/PlatformAudioEngine.h"
#include "Services/PlatformPlayback.h"

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tolvan::testing {

// What the fake engine and the fake media player were asked to do, in order, from any thread.
class Timeline {
public:
    void add(std::string event) {
        std::lock_guard guard(lock_);
        events_.push_back(std::move(event));
    }
    std::vector<std::string> take() {
        std::lock_guard guard(lock_);
        return std::exchange(events_, {});
    }

private:
    std::mutex lock_;
    std::vector<std::string> events_;
};

// The sound system as the test sets it up and sees it; shared with the engine a recorder owns.
struct FakeAudioSystem {
    explicit FakeAudioSystem(Timeline& timeline)
        : timeline(timeline) {}

    // Runs the installed tap with `block` on the calling thread, as the server's thread would;
    // false when no tap is installed.
    bool deliver(const AudioBuffer& block) {
        std::lock_guard guard(tapLock);
        if (!tap) {
            return false;
        }
        tap(block);
        return true;
    }

    void called(std::string event) {
        timeline.add(std::move(event));
        std::lock_guard guard(tapLock);
        callThreads.insert(std::this_thread::get_id());
    }

    Timeline& timeline;
    AudioFormat input{48000.0, 1};
    // The one input besides the default; a take preferring any other falls back.
    QString connectedInput = QStringLiteral("usb-mic");
    std::optional<QString> startError;
    // Guards everything below; held while a block is delivered, as the real engine does.
    std::mutex tapLock;
    PlatformAudioEngine::TapBlock tap;
    uint32_t tapFrames = 0;
    AudioFormat tapFormat;
    std::set<std::thread::id> callThreads;
};

class FakeAudioEngine final : public PlatformAudioEngine {
public:
    explicit FakeAudioEngine(FakeAudioSystem& system)
        : system_(system) {}

    AudioInput inputFormat(const QString& preferred) override {
        system_.called("inputFormat");
        return {system_.input, !preferred.isEmpty() && preferred != system_.connectedInput};
    }
    void installTap(uint32_t frames, const AudioFormat& format, TapBlock block) override {
        system_.called("installTap");
        std::lock_guard guard(system_.tapLock);
        system_.tapFrames = frames;
        system_.tapFormat = format;
        system_.tap = std::move(block);
    }
    void removeTap() override {
        system_.called("removeTap");
        std::lock_guard guard(system_.tapLock);
        system_.tap = nullptr;
    }
    std::optional<QString> start() override {
        system_.called("start");
        return system_.startError;
    }
    void stop() override { system_.called("stop"); }

private:
    FakeAudioSystem& system_;
};

// Media players that pause when asked to, or have nothing to pause.
class FakePlayback final : public PlatformPlayback {
public:
    FakePlayback(Timeline& timeline, bool pausesSomething)
        : timeline_(timeline)
        , pausesSomething_(pausesSomething) {}

    bool pauseOtherPlayback() override {
        timeline_.add("pause");
        return pausesSomething_;
    }
    void resumePausedPlayback() override { timeline_.add("resume"); }

private:
    Timeline& timeline_;
    bool pausesSomething_;
};

// `frames` frames at `value` in every channel.
inline AudioBuffer constantBlock(const AudioFormat& format, float value, uint32_t frames = 2048) {
    return {format, std::vector<float>(static_cast<size_t>(frames) * format.channelCount, value)};
}

} // namespace tolvan::testing
