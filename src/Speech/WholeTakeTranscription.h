#pragma once

#include "Core/TakeRecords.h"

#include <QCoroTask>

namespace tolvan {

class AppSettings;

// A whole take transcribed as the settings ask: trimmed to its speech when trimSilence is on, and
// biased toward the vocabulary in use. Throws as SpeechTranscriberEngine::transcribe does.
QCoro::Task<TranscriptionResult> transcribeWholeTake(const RecordedAudio& take,
                                                     const AppSettings& settings);

} // namespace tolvan
