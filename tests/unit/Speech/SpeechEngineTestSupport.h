#pragma once

// The real speech engines, and helpers for the tests that every one of them must pass.

#include "Speech/MoonshineEngine.h"
#include "Speech/PocketSphinxEngine.h"
#include "Speech/SpeechEngineChoice.h"

#include "AppErrorPrinter.h"
#include "SpeechTestSupport.h"

#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <span>
#include <vector>

namespace tolvan::testing {

// One speech engine the app can run on, for tests that every engine must pass.
struct SpeechBackend {
    const char* name;
    QString id;
    // A new engine; nothing when this machine lacks the engine's files.
    std::function<std::shared_ptr<SpeechEngine>()> make;
};

inline const SpeechBackend pocketSphinxBackend{
    "PocketSphinx", QStringLiteral("pocketsphinx-en-us"),
    []() -> std::shared_ptr<SpeechEngine> { return std::make_shared<PocketSphinxEngine>(); }};

// Its files come from the set-up script, which leaves them out without a network.
inline const SpeechBackend moonshineBackend{
    "Moonshine", QStringLiteral("moonshine-tiny-en"), []() -> std::shared_ptr<SpeechEngine> {
        const std::optional<QString> directory = SpeechEngineChoice::moonshineDirectory();
        return directory ? std::make_shared<MoonshineEngine>(*directory) : nullptr;
    }};

inline void PrintTo(const SpeechBackend& backend, std::ostream* out) {
    *out << backend.name;
}

inline std::vector<float> recording(const char* name) {
    return readRawPcm16(speechTestData + QLatin1Char('/') + QLatin1String(name));
}

// Room noise rather than digital silence, which no microphone delivers.
inline std::vector<float> quiet(size_t count) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-0.0005f, 0.0005f);
    std::vector<float> samples(count);
    for (float& sample : samples) {
        sample = noise(random);
    }
    return samples;
}

inline std::vector<float> joined(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Feeds in recorder-sized chunks, as the live session does, then finalizes.
inline std::vector<SpeechResult> decodeInChunks(SpeechStream& stream,
                                                const std::vector<float>& samples) {
    std::vector<SpeechResult> results;
    for (size_t start = 0; start < samples.size(); start += 2048) {
        const size_t count = std::min<size_t>(2048, samples.size() - start);
        for (SpeechResult& result : stream.feed(std::span(samples).subspan(start, count))) {
            results.push_back(std::move(result));
        }
    }
    for (SpeechResult& result : stream.finalize()) {
        results.push_back(std::move(result));
    }
    return results;
}

inline QString finalText(const std::vector<SpeechResult>& results) {
    QString text;
    for (const SpeechResult& result : results) {
        if (result.isFinal) {
            text += result.text;
        }
    }
    return text;
}

} // namespace tolvan::testing
