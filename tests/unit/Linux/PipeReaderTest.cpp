// Reading the pipes other programs write clipboard formats into: each whole once its writer
// closes it, and left out when it grows too large or stays open past the time.
#include "Linux/Wayland/PipeReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace PipeReader = tolvan::PipeReader;

// Pipes with the bytes written into them; write ends that are kept open stay so until the
// test ends, as a writer that never finishes.
class Writers {
public:
    ~Writers() {
        for (const int fd : openWriteEnds_) {
            close(fd);
        }
    }

    int finished(const QByteArray& bytes) { return pipeWith(bytes, false); }
    int unfinished(const QByteArray& bytes) { return pipeWith(bytes, true); }

private:
    int pipeWith(const QByteArray& bytes, bool keepOpen) {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        EXPECT_EQ(write(ends[1], bytes.constData(), bytes.size()), bytes.size());
        if (keepOpen) {
            openWriteEnds_.push_back(ends[1]);
        } else {
            close(ends[1]);
        }
        return ends[0];
    }

    std::vector<int> openWriteEnds_;
};

TEST(PipeReaderTest, EachPipeIsReadWholeOrLeftOut) {
    Writers writers;
    const QByteArray picture(4000, '\x89');
    const std::vector<int> fds = {writers.finished(picture), writers.finished(QByteArray()),
                                  writers.finished(QByteArray(5000, 'x')),
                                  writers.unfinished(QByteArray("half")),
                                  writers.unfinished(QByteArray())};

    const auto results = PipeReader::readToEnd(fds, {.time = 300ms, .bytesPerPipe = 4096});

    ASSERT_EQ(results.size(), fds.size());
    EXPECT_EQ(results[0], picture);
    EXPECT_EQ(results[1], QByteArray()) << "an empty format is still a format";
    EXPECT_FALSE(results[2].has_value()) << "larger than allowed";
    EXPECT_FALSE(results[3].has_value()) << "the writer never finished";
    EXPECT_FALSE(results[4].has_value()) << "nothing written, never finished";
}

TEST(PipeReaderTest, ReturnsOnceEveryWriterHasClosed) {
    const auto started = std::chrono::steady_clock::now();
    Writers writers;
    const auto results =
        PipeReader::readToEnd({writers.finished(QByteArray("a")), writers.finished("b")},
                              {.time = 10s, .bytesPerPipe = 16});

    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    ASSERT_EQ(results.size(), 2U);
    EXPECT_EQ(results[0], QByteArray("a"));
    EXPECT_EQ(results[1], QByteArray("b"));
}

} // namespace
