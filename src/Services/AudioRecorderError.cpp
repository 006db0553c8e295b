/*
 * Turns a recording failure into display text: fixed sentences for a missing input or converter,
 * the error's own detail for every other kind.
 */
#include "Services/AudioRecorderError.h"

namespace tolvan::AudioRecorderError {

QString description(const AppError& error) {
    switch (error.kind()) {
    case AppError::Kind::missingInput:
        return QStringLiteral("No microphone input was found.");
    case AppError::Kind::converterUnavailable:
        return QStringLiteral("Unable to prepare the 16 kHz audio converter.");
    default:
        break;
    }
    return QString::fromStdString(error.detail());
}

} // namespace tolvan::AudioRecorderError
