/*
 * Makes the AppErrors for failed transcriptions and turns an AppError back into text for the user.
 * Two of the makers store a message as the error's detail, which the description later works into
 * a sentence.
 */
#include "Speech/TranscriptionError.h"

namespace tolvan::TranscriptionError {

AppError conversionFailed(const QString& message) {
    return AppError(AppError::Kind::conversionFailed, message.toStdString());
}

AppError modelInstallFailed(const QString& message) {
    return AppError(AppError::Kind::modelInstallFailed, message.toStdString());
}

AppError emptyAudio() {
    return AppError(AppError::Kind::emptyAudio);
}

AppError audioFormatUnavailable() {
    return AppError(AppError::Kind::audioFormatUnavailable);
}

AppError bufferAllocationFailed() {
    return AppError(AppError::Kind::bufferAllocationFailed);
}

QString message(const AppError& error) {
    return QString::fromStdString(error.detail());
}

QString description(const AppError& error) {
    const QString detail = message(error);
    switch (error.kind()) {
    case AppError::Kind::conversionFailed:
        return QStringLiteral("Audio conversion failed: ") + detail;
    // The detail goes in brackets after the advice, so a message of "timeout" ends the text with
    // "(timeout)".
    case AppError::Kind::modelInstallFailed:
        return QStringLiteral("Couldn't download the offline speech model. Check your internet "
                              "connection and free storage, then try again. (") +
               detail + QLatin1Char(')');
    case AppError::Kind::emptyAudio:
        return QStringLiteral("No speech audio was captured.");
    case AppError::Kind::audioFormatUnavailable:
        return QStringLiteral("No compatible audio format is available for the speech analyzer.");
    case AppError::Kind::bufferAllocationFailed:
        return QStringLiteral("Unable to allocate the audio buffer for analysis.");
    // Other kinds, decodingFailed among them, are described by their bare detail, so an error
    // without one gives an empty text.
    default:
        break;
    }
    return detail;
}

} // namespace tolvan::TranscriptionError
