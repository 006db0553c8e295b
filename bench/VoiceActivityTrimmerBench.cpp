/*
 * Measures how quickly trim() gets through one minute of synthetic speech-like audio. The signal
 * is generated once, before the timed loop, so the measured time goes to trimming and not to
 * building the input. Two counters then relate that time to the length of the audio.
 */
#include "Core/VoiceActivityTrimmer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double kRate = 16000.0;

// Bursts of a noise-modulated tone between pauses of low room noise, like dictation.
std::vector<float> speechLike(double seconds) {
    // The fixed seed gives each run of a build the same signal, so timings can be compared.
    std::mt19937 random(42);
    std::uniform_real_distribution<double> burstLength(0.3, 2.0);
    std::uniform_real_distribution<double> pauseLength(0.2, 1.5);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const auto total = static_cast<size_t>(seconds * kRate);
    std::vector<float> samples;
    samples.reserve(total);
    float envelope = 0.0f;
    // The inner loops check the total too, so the last pause or burst is cut short and 60 seconds
    // give exactly 960000 samples.
    while (samples.size() < total) {
        const auto pause = static_cast<size_t>(pauseLength(random) * kRate);
        for (size_t i = 0; i < pause && samples.size() < total; ++i) {
            samples.push_back(0.002f * noise(random));
        }
        const auto burst = static_cast<size_t>(burstLength(random) * kRate);
        for (size_t i = 0; i < burst && samples.size() < total; ++i) {
            // Smooths the noise's magnitude over roughly 1000 samples, about 60 ms. The magnitude
            // averages 0.5, so the tone settles near a peak of 0.3.
            envelope = 0.999f * envelope + 0.001f * std::abs(noise(random));
            const double phase = 2.0 * std::numbers::pi * 180.0 * static_cast<double>(i) / kRate;
            samples.push_back(0.6f * envelope * static_cast<float>(std::sin(phase)) +
                              0.05f * noise(random));
        }
    }
    return samples;
}

void trimSixtySeconds(benchmark::State& state) {
    const std::vector<float> samples = speechLike(60.0);
    const tolvan::VoiceActivityTrimmer trimmer;
    for (auto _ : state) {
        auto result = trimmer.trim(samples, kRate);
        benchmark::DoNotOptimize(result.samples.data());
    }
    state.counters["audioSeconds"] = 60.0;
    // A rate counter is divided by the measured time: 100 iterations in 2 seconds give 60 * 100 /
    // 2 = 3000 times real time.
    state.counters["xRealTime"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(trimSixtySeconds)->Unit(benchmark::kMillisecond);

} // namespace
