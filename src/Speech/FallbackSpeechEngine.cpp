/*
 * Tries the speech engines in the given order and hands the work to the first one that loads. That
 * choice is kept, while a complete failure is not: the next load() starts again from the first
 * engine. Until one has loaded, the id and the format come from the front engine, so the list must
 * not be empty.
 */
#include "Speech/FallbackSpeechEngine.h"

#include "Speech/SpeechLog.h"

#include <QStringList>

namespace tolvan {

FallbackSpeechEngine::FallbackSpeechEngine(std::vector<std::shared_ptr<SpeechEngine>> engines)
    : engines_(std::move(engines)) {}

QString FallbackSpeechEngine::id() const {
    return serving()->id();
}

AudioFormat FallbackSpeechEngine::audioFormat() const {
    return serving()->audioFormat();
}

std::optional<AppError> FallbackSpeechEngine::load() {
    // Held while loading, so that concurrent first calls load each engine once.
    std::lock_guard lock(mutex_);
    if (loaded_) {
        return std::nullopt;
    }
    std::optional<AppError> failure;
    for (const std::shared_ptr<SpeechEngine>& engine : engines_) {
        failure = engine->load();
        if (!failure) {
            loaded_ = engine;
            return std::nullopt;
        }
        qCWarning(lcSpeech).noquote()
            << engine->id() << "is unavailable:" << failure->logText().c_str();
    }
    // The caller gets the last engine's error; the earlier ones are only logged.
    return failure;
}

std::unique_ptr<SpeechStream> FallbackSpeechEngine::openStream() {
    if (load()) {
        return nullptr;
    }
    return serving()->openStream();
}

std::shared_ptr<SpeechEngine> FallbackSpeechEngine::serving() const {
    std::lock_guard lock(mutex_);
    return loaded_ ? loaded_ : engines_.front();
}

} // namespace tolvan
