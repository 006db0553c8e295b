#include "Linux/AudioFileReader.h"

#include "Core/FiniteSamples.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace tolvan::AudioFileReader {

namespace {

const AudioFormat kTakeFormat{16000.0, 1};
// Samples per read whatever the channel count: a quarter of a megabyte at a time.
constexpr sf_count_t kBlockSamples = 65536;
// Room for the few frames the converter may keep back between blocks.
constexpr uint32_t kBlockExtraFrames = 8;
// Room for what the converter still holds when the file ends.
constexpr uint32_t kFlushFrames = 1024;

ReadError errorFor(const QString& path, const QString& reason) {
    return {QStringLiteral("%1: %2").arg(path, reason)};
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

class OwnedDescriptor {
public:
    explicit OwnedDescriptor(int descriptor)
        : descriptor_(descriptor) {}
    ~OwnedDescriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;

    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// Nothing when the opened file may go to the decoder, else why not. A pipe or other stream gets a
// bounded wait for its first bytes: a writer may be slow to start, but one that never sends must
// not hold the command forever.
std::optional<QString> readiness(int descriptor, std::chrono::milliseconds firstBytesWait) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return systemError(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return QStringLiteral("it is a directory, not a sound file");
    }
    if (!S_ISREG(status.st_mode)) {
        pollfd ready{descriptor, POLLIN, 0};
        int count = 0;
        do {
            count = ::poll(&ready, 1, static_cast<int>(firstBytesWait.count()));
        } while (count < 0 && errno == EINTR);
        if (count < 0) {
            return systemError(errno);
        }
        if (count == 0) {
            return QStringLiteral("nothing arrived from it within %1 seconds")
                .arg(static_cast<double>(firstBytesWait.count()) / 1000.0);
        }
    }
    // From here on the decoder reads at its own pace.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return systemError(errno);
    }
    return std::nullopt;
}

QString openFailure(int code) {
    switch (code) {
    case SF_ERR_UNRECOGNISED_FORMAT:
        return QStringLiteral("not a sound file Tolvan can read");
    case SF_ERR_SYSTEM:
        return QStringLiteral("the file could not be read");
    case SF_ERR_MALFORMED_FILE:
        return QStringLiteral("the sound file is damaged");
    case SF_ERR_UNSUPPORTED_ENCODING:
        return QStringLiteral("its sound encoding is not supported");
    default:
        // The finer reasons all come from the header: a sample rate of 0, no channels, a missing
        // part.
        return QStringLiteral("its header is damaged or incomplete");
    }
}

QString tooLong(std::chrono::seconds longest) {
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(longest).count();
    return QStringLiteral("it is longer than %1 minutes, the longest audio Tolvan transcribes; "
                          "split it into shorter files")
        .arg(minutes);
}

// Appends one block to the take, converted unless it already is 16 kHz mono.
bool appendConverted(const AudioBuffer& block, SampleRateConverter* converter,
                     ConverterInputStatus status, uint32_t extraFrames, AudioBuffer& take) {
    if (converter == nullptr) {
        take.samples.insert(take.samples.end(), block.samples.begin(), block.samples.end());
        return true;
    }
    const std::optional<AudioBuffer> converted =
        convertBuffer(block, *converter, kTakeFormat, status, extraFrames);
    if (!converted) {
        return false;
    }
    take.samples.insert(take.samples.end(), converted->samples.begin(), converted->samples.end());
    return true;
}

std::variant<AudioBuffer, ReadError> decode(const QString& path, SNDFILE* file,
                                            const AudioFormat& format,
                                            std::chrono::seconds longest) {
    std::unique_ptr<SampleRateConverter> converter;
    if (format.sampleRate != kTakeFormat.sampleRate || format.channelCount != 1) {
        converter = SampleRateConverter::create(format, kTakeFormat);
        if (!converter) {
            return errorFor(path, QStringLiteral("its audio cannot be converted to 16 kHz"));
        }
    }
    const auto channels = static_cast<sf_count_t>(format.channelCount);
    const sf_count_t blockFrames = std::max<sf_count_t>(1, kBlockSamples / channels);
    const double longestFrames = static_cast<double>(longest.count()) * format.sampleRate;

    AudioBuffer block{format, {}};
    AudioBuffer take{kTakeFormat, {}};
    sf_count_t framesRead = 0;
    for (;;) {
        block.samples.resize(static_cast<size_t>(blockFrames * channels));
        const sf_count_t frames = sf_readf_float(file, block.samples.data(), blockFrames);
        if (frames <= 0) {
            break;
        }
        framesRead += frames;
        if (static_cast<double>(framesRead) > longestFrames) {
            return errorFor(path, tooLong(longest));
        }
        block.samples.resize(static_cast<size_t>(frames * channels));
        silenceNonFinite(block.samples);
        if (!appendConverted(block, converter.get(), ConverterInputStatus::noDataNow,
                             kBlockExtraFrames, take)) {
            return errorFor(path, QStringLiteral("its audio cannot be converted to 16 kHz"));
        }
    }
    // A file cut short still gives the audio it holds; one that gives none says so.
    if (framesRead == 0 && sf_error(file) != SF_ERR_NO_ERROR) {
        return errorFor(path, QStringLiteral("its audio could not be decoded"));
    }
    block.samples.clear();
    if (!appendConverted(block, converter.get(), ConverterInputStatus::endOfStream, kFlushFrames,
                         take)) {
        return errorFor(path, QStringLiteral("its audio cannot be converted to 16 kHz"));
    }
    return take;
}

} // namespace

std::variant<AudioBuffer, ReadError> readAs16kMono(const QString& path, const Limits& limits) {
    // Opened without blocking: opening a FIFO that nobody writes to would wait forever.
    const QByteArray nativePath = QFile::encodeName(path);
    const OwnedDescriptor descriptor(
        ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (descriptor.get() < 0) {
        return errorFor(path, systemError(errno));
    }
    if (const std::optional<QString> problem = readiness(descriptor.get(), limits.firstBytesWait)) {
        return errorFor(path, *problem);
    }

    SF_INFO info{};
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(
        sf_open_fd(descriptor.get(), SFM_READ, &info, SF_FALSE), sf_close);
    if (!file) {
        return errorFor(path, openFailure(sf_error(nullptr)));
    }
    // The decoder refuses these already; they are checked again because a rate of 0 would make
    // every duration below infinite.
    if (info.samplerate <= 0) {
        return errorFor(path, QStringLiteral("its sample rate is 0"));
    }
    if (info.channels <= 0) {
        return errorFor(path, QStringLiteral("it has no channels"));
    }
    // info.frames is only the header's claim, possibly a lie or "unknown": nothing is sized by it.
    return decode(path, file.get(),
                  {static_cast<double>(info.samplerate), static_cast<uint32_t>(info.channels)},
                  limits.longestAudio);
}

} // namespace tolvan::AudioFileReader
