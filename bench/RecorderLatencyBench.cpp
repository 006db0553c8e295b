// From the press to the first captured sample: the time from calling the recorder's start to the
// first chunk of converted samples reaching its listener, against a private sound server's
// virtual microphone (which delivers silence while nothing plays into it).
#include "Linux/NothingPlaying.h"
#include "Linux/PulseAudioCapture.h"
#include "Services/AudioRecorder.h"

#include "RecorderSteps.h"
#include "VirtualMicrophone.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<tolvan::AudioRecorder> makeRecorder() {
    return std::make_unique<tolvan::AudioRecorder>(std::make_unique<tolvan::PulseAudioCapture>(),
                                                   std::make_shared<tolvan::NothingPlaying>());
}

// The first non-empty chunk's arrival, set on the audio thread.
class FirstChunk {
public:
    void arrived(const std::vector<float>& chunk) {
        std::lock_guard guard(lock_);
        if (!chunk.empty() && !at_) {
            at_ = Clock::now();
            ready_.notify_all();
        }
    }
    std::optional<Clock::time_point> wait() {
        std::unique_lock guard(lock_);
        ready_.wait_for(guard, std::chrono::seconds(5), [this] { return at_.has_value(); });
        return at_;
    }

private:
    std::mutex lock_;
    std::condition_variable ready_;
    std::optional<Clock::time_point> at_;
};

// Seconds from start to the first chunk; nothing when the take failed.
std::optional<double> oneTake(tolvan::AudioRecorder& recorder, double& startReturned) {
    FirstChunk first;
    const Clock::time_point pressed = Clock::now();
    const std::optional<tolvan::AppError> error = tolvan::testing::startRecording(
        recorder, false, [&first](const std::vector<float>& chunk) { first.arrived(chunk); });
    startReturned = std::chrono::duration<double>(Clock::now() - pressed).count();
    const std::optional<Clock::time_point> arrived = error ? std::nullopt : first.wait();
    tolvan::testing::stopRecording(recorder);
    if (!arrived) {
        return std::nullopt;
    }
    return std::chrono::duration<double>(*arrived - pressed).count();
}

void measure(benchmark::State& state, bool newRecorderEachTake) {
    std::unique_ptr<tolvan::AudioRecorder> recorder = makeRecorder();
    double startSeconds = 0.0;
    for (auto _ : state) {
        if (newRecorderEachTake) {
            recorder = makeRecorder();
        }
        double startReturned = 0.0;
        const std::optional<double> latency = oneTake(*recorder, startReturned);
        if (!latency) {
            state.SkipWithError("no chunk arrived");
            break;
        }
        state.SetIterationTime(*latency);
        startSeconds += startReturned;
    }
    state.counters["start_returned_ms"] =
        benchmark::Counter(startSeconds * 1000.0, benchmark::Counter::kAvgIterations);
}

// A recorder reused take after take: its engine and server connection are already there.
void firstSampleReusedRecorder(benchmark::State& state) {
    measure(state, false);
}
BENCHMARK(firstSampleReusedRecorder)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// The first take of a new recorder, connection to the server included.
void firstSampleNewRecorder(benchmark::State& state) {
    measure(state, true);
}
BENCHMARK(firstSampleNewRecorder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv) {
    // The recorder awaits on an event loop, and its level timer needs an application object.
    QCoreApplication application(argc, argv);
    const tolvan::testing::VirtualMicrophone microphone;
    if (!microphone.isReady()) {
        std::fprintf(stderr, "virtual microphone: %s\n", qPrintable(microphone.error()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
