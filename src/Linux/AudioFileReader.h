#pragma once

#include "Core/AudioConversion.h"

#include <QString>

#include <chrono>
#include <variant>

// Reads a sound file (WAV, FLAC, Ogg Vorbis, … whatever libsndfile knows) as a take's audio. The
// file is read and converted block by block: a header's claims size nothing, so a file that lies
// about its length, or has none, costs no more memory than the audio it really holds.
namespace tolvan::AudioFileReader {

struct ReadError {
    QString message; // one line, naming the file
};

struct Limits {
    // Longer audio is refused rather than cut, so that no part of it is silently left out.
    std::chrono::seconds longestAudio;
    // How long a pipe or other stream may stay silent before its first bytes.
    std::chrono::milliseconds firstBytesWait;
};

// The file's audio as 16 kHz mono, the form every take has; samples that are not numbers are
// silence.
std::variant<AudioBuffer, ReadError> readAs16kMono(const QString& path, const Limits& limits);

} // namespace tolvan::AudioFileReader
