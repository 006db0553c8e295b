#pragma once

#include "Core/AudioConversion.h"

#include <QString>

#include <variant>

// Reads a whole sound file (WAV, FLAC, Ogg Vorbis, … whatever libsndfile knows) as float frames.
namespace tolvan::AudioFileReader {

struct ReadError {
    QString message; // one line, naming the file
};

std::variant<AudioBuffer, ReadError> read(const QString& path);

// The file's audio as 16 kHz mono, the form every take has.
std::variant<AudioBuffer, ReadError> readAs16kMono(const QString& path);

} // namespace tolvan::AudioFileReader
