#include "Services/AudioTapSink.h"

#include "FakeAudioEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tolvan {
namespace {

using testing::constantBlock;

const AudioFormat kHardware{48000.0, 1};
const AudioFormat kTarget{16000.0, 1};

std::shared_ptr<AudioTapSink> makeSink(AudioTapSink::ChunkCallback onChunk = {}) {
    return std::make_shared<AudioTapSink>(SampleRateConverter::create(kHardware, kTarget), kTarget,
                                          std::move(onChunk));
}

AudioBuffer sineBlock(uint32_t index, float amplitude) {
    AudioBuffer block{kHardware, std::vector<float>(2048)};
    for (size_t f = 0; f < block.samples.size(); ++f) {
        const double t = static_cast<double>(index * 2048 + f) / kHardware.sampleRate;
        block.samples[f] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * 300 * t));
    }
    return block;
}

struct LevelCase {
    const char* name;
    float value; // of every sample
    float level;
};

class TapSinkLevel : public ::testing::TestWithParam<LevelCase> {};

// A constant input keeps its value through the converter once its filter has filled, so the
// chunk's RMS is the value itself.
TEST_P(TapSinkLevel, IsTheChunkRmsTimes24UpToFullScale) {
    const LevelCase& c = GetParam();
    auto sink = makeSink();
    for (int i = 0; i < 3; ++i) {
        sink->append(constantBlock(kHardware, c.value));
    }
    EXPECT_NEAR(sink->latestLevel(), c.level, 1e-3);
    EXPECT_LE(sink->latestLevel(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TapSinkLevel,
                         ::testing::Values(LevelCase{"silence", 0.0f, 0.0f},
                                           LevelCase{"quiet", 0.01f, 0.24f},
                                           LevelCase{"justBelowFullScale", 0.04f, 0.96f},
                                           LevelCase{"fullScaleThreshold", 1.0f / 24, 1.0f},
                                           LevelCase{"loud", 0.3f, 1.0f},
                                           LevelCase{"negative", -0.02f, 0.48f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioTapSink, HandsEachChunkToTheListenerAndKeepsThemAllUntilDrained) {
    std::vector<std::vector<float>> chunks;
    auto sink = makeSink([&](const std::vector<float>& chunk) { chunks.push_back(chunk); });
    for (uint32_t i = 0; i < 6; ++i) {
        sink->append(sineBlock(i, 0.5f));
    }

    std::vector<float> heard;
    for (const auto& chunk : chunks) {
        // 2048 × 16000 ÷ 48000 + 8, truncated.
        EXPECT_LE(chunk.size(), 690u);
        heard.insert(heard.end(), chunk.begin(), chunk.end());
    }
    ASSERT_EQ(chunks.size(), 6u);
    // The converter may hold back a few frames, never more than its filter needs.
    EXPECT_GT(heard.size(), 6u * 2048 / 3 - 64);
    EXPECT_EQ(sink->drain(), heard);
    EXPECT_TRUE(sink->drain().empty());

    chunks.clear();
    sink->append(sineBlock(6, 0.5f));
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(sink->drain(), chunks[0]);
}

// The listener runs after the level is stored and the lock is released: it can read the level of
// its own chunk (with the lock still held it would deadlock).
TEST(AudioTapSink, ListenerSeesTheLevelOfItsOwnChunk) {
    AudioTapSink* self = nullptr;
    std::vector<float> levelsSeen;
    auto sink =
        makeSink([&](const std::vector<float>&) { levelsSeen.push_back(self->latestLevel()); });
    self = sink.get();
    for (float value : {0.01f, 0.01f, 0.01f, 0.02f, 0.02f, 0.02f}) {
        sink->append(constantBlock(kHardware, value));
    }
    ASSERT_EQ(levelsSeen.size(), 6u);
    EXPECT_NEAR(levelsSeen[2], 0.24f, 1e-3);
    EXPECT_NEAR(levelsSeen[5], 0.48f, 1e-3);
}

// A glitch of samples that are not numbers reads as silence: the meter and the take go on.
TEST(AudioTapSink, SamplesThatAreNotNumbersAreSilenceInTheLevelAndTheTake) {
    auto sink = makeSink();
    for (int i = 0; i < 3; ++i) {
        sink->append(constantBlock(kHardware, 0.01f));
    }
    AudioBuffer glitch = constantBlock(kHardware, 0.01f);
    for (size_t i = 0; i < glitch.samples.size(); i += 64) {
        glitch.samples[i] = i % 128 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                         : std::numeric_limits<float>::infinity();
    }
    sink->append(glitch);
    EXPECT_TRUE(std::isfinite(sink->latestLevel()));
    for (int i = 0; i < 3; ++i) {
        sink->append(constantBlock(kHardware, 0.01f));
    }

    EXPECT_NEAR(sink->latestLevel(), 0.24f, 1e-3);
    const std::vector<float> take = sink->drain();
    EXPECT_TRUE(std::all_of(take.begin(), take.end(), [](float v) { return std::isfinite(v); }));
}

TEST(AudioTapSink, SkipsBlocksThatGiveNoSamplesAndGoesOn) {
    int calls = 0;
    auto sink = makeSink([&](const std::vector<float>&) { ++calls; });
    for (int i = 0; i < 3; ++i) {
        sink->append(constantBlock(kHardware, 0.01f));
    }
    const std::vector<float> before = sink->drain();
    const int callsBefore = calls;

    const AudioBuffer unusable[] = {
        constantBlock(kHardware, 0.5f, 0), // no frames
        constantBlock({44100.0, 1}, 0.5f), // not the converter's format
        constantBlock({48000.0, 2}, 0.5f), // not the converter's format
    };
    for (const AudioBuffer& block : unusable) {
        sink->append(block);
    }
    EXPECT_EQ(calls, callsBefore);
    EXPECT_TRUE(sink->drain().empty());
    EXPECT_NEAR(sink->latestLevel(), 0.24f, 1e-3);

    sink->append(constantBlock(kHardware, 0.01f));
    EXPECT_EQ(calls, callsBefore + 1);
    EXPECT_FALSE(sink->drain().empty());
    EXPECT_FALSE(before.empty());
}

} // namespace
} // namespace tolvan
