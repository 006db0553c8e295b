/*
 * Feeds a capture stream to TapBlockAssembler in pieces of many sizes and checks the blocks it
 * hands to its callback. The parameterized test builds the expected stream alongside the calls,
 * then compares it block by block with what came out. Two further tests cover samples that are not
 * finite and a clear in the middle of a block. All of them use stereo blocks of four frames, and
 * the callback stores a copy of each block for the checks at the end.
 */
#include "Linux/TapBlockAssembler.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tolvan {
namespace {

constexpr uint32_t kFrames = 4;
const AudioFormat kStereo{48000.0, 2};
// Samples are counted over both channels: 4 frames of 2 channels make 8 samples, the size of one
// block.
constexpr size_t kBlockSamples = kFrames * 2;

// One piece of a capture stream, in samples; a hole carries no data.
struct Piece {
    // Counts single samples, not frames, so an odd number ends in the middle of a frame.
    size_t samples;
    bool isHole = false;
};

struct ChunkingCase {
    const char* name;
    std::vector<Piece> pieces;
};

class TapBlockAssemblerChunking : public ::testing::TestWithParam<ChunkingCase> {};

// Whatever the chunking, the blocks are the stream itself, holes as silence, cut into whole
// blocks; a partial block at the end waits.
TEST_P(TapBlockAssemblerChunking, CutsTheStreamIntoWholeBlocks) {
    std::vector<AudioBuffer> blocks;
    TapBlockAssembler assembler(kFrames, kStereo,
                                [&](const AudioBuffer& block) { blocks.push_back(block); });

    std::vector<float> stream;
    // The counter runs on across pieces and through holes, so each sample has its own value and a
    // lost, repeated or moved one shows. holeInsideABlock should give 1, 2, 0, 0, 0, 0, 7, 8.
    float next = 1.0f;
    for (const Piece& piece : GetParam().pieces) {
        std::vector<float> data;
        for (size_t i = 0; i < piece.samples; ++i) {
            data.push_back(next++);
        }
        if (piece.isHole) {
            // A null pointer with a count stands for a hole, which must still take up its length
            // in the stream.
            assembler.append(nullptr, piece.samples);
            stream.insert(stream.end(), piece.samples, 0.0f);
        } else {
            assembler.append(data.data(), data.size());
            stream.insert(stream.end(), data.begin(), data.end());
        }
    }

    // Integer division leaves out the unfinished block: partialBlockWaits appends 6 + 4 + 3 = 13
    // samples and expects one block, with 5 held back.
    ASSERT_EQ(blocks.size(), stream.size() / kBlockSamples);
    for (size_t b = 0; b < blocks.size(); ++b) {
        EXPECT_EQ(blocks[b].format.sampleRate, kStereo.sampleRate);
        EXPECT_EQ(blocks[b].format.channelCount, kStereo.channelCount);
        const auto begin = stream.begin() + static_cast<std::ptrdiff_t>(b * kBlockSamples);
        EXPECT_EQ(blocks[b].samples, std::vector<float>(begin, begin + kBlockSamples))
            << "block " << b;
    }
}

// holeAcrossBlocks is 6 + 20 + 6 = 32 samples, so four blocks: the hole ends the first, fills the
// second and third, and starts the fourth.
INSTANTIATE_TEST_SUITE_P(Cases, TapBlockAssemblerChunking,
                         ::testing::Values(ChunkingCase{"exactBlocks", {{8}, {8}, {8}}},
                                           ChunkingCase{"smallChunks",
                                                        {{2}, {2}, {4}, {2}, {6}, {2}}},
                                           ChunkingCase{"oneChunkOfSeveralBlocks", {{28}}},
                                           ChunkingCase{"partialBlockWaits", {{6}, {4}, {3}}},
                                           ChunkingCase{"holeInsideABlock", {{2}, {4, true}, {2}}},
                                           ChunkingCase{"holeAcrossBlocks", {{6}, {20, true}, {6}}},
                                           ChunkingCase{"startsWithAHole", {{10, true}, {14}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the NaN and the two infinities become zero; their finite neighbours keep their values and
// places.
TEST(TapBlockAssembler, SamplesThatAreNotNumbersAreSilence) {
    std::vector<AudioBuffer> blocks;
    TapBlockAssembler assembler(kFrames, kStereo,
                                [&](const AudioBuffer& block) { blocks.push_back(block); });
    const float infinity = std::numeric_limits<float>::infinity();
    const std::vector<float> captured{
        1, std::numeric_limits<float>::quiet_NaN(), 3, infinity, 5, -infinity, 7, 8};

    assembler.append(captured.data(), captured.size());

    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].samples, (std::vector<float>{1, 0, 3, 0, 5, 0, 7, 8}));
}

TEST(TapBlockAssembler, ClearDropsThePartialBlock) {
    std::vector<AudioBuffer> blocks;
    TapBlockAssembler assembler(kFrames, kStereo,
                                [&](const AudioBuffer& block) { blocks.push_back(block); });
    // Six samples leave the first block two short, so nothing has been emitted when clear is
    // called.
    const std::vector<float> old(6, 9.0f);
    const std::vector<float> fresh{1, 2, 3, 4, 5, 6, 7, 8};

    assembler.append(old.data(), old.size());
    assembler.clear();
    assembler.append(fresh.data(), fresh.size());

    ASSERT_EQ(blocks.size(), 1u);
    // The count alone would not show a failed clear, as 6 + 8 samples also hold just one whole
    // block. The contents do: leftovers would put six nines in front.
    EXPECT_EQ(blocks[0].samples, fresh);
}

} // namespace
} // namespace tolvan
