#include "Speech/WholeTakeTranscription.h"

#include "Core/VoiceActivityTrimmer.h"
#include "Services/AppSettings.h"
#include "Speech/SpeechTranscriber.h"

namespace tolvan {

// Not a coroutine: everything it reads is copied before the returned task runs.
QCoro::Task<TranscriptionResult> transcribeWholeTake(const RecordedAudio& take,
                                                     const AppSettings& settings) {
    std::vector<float> samples =
        settings.trimSilence() ? VoiceActivityTrimmer{}.trim(take.samples, take.sampleRate).samples
                               : take.samples;
    return SpeechTranscriberEngine::transcribe(
        RecordedAudio{std::move(samples), take.sampleRate, take.duration},
        settings.vocabularyInUse());
}

} // namespace tolvan
