#include "Speech/WholeTakeTranscription.h"

#include "Core/VoiceActivityTrimmer.h"
#include "Speech/SpeechTranscriber.h"

namespace tolvan {

// Not a coroutine: everything it reads is copied before the returned task runs.
QCoro::Task<TranscriptionResult> transcribeWholeTake(SpeechTranscriber& transcriber,
                                                     const RecordedAudio& take, bool trimSilence,
                                                     const QStringList& vocabulary) {
    std::vector<float> samples =
        trimSilence ? VoiceActivityTrimmer{}.trim(take.samples, take.sampleRate).samples
                    : take.samples;
    return transcriber.transcribe(RecordedAudio{std::move(samples), take.sampleRate, take.duration},
                                  vocabulary);
}

} // namespace tolvan
