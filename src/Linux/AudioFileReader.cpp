#include "Linux/AudioFileReader.h"

#include <sndfile.h>

#include <memory>

namespace tolvan::AudioFileReader {

namespace {

ReadError errorFor(const QString& path, const QString& reason) {
    return {QStringLiteral("%1: %2").arg(path, reason)};
}

} // namespace

std::variant<AudioBuffer, ReadError> read(const QString& path) {
    SF_INFO info{};
    const QByteArray nativePath = path.toLocal8Bit();
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(
        sf_open(nativePath.constData(), SFM_READ, &info), sf_close);
    if (!file) {
        return errorFor(path, QString::fromUtf8(sf_strerror(nullptr)));
    }
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        return errorFor(path, QStringLiteral("not a usable sound file"));
    }
    AudioBuffer buffer;
    buffer.format = {static_cast<double>(info.samplerate), static_cast<uint32_t>(info.channels)};
    buffer.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t read = sf_readf_float(file.get(), buffer.samples.data(), info.frames);
    if (read < 0) {
        return errorFor(path, QString::fromUtf8(sf_strerror(file.get())));
    }
    // A truncated file yields fewer frames than its header promises; keep what is there.
    buffer.samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
    return buffer;
}

std::variant<AudioBuffer, ReadError> readAs16kMono(const QString& path) {
    auto result = read(path);
    if (std::holds_alternative<ReadError>(result)) {
        return result;
    }
    const AudioBuffer& original = std::get<AudioBuffer>(result);
    const AudioFormat target{16000.0, 1};
    if (original.format.sampleRate == target.sampleRate && original.format.channelCount == 1) {
        return result;
    }
    const auto converter = SampleRateConverter::create(original.format, target);
    if (!converter) {
        return errorFor(path, QStringLiteral("cannot convert its audio to 16 kHz"));
    }
    std::optional<AudioBuffer> converted =
        convertBuffer(original, *converter, target, ConverterInputStatus::endOfStream, 32);
    if (!converted) {
        return errorFor(path, QStringLiteral("cannot convert its audio to 16 kHz"));
    }
    return std::move(*converted);
}

} // namespace tolvan::AudioFileReader
