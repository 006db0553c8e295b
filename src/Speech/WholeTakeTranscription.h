#pragma once

#include "Core/TakeRecords.h"

#include <QCoroTask>
#include <QStringList>

namespace tolvan {

class SpeechTranscriber;

// A whole take transcribed as the user's settings ask: trimmed to its speech when `trimSilence`
// is on, and biased toward `vocabulary`. Throws as SpeechTranscriber::transcribe does.
QCoro::Task<TranscriptionResult> transcribeWholeTake(SpeechTranscriber& transcriber,
                                                     const RecordedAudio& take, bool trimSilence,
                                                     const QStringList& vocabulary);

} // namespace tolvan
