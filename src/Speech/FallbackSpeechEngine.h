#pragma once

#include "Speech/SpeechEngine.h"

#include <memory>
#include <mutex>
#include <vector>

namespace tolvan {

// Serves with the first of several engines, in order of preference, whose model loads; a
// failure to load one is logged and the next is tried. Until one has loaded it presents the
// first. Thread-safe.
class FallbackSpeechEngine final : public PlatformSpeechEngine {
public:
    explicit FallbackSpeechEngine(std::vector<std::shared_ptr<PlatformSpeechEngine>> engines);

    QString id() const override;
    AudioFormat audioFormat() const override;
    // Nothing once one engine has loaded; otherwise every engine's reason.
    std::optional<QString> load() override;
    std::unique_ptr<SpeechStream> openStream() override;

private:
    std::shared_ptr<PlatformSpeechEngine> serving() const;

    const std::vector<std::shared_ptr<PlatformSpeechEngine>> engines_;
    mutable std::mutex mutex_;
    std::shared_ptr<PlatformSpeechEngine> loaded_;
};

} // namespace tolvan
