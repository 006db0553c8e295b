#include "Speech/TranscriptionError.h"

namespace tolvan {

TranscriptionError::TranscriptionError(Kind kind, const QString& message)
    : kind_(kind)
    , message_(message) {
    what_ = description().toUtf8();
}

TranscriptionError TranscriptionError::conversionFailed(const QString& message) {
    return TranscriptionError(Kind::conversionFailed, message);
}

TranscriptionError TranscriptionError::modelInstallFailed(const QString& message) {
    return TranscriptionError(Kind::modelInstallFailed, message);
}

TranscriptionError TranscriptionError::emptyAudio() {
    return TranscriptionError(Kind::emptyAudio, QString());
}

TranscriptionError TranscriptionError::audioFormatUnavailable() {
    return TranscriptionError(Kind::audioFormatUnavailable, QString());
}

TranscriptionError TranscriptionError::bufferAllocationFailed() {
    return TranscriptionError(Kind::bufferAllocationFailed, QString());
}

QString TranscriptionError::description() const {
    switch (kind_) {
    case Kind::conversionFailed:
        return QStringLiteral("Audio conversion failed: ") + message_;
    case Kind::modelInstallFailed:
        return QStringLiteral("Couldn't download the offline speech model. Check your internet "
                              "connection and free storage, then try again. (") +
               message_ + QLatin1Char(')');
    case Kind::emptyAudio:
        return QStringLiteral("No speech audio was captured.");
    case Kind::audioFormatUnavailable:
        return QStringLiteral("No compatible audio format is available for the speech analyzer.");
    case Kind::bufferAllocationFailed:
        return QStringLiteral("Unable to allocate the audio buffer for analysis.");
    }
    return QString();
}

} // namespace tolvan
