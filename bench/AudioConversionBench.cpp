/*
 * Times the conversion of one minute of 48 kHz stereo sound to 16 kHz mono, block by block. The
 * input is made once, outside the timed loop, and every pass reads it unchanged. Each pass builds
 * its own converter, so that cost is part of the measured time and no converter state carries over
 * from the pass before. The count of samples that come out is kept so that the optimizer cannot
 * drop the work.
 */
#include "Core/AudioConversion.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

const tolvan::AudioFormat kInput{48000.0, 2};
const tolvan::AudioFormat kTarget{16000.0, 1};
constexpr size_t kBlockFrames = 2048;
constexpr double kSeconds = 60.0;

// Tap-sized stereo blocks of a tone with noise, slightly different per channel.
std::vector<tolvan::AudioBuffer> tapBlocks() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    const auto frames = static_cast<size_t>(kSeconds * kInput.sampleRate);
    std::vector<tolvan::AudioBuffer> blocks;
    for (size_t start = 0; start < frames; start += kBlockFrames) {
        tolvan::AudioBuffer block{kInput, {}};
        block.samples.reserve(kBlockFrames * 2);
        // The minute is 2,880,000 frames, so there are 1406 full blocks and a last one of 512
        // frames; the minimum stops that one at the end.
        for (size_t f = start; f < std::min(start + kBlockFrames, frames); ++f) {
            const auto tone =
                static_cast<float>(0.4 * std::sin(2.0 * std::numbers::pi * 220.0 *
                                                  static_cast<double>(f) / kInput.sampleRate));
            block.samples.push_back(tone + noise(random));
            block.samples.push_back(tone + noise(random));
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

// One take: a fresh converter fed every tap block, as the recorder does.
void convertSixtySecondsOfTapBlocks(benchmark::State& state) {
    const std::vector<tolvan::AudioBuffer> blocks = tapBlocks();
    for (auto _ : state) {
        auto converter = tolvan::SampleRateConverter::create(kInput, kTarget);
        size_t produced = 0;
        for (const tolvan::AudioBuffer& block : blocks) {
            auto out = tolvan::convertBuffer(block, *converter, kTarget,
                                             tolvan::ConverterInputStatus::noDataNow, 8);
            produced += out ? out->samples.size() : 0;
        }
        benchmark::DoNotOptimize(produced);
    }
    // The rate divides seconds of audio by measured time: 20 ms a pass gives 60 / 0.02 = 3000.
    state.counters["xRealTime"] = benchmark::Counter(
        kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(convertSixtySecondsOfTapBlocks)->Unit(benchmark::kMillisecond);

} // namespace
