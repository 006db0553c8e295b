// Recognition with the model loaded once, as in a running application: whole takes against their
// length, how soon a live session's text is there after the take ends, how far the live text
// trails the audio, and what the loaded model costs in memory.
#include "Linux/PocketSphinxEngine.h"
#include "Services/LiveTranscriptionSession.h"
#include "Services/SpeechTranscriberEngine.h"

#include "SoundFixtures.h"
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
using tolvan::SpeechTranscriberEngine::ensureModelInstalled;
using tolvan::testing::settle;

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

void loadModel() {
    if (settle(ensureModelInstalled()) != nullptr) {
        std::abort();
    }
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

// First, so that the figures are those of the model alone.
void modelMemory(benchmark::State& state) {
    for (auto _ : state) {
        const double before = statusMiB("VmRSS:");
        const auto start = Clock::now();
        loadModel();
        state.counters["loadSeconds"] = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["rssBeforeMiB"] = before;
        state.counters["rssOneDecoderMiB"] = statusMiB("VmRSS:");
        // Two streams at once: the second decoder is loaded beside the first.
        auto engine = tolvan::SpeechTranscriberEngine::currentEngine();
        auto first = engine->openStream();
        auto second = engine->openStream();
        state.counters["rssTwoDecodersMiB"] = statusMiB("VmRSS:");
        state.counters["peakRssMiB"] = statusMiB("VmHWM:");
    }
}
BENCHMARK(modelMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// 0: goforward.raw (2.8 s), 1: numbers.raw (4 s), 2: flite speech (about 10 s).
void warmBatchTranscription(benchmark::State& state) {
    loadModel();
    const std::vector<float>& samples = clip(static_cast<int>(state.range(0)));
    const double seconds = static_cast<double>(samples.size()) / kSampleRate;
    for (auto _ : state) {
        auto outcome = settle(tolvan::SpeechTranscriberEngine::transcribe(
            tolvan::RecordedAudio{samples, kSampleRate, seconds}, {}));
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["audioSeconds"] = seconds;
    state.counters["realTimeFactor"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(warmBatchTranscription)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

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
void liveFinishLatency(benchmark::State& state) {
    loadModel();
    const std::vector<float>& samples = longUtterance();
    const auto chunkPeriod = std::chrono::duration<double>(kChunkFrames / kSampleRate);
    double lagSum = 0.0;
    double lagMax = 0.0;
    int lagCount = 0;
    for (auto _ : state) {
        std::mutex mutex;
        Clock::time_point lastYield;
        auto created = settle(LiveTranscriptionSession::create({}, [&](const QString&) {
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
BENCHMARK(liveFinishLatency)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Results reach the main thread through the application's event loop.
    QCoreApplication application(argc, argv);
    tolvan::SpeechTranscriberEngine::setEngine(std::make_shared<tolvan::PocketSphinxEngine>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
