#pragma once

#include "Core/AppError.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <variant>

// The part of libmoonshine.so's C interface that transcription needs, declared here so that the
// library can be loaded at run time: Tolvan builds and runs without it. The layouts are those of
// the pinned 0.1.0 build (x86_64); the same version number has covered other layouts before, so
// the reported version is checked and the wheel is pinned by its hash.
namespace tolvan::moonshine {

// What the library reports from moonshine_get_version(), and what the load call is told.
constexpr int32_t kVersion = 30000;
// Encoder-decoder over whole speech segments; the tiny English files are of this kind.
constexpr uint32_t kModelArchitectureTiny = 0;
// Makes moonshine_transcribe_stream decode even when less than 200 ms of new audio has arrived.
constexpr uint32_t kForceUpdate = 1u << 0;

struct Option {
    const char* name;
    const char* value;
};

// One speech segment the library found.
struct Line {
    const char* text; // UTF-8
    const float* audioData;
    size_t audioDataCount;
    float startTime;
    float duration;
    uint64_t id;
    // Once complete, a line's text never changes again; only the last line may be incomplete.
    int8_t isComplete;
    int8_t isUpdated;
    int8_t isNew;
    int8_t hasTextChanged;
    int8_t haveSpeakersChanged;
    const void* speakerSpans;
    uint64_t speakerSpanCount;
    uint32_t lastTranscriptionLatencyMs;
    const void* words;
    uint64_t wordCount;
};

// Every line of the audio so far. Owned by the transcriber and valid only until the next call on
// it.
struct Transcript {
    Line* lines;
    uint64_t lineCount;
};

static_assert(sizeof(Option) == 16);
static_assert(offsetof(Line, isComplete) == 40 && offsetof(Line, speakerSpans) == 48 &&
              offsetof(Line, lastTranscriptionLatencyMs) == 64 && offsetof(Line, words) == 72);
static_assert(sizeof(Line) == 88 && sizeof(Transcript) == 16);

// The entry points, resolved from the loaded library. Handles are non-negative; a negative
// result is an error code.
class Library {
public:
    // The library at this path with every entry point, or why it can't be used.
    static std::variant<std::shared_ptr<const Library>, AppError> open(const QString& path);
    // True once the process has begun to exit: the library's own globals may be gone, so objects
    // destroyed from then on must not call it.
    static bool isShutDown();

    int32_t (*getVersion)();
    const char* (*errorToString)(int32_t code);
    int32_t (*loadTranscriberFromFiles)(const char* directory, uint32_t modelArchitecture,
                                        const Option* options, uint64_t optionCount,
                                        int32_t headerVersion);
    void (*freeTranscriber)(int32_t transcriber);
    int32_t (*createStream)(int32_t transcriber, uint32_t flags);
    int32_t (*freeStream)(int32_t transcriber, int32_t stream);
    int32_t (*startStream)(int32_t transcriber, int32_t stream);
    int32_t (*stopStream)(int32_t transcriber, int32_t stream);
    int32_t (*addAudioToStream)(int32_t transcriber, int32_t stream, const float* samples,
                                uint64_t sampleCount, int32_t sampleRate, uint32_t flags);
    int32_t (*transcribeStream)(int32_t transcriber, int32_t stream, uint32_t flags,
                                Transcript** transcript);

private:
    Library() = default;
};

} // namespace tolvan::moonshine
