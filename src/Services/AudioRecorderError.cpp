#include "Services/AudioRecorderError.h"

namespace tolvan {

AudioRecorderError::AudioRecorderError(Case errorCase)
    : case_(errorCase)
    , utf8_(description().toUtf8()) {}

QString AudioRecorderError::description() const {
    switch (case_) {
    case Case::missingInput:
        return QStringLiteral("No microphone input was found.");
    case Case::converterUnavailable:
        return QStringLiteral("Unable to prepare the 16 kHz audio converter.");
    }
    return {};
}

AudioEngineError::AudioEngineError(QString description)
    : description_(std::move(description))
    , utf8_(description_.toUtf8()) {}

} // namespace tolvan
