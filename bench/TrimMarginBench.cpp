// What trimming costs in words, for every engine on this machine: the same recordings transcribed
// untrimmed and trimmed with each margin around speech, with the word errors and the seconds that
// are left. Real recordings (the packaged read speech and commands) and flite sentences whose last
// word is 20 dB softer than the rest, at three loudness levels and with half a second of quiet
// before and after.
#include "Core/VoiceActivityTrimmer.h"
#include "Speech/SpeechTranscriber.h"

#include "SoundFixtures.h"
#include "SpeechReferences.h"
#include "SpeechTestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using tolvan::testing::settle;
using Engine = std::shared_ptr<tolvan::SpeechEngine>;

// The transcriber over the engine being measured; each benchmark makes its own.
std::optional<tolvan::SpeechTranscriber> transcriber;

constexpr double kSampleRate = 16000.0;

using tolvan::bench::Reference;

// Each sentence at full level, 15 dB and 30 dB quieter, in half a second of faint room noise.
std::vector<Reference> softEndings() {
    using namespace tolvan::testing;
    QTemporaryDir dir;
    std::vector<Reference> set;
    for (const char* sentence : tolvan::bench::kSentences) {
        const QString name = QString::number(set.size());
        std::vector<float> spoken = readMono16k(
            makeSpeechWithSoftLastWord(dir.path(), name, QLatin1String(sentence), 20.0));
        for (const double quieterDb : {0.0, 15.0, 30.0}) {
            const auto gain = static_cast<float>(std::pow(10.0, -quieterDb / 20.0));
            std::vector<float> take(static_cast<size_t>(kSampleRate / 2), 0.0f);
            for (float sample : spoken) {
                take.push_back(sample * gain);
            }
            take.resize(take.size() + static_cast<size_t>(kSampleRate / 2), 0.0f);
            // A noise floor near -70 dBFS, as a quiet room and microphone give.
            uint32_t seed = 1;
            for (float& sample : take) {
                seed = seed * 1664525u + 1013904223u;
                sample += 0.0003f * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
            }
            set.push_back({std::move(take), QLatin1String(sentence)});
        }
    }
    return set;
}

QString transcribed(std::vector<float> samples) {
    const double seconds = static_cast<double>(samples.size()) / kSampleRate;
    auto outcome = settle(transcriber->transcribe(
        tolvan::RecordedAudio{std::move(samples), kSampleRate, seconds}, {}));
    const auto* result = std::get_if<tolvan::TranscriptionResult>(&outcome);
    return result == nullptr ? QString() : QString::fromStdU16String(result->text);
}

// state.range(0): the margin in milliseconds; negative leaves the audio untrimmed.
void trimmedWordErrors(benchmark::State& state, const Engine& engine) {
    transcriber.emplace(engine);
    static const std::vector<Reference> real = tolvan::bench::packagedRecordings();
    static const std::vector<Reference> soft = softEndings();
    tolvan::VoiceActivityTrimmer trimmer;
    trimmer.speechMargin = static_cast<double>(state.range(0)) / 1000.0;
    const bool trims = state.range(0) >= 0;
    for (auto _ : state) {
        for (const auto& [set, prefix] : {std::pair{&real, "recordings"}, {&soft, "softEnd"}}) {
            int edits = 0;
            int words = 0;
            double keptSeconds = 0.0;
            for (const Reference& reference : *set) {
                std::vector<float> samples =
                    trims ? trimmer.trim(reference.samples, kSampleRate).samples
                          : reference.samples;
                keptSeconds += static_cast<double>(samples.size()) / kSampleRate;
                edits +=
                    tolvan::testing::wordEdits(reference.text, transcribed(std::move(samples)));
                words += static_cast<int>(tolvan::testing::normalizedWords(reference.text).size());
            }
            state.counters[std::string(prefix) + "Edits"] = edits;
            state.counters[std::string(prefix) + "Wer"] = static_cast<double>(edits) / words;
            state.counters[std::string(prefix) + "KeptSeconds"] = keptSeconds;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Results reach the main thread through the application's event loop.
    QCoreApplication application(argc, argv);
    for (const auto& [name, engine] : tolvan::bench::availableEngines()) {
        benchmark::RegisterBenchmark(("trimmedWordErrors/" + name).c_str(), trimmedWordErrors,
                                     engine)
            ->Arg(-1)
            ->Args({120})
            ->Args({250})
            ->Args({400})
            ->Args({600})
            ->Args({800})
            ->Args({1000})
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
