// Recognition with the model loaded once, as in a running application, for every engine on this
// machine in the same run: word errors, whole takes against their length, how soon a live
// session's text is there after the take ends, how far the live text trails the audio, and what
// the loaded model costs in memory.
#include "Speech/LiveTranscriptionSession.h"
#include "Speech/SpeechTranscriber.h"

#include "SoundFixtures.h"
#include "SpeechReferences.h"
#include "SpeechTestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using tolvan::LiveTranscriptionSession;
using tolvan::SpeechEngine;
using tolvan::testing::settle;
using Engine = std::shared_ptr<SpeechEngine>;

// The transcriber over the engine being measured; each benchmark makes its own.
std::optional<tolvan::SpeechTranscriber> transcriber;

constexpr double kSampleRate = 16000.0;
constexpr size_t kChunkFrames = 2048;

const char* const kLongUtterance =
    "Good morning everyone. Today we will review the quarterly budget, discuss the new hiring "
    "plan for the engineering team, and agree on a schedule for the product launch next month.";

// Resident memory figures of this process, in MiB.
double statusMiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return 0.0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return 0.0;
}

// Makes the engine the one in use and loads its model; cheap when it was loaded before.
void loadModel(const Engine& engine) {
    transcriber.emplace(engine);
    if (settle(transcriber->ensureModelInstalled()) != nullptr) {
        std::abort();
    }
}

// The peak resident size starts again from the current one.
void resetPeakMemory() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly)) {
        clearRefs.write("5");
    }
}

QString transcribed(std::vector<float> samples) {
    const double seconds = static_cast<double>(samples.size()) / kSampleRate;
    auto outcome = settle(transcriber->transcribe(
        tolvan::RecordedAudio{std::move(samples), kSampleRate, seconds}, {}));
    const auto* result = std::get_if<tolvan::TranscriptionResult>(&outcome);
    return result == nullptr ? QString() : QString::fromStdU16String(result->text);
}

// About ten seconds of flite speech, made once.
const std::vector<float>& longUtterance() {
    static const std::vector<float> samples = [] {
        QTemporaryDir dir;
        return tolvan::testing::readMono16k(tolvan::testing::makeSpeech(
            dir.path(), QStringLiteral("long"), QLatin1String(kLongUtterance)));
    }();
    return samples;
}

const std::vector<float>& clip(int index) {
    static const std::vector<float> goForward = tolvan::testing::readRawPcm16(
        tolvan::testing::speechTestData + QStringLiteral("/goforward.raw"));
    static const std::vector<float> numbers = tolvan::testing::readRawPcm16(
        tolvan::testing::speechTestData + QStringLiteral("/numbers.raw"));
    switch (index) {
    case 0:
        return goForward;
    case 1:
        return numbers;
    default:
        return longUtterance();
    }
}

// First, so that the figures are those of the models alone; an engine measured later also holds
// the earlier ones, so its own cost is the growth. The peak covers loading, two streams at once
// (PocketSphinx loads a second decoder for the second) and one ten-second take.
void modelMemory(benchmark::State& state, const Engine& engine) {
    for (auto _ : state) {
        longUtterance();
        resetPeakMemory();
        const double before = statusMiB("VmRSS:");
        const auto start = Clock::now();
        loadModel(engine);
        state.counters["loadSeconds"] = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["rssBeforeMiB"] = before;
        state.counters["rssLoadedMiB"] = statusMiB("VmRSS:");
        {
            auto first = engine->openStream();
            auto second = engine->openStream();
            state.counters["rssTwoStreamsMiB"] = statusMiB("VmRSS:");
        }
        benchmark::DoNotOptimize(transcribed(longUtterance()));
        state.counters["peakRssMiB"] = statusMiB("VmHWM:");
        state.counters["peakGrowthMiB"] = statusMiB("VmHWM:") - before;
    }
}

// The packaged real recordings with a reference (two commands and a read chapter), and flite
// sentences; the error rate is over all words of each set.
void wordErrorRate(benchmark::State& state, const Engine& engine) {
    using namespace tolvan::testing;
    loadModel(engine);
    using tolvan::bench::Reference;
    const std::vector<Reference> recordings = tolvan::bench::packagedRecordings();
    QTemporaryDir dir;
    std::vector<Reference> sentences;
    for (const char* sentence : tolvan::bench::kSentences) {
        sentences.push_back({readMono16k(makeSpeech(dir.path(), QString::number(sentences.size()),
                                                    QLatin1String(sentence))),
                             QLatin1String(sentence)});
    }
    const auto errorRate = [](const std::vector<Reference>& set) {
        int edits = 0;
        int words = 0;
        for (const Reference& reference : set) {
            edits += wordEdits(reference.text, transcribed(reference.samples));
            words += static_cast<int>(normalizedWords(reference.text).size());
        }
        return static_cast<double>(edits) / words;
    };
    for (auto _ : state) {
        state.counters["recordingsWer"] = errorRate(recordings);
        state.counters["fliteWer"] = errorRate(sentences);
    }
}

// 0: goforward.raw (2.8 s), 1: numbers.raw (4 s), 2: flite speech (about 10 s).
void warmBatchTranscription(benchmark::State& state, const Engine& engine) {
    loadModel(engine);
    const std::vector<float>& samples = clip(static_cast<int>(state.range(0)));
    const double seconds = static_cast<double>(samples.size()) / kSampleRate;
    for (auto _ : state) {
        auto outcome = settle(
            transcriber->transcribe(tolvan::RecordedAudio{samples, kSampleRate, seconds}, {}));
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["audioSeconds"] = seconds;
    state.counters["realTimeFactor"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs the main thread's event loop until `done`.
void runEventsUntil(const std::atomic<bool>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done) {
            loop.quit();
        }
    });
    poll.start(1);
    loop.exec();
}

// The ten-second utterance spoken in real time in recorder-sized chunks; the measured time is
// from finish() to its text. Partial lag: from a chunk reaching the session to the update that
// follows it.
void liveFinishLatency(benchmark::State& state, const Engine& engine) {
    loadModel(engine);
    const std::vector<float>& samples = longUtterance();
    const auto chunkPeriod = std::chrono::duration<double>(kChunkFrames / kSampleRate);
    double lagSum = 0.0;
    double lagMax = 0.0;
    int lagCount = 0;
    for (auto _ : state) {
        std::mutex mutex;
        Clock::time_point lastYield;
        auto created =
            settle(LiveTranscriptionSession::create(*transcriber, {}, [&](const QString&) {
                const auto now = Clock::now();
                std::lock_guard lock(mutex);
                const double lag = std::chrono::duration<double>(now - lastYield).count();
                lagSum += lag;
                lagMax = std::max(lagMax, lag);
                ++lagCount;
            }));
        auto session = std::move(std::get<std::unique_ptr<LiveTranscriptionSession>>(created));

        std::atomic<bool> fed = false;
        std::thread audioThread([&, continuation = session->chunkContinuation()] {
            auto next = Clock::now();
            for (size_t start = 0; start < samples.size(); start += kChunkFrames) {
                std::this_thread::sleep_until(next);
                next += std::chrono::duration_cast<Clock::duration>(chunkPeriod);
                const auto end =
                    samples.begin() +
                    static_cast<std::ptrdiff_t>(std::min(start + kChunkFrames, samples.size()));
                {
                    std::lock_guard lock(mutex);
                    lastYield = Clock::now();
                }
                continuation.yield(std::vector<float>(samples.begin() + start, end));
            }
            fed = true;
        });
        runEventsUntil(fed);
        audioThread.join();

        const auto start = Clock::now();
        auto text = settle(session->finish());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        benchmark::DoNotOptimize(text);
    }
    state.counters["partialLagMeanMs"] = lagCount == 0 ? 0.0 : 1000.0 * lagSum / lagCount;
    state.counters["partialLagMaxMs"] = 1000.0 * lagMax;
}

// Each measurement for every engine before the next measurement.
void registerBenchmarks() {
    const auto available = tolvan::bench::availableEngines();
    for (const auto& [name, engine] : available) {
        benchmark::RegisterBenchmark(("modelMemory/" + name).c_str(), modelMemory, engine)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    for (const auto& [name, engine] : available) {
        benchmark::RegisterBenchmark(("wordErrorRate/" + name).c_str(), wordErrorRate, engine)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    for (const auto& [name, engine] : available) {
        benchmark::RegisterBenchmark(("warmBatchTranscription/" + name).c_str(),
                                     warmBatchTranscription, engine)
            ->DenseRange(0, 2)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(3.0);
    }
    for (const auto& [name, engine] : available) {
        benchmark::RegisterBenchmark(("liveFinishLatency/" + name).c_str(), liveFinishLatency,
                                     engine)
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Results reach the main thread through the application's event loop.
    QCoreApplication application(argc, argv);
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
