// Makes the sound files a careless or hostile program leaves behind, from a good one.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const usage = R"(Usage:
  tolvan_hostile_sound_file pipe-flac IN          IN as FLAC on standard output; through a pipe
                                                  its header can't be given the length
  tolvan_hostile_sound_file claim-length FLAC N   FLAC's header claims N samples (N < 2^36)
  tolvan_hostile_sound_file zero-rate WAV         WAV's header claims a sample rate of 0
  tolvan_hostile_sound_file poison IN OUT         IN as a float WAV with NaN and infinite samples
)";

// `samples` is interleaved, so it holds `info.frames * info.channels` floats: 100 stereo frames
// are 200 entries.
struct Sound {
    SF_INFO info{};
    std::vector<float> samples;
};

// A read that ends before the frame count in the header counts as a failure, so callers never work
// on a partly filled buffer.
bool readSound(const char* path, Sound& sound) {
    SNDFILE* file = sf_open(path, SFM_READ, &sound.info);
    if (file == nullptr) {
        std::fprintf(stderr, "%s: %s\n", path, sf_strerror(nullptr));
        return false;
    }
    sound.samples.resize(static_cast<size_t>(sound.info.frames * sound.info.channels));
    const sf_count_t frames = sf_readf_float(file, sound.samples.data(), sound.info.frames);
    sf_close(file);
    return frames == sound.info.frames;
}

// Takes over `file` and closes it whether or not the write succeeds. Null is accepted, so callers
// can hand over the result of an open call unchecked.
bool writeSound(SNDFILE* file, const Sound& sound) {
    if (file == nullptr) {
        std::fprintf(stderr, "%s\n", sf_strerror(nullptr));
        return false;
    }
    const bool written =
        sf_writef_float(file, sound.samples.data(), sound.info.frames) == sound.info.frames;
    // The close stands first in the condition so that it also runs after a short write.
    return sf_close(file) == 0 && written;
}

int pipeFlac(const char* in) {
    Sound sound;
    if (!readSound(in, sound)) {
        return 1;
    }
    SF_INFO out{};
    out.samplerate = sound.info.samplerate;
    out.channels = sound.info.channels;
    out.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    return writeSound(sf_open_fd(STDOUT_FILENO, SFM_WRITE, &out, SF_FALSE), sound) ? 0 : 1;
}

// A path that can't be opened sets failbit, so neither test holds and the result is false. An
// empty file reads successfully as no bytes.
bool readBytes(const char* path, std::vector<char>& bytes) {
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return file.good() || file.eof();
}

bool writeBytes(const char* path, const std::vector<char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.good();
}

// STREAMINFO comes first: "fLaC", a 4-byte block header, then 18 bytes before the 36-bit total
// whose top 4 bits share byte 21 with the sample size.
int claimLength(const char* path, uint64_t samples) {
    std::vector<char> bytes;
    // Bytes 0 to 25 are touched below, hence the minimum of 26; the size test also has to come
    // before the memcmp.
    if (!readBytes(path, bytes) || bytes.size() < 26 || std::memcmp(bytes.data(), "fLaC", 4) != 0 ||
        samples >= (uint64_t{1} << 36)) {
        std::fprintf(stderr, "%s: not a FLAC file, or too many samples\n", path);
        return 1;
    }
    // The upper half of byte 21 belongs to the sample size and is kept. For N = 2^32 + 5 the lower
    // half becomes 1 and the next four bytes 0, 0, 0, 5.
    bytes[21] = static_cast<char>((bytes[21] & 0xF0) | static_cast<int>((samples >> 32) & 0x0F));
    // Big-endian: the shifts are 24, 16, 8 and 0.
    for (int i = 0; i < 4; ++i) {
        bytes[22 + i] = static_cast<char>((samples >> (8 * (3 - i))) & 0xFF);
    }
    return writeBytes(path, bytes) ? 0 : 1;
}

// The "fmt " chunk's sample rate, 4 bytes after the chunk's size.
int zeroRate(const char* path) {
    std::vector<char> bytes;
    const std::string marker = "fmt ";
    if (!readBytes(path, bytes)) {
        return 1;
    }
    const auto chunk = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    // A missing marker gives end(), a distance of 0, so one test covers both no chunk and one cut
    // off before the rate's last byte.
    if (bytes.end() - chunk < 16) {
        std::fprintf(stderr, "%s: no fmt chunk\n", path);
        return 1;
    }
    std::fill(chunk + 12, chunk + 16, '\0');
    return writeBytes(path, bytes) ? 0 : 1;
}

// One non-finite sample in every 4001, NaN and both infinities in turn, in speech and silence.
int poison(const char* in, const char* out) {
    Sound sound;
    if (!readSound(in, sound)) {
        return 1;
    }
    const float poisons[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};
    size_t next = 0;
    // Hits indices 100, 4101, 8102 and so on. The step is odd, so in interleaved stereo the hits
    // alternate between the channels. A sound of 100 samples or fewer stays unchanged.
    for (size_t i = 100; i < sound.samples.size(); i += 4001) {
        sound.samples[i] = poisons[next++ % std::size(poisons)];
    }
    // Integer PCM can't store NaN or infinity, so the output is float whatever the input's format
    // was.
    sound.info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    // sf_open may write to the struct it gets, and writeSound still needs the frame count in
    // `sound.info`.
    SF_INFO info = sound.info;
    return writeSound(sf_open(out, SFM_WRITE, &info), sound) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "pipe-flac" && argc == 3) {
        return pipeFlac(argv[2]);
    }
    if (command == "claim-length" && argc == 4) {
        // A number too large for 64 bits becomes the largest value, which claimLength then
        // refuses.
        return claimLength(argv[2], std::strtoull(argv[3], nullptr, 10));
    }
    if (command == "zero-rate" && argc == 3) {
        return zeroRate(argv[2]);
    }
    if (command == "poison" && argc == 4) {
        return poison(argv[2], argv[3]);
    }
    std::fputs(usage, stderr);
    // Status 2 means a wrong command line, 1 that the command itself failed.
    return 2;
}
