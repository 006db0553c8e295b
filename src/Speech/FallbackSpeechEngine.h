#pragma once

#include "Speech/SpeechEngine.h"

#include <memory>
#include <mutex>
#include <vector>

namespace tolvan {

// Serves with the first of several engines, in order of preference, whose model loads; a
// failure to load one is logged and the next is tried. Until one has loaded it presents the
// first. Thread-safe.
class FallbackSpeechEngine final : public SpeechEngine {
public:
    explicit FallbackSpeechEngine(std::vector<std::shared_ptr<SpeechEngine>> engines);

    QString id() const override;
    AudioFormat audioFormat() const override;
    // Nothing once one engine has loaded; otherwise the last engine's failure (every one is
    // logged).
    std::optional<AppError> load() override;
    std::unique_ptr<SpeechStream> openStream() override;

private:
    std::shared_ptr<SpeechEngine> serving() const;

    const std::vector<std::shared_ptr<SpeechEngine>> engines_;
    mutable std::mutex mutex_;
    std::shared_ptr<SpeechEngine> loaded_;
};

} // namespace tolvan
