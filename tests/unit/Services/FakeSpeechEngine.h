#pragma once

#include "Speech/SpeechEngine.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

namespace tolvan::testing {

// An engine that plays back scripted results and records what its streams were given. Set it up
// before use; its streams run on worker threads, so observations are read through the accessors.
class FakeSpeechEngine final : public SpeechEngine {
public:
    QString engineId = QStringLiteral("fake-engine");
    AudioFormat format{16000.0, 1};
    std::optional<AppError> loadFailure;
    bool canOpenStream = true;
    bool acceptsContext = false;
    // What each feed call returns, one entry per call; calls past the script return nothing.
    std::deque<std::vector<SpeechResult>> feedResults;
    std::vector<SpeechResult> finalResults;
    // When set, feed throws AppError (decodingFailed) with this detail.
    std::optional<std::string> feedFailure;

    QString id() const override { return engineId; }
    AudioFormat audioFormat() const override { return format; }

    std::optional<AppError> load() override {
        std::lock_guard lock(mutex_);
        ++loadCount_;
        return loadFailure;
    }

    std::unique_ptr<SpeechStream> openStream() override {
        return canOpenStream ? std::make_unique<Stream>(*this) : nullptr;
    }

    int loadCount() const {
        std::lock_guard lock(mutex_);
        return loadCount_;
    }
    int feedCount() const {
        std::lock_guard lock(mutex_);
        return feedCount_;
    }
    std::vector<float> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::vector<QStringList> contexts() const {
        std::lock_guard lock(mutex_);
        return contexts_;
    }

    // Feeds wait at their start until released.
    void holdFeeds() {
        std::lock_guard lock(mutex_);
        isHoldingFeeds_ = true;
    }
    void releaseFeeds() {
        {
            std::lock_guard lock(mutex_);
            isHoldingFeeds_ = false;
        }
        changed_.notify_all();
    }
    // Blocks the calling thread, without running its event loop, until that many feeds started
    // (or, with `finished`, returned). False after two seconds.
    bool waitForFeeds(int count, bool finished) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(2),
                                 [&] { return (finished ? feedCount_ : feedsStarted_) >= count; });
    }

private:
    class Stream final : public SpeechStream {
    public:
        explicit Stream(FakeSpeechEngine& engine)
            : engine_(engine) {}

        bool setContext(const QStringList& vocabulary) override {
            std::lock_guard lock(engine_.mutex_);
            engine_.contexts_.push_back(vocabulary);
            return engine_.acceptsContext;
        }

        std::vector<SpeechResult> feed(std::span<const float> samples) override {
            std::unique_lock lock(engine_.mutex_);
            ++engine_.feedsStarted_;
            engine_.changed_.notify_all();
            engine_.changed_.wait(lock, [this] { return !engine_.isHoldingFeeds_; });
            if (engine_.feedFailure) {
                throw AppError(AppError::Kind::decodingFailed, *engine_.feedFailure);
            }
            engine_.received_.insert(engine_.received_.end(), samples.begin(), samples.end());
            std::vector<SpeechResult> results;
            if (!engine_.feedResults.empty()) {
                results = std::move(engine_.feedResults.front());
                engine_.feedResults.pop_front();
            }
            ++engine_.feedCount_;
            engine_.changed_.notify_all();
            return results;
        }

        std::vector<SpeechResult> finalize() override {
            std::lock_guard lock(engine_.mutex_);
            return engine_.finalResults;
        }

    private:
        FakeSpeechEngine& engine_;
    };

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    int loadCount_ = 0;
    int feedsStarted_ = 0;
    int feedCount_ = 0;
    bool isHoldingFeeds_ = false;
    std::vector<float> received_;
    std::vector<QStringList> contexts_;
};

} // namespace tolvan::testing
