/*
 * Brackets calls to the platform services with marks on the shared timeline and hands back what
 * the wrapped service returned. Nearly every mark is a begin or end pair around one forwarded
 * call, and since markFirst keeps the earliest time, repeated calls within a take leave the first
 * call's figures in place until the timeline is cleared. The two coroutines mark their end after
 * the co_await, so those times include the wait for the answer.
 */
#include "TimedServices.h"

namespace tolvan::bench {

QCoro::Task<MicrophoneCheck> TimedMicrophoneAccess::check() {
    timeline_.markFirst(TakeEvent::microphoneAsked);
    QCoro::Task<MicrophoneCheck> asking = inner_->check();
    const MicrophoneCheck answer = co_await asking;
    timeline_.markFirst(TakeEvent::microphoneAnswered);
    co_return answer;
}

bool TimedPlayback::pauseOtherPlayback() {
    timeline_.markFirst(TakeEvent::playbackCheckBegin);
    const bool paused = inner_->pauseOtherPlayback();
    timeline_.markFirst(TakeEvent::playbackCheckEnd);
    return paused;
}

AudioFormat TimedAudioEngine::inputFormat() {
    timeline_.markFirst(TakeEvent::inputFormatAsked);
    return inner_->inputFormat();
}

void TimedAudioEngine::installTap(uint32_t frames, const AudioFormat& format, TapBlock block) {
    // The wrapper captures the timeline itself, not this object, so the tap's block needs only the
    // timeline to stay alive. The mark comes before the forwarded call, which keeps the caller's
    // own processing out of the arrival time.
    inner_->installTap(
        frames, format,
        [&timeline = timeline_, block = std::move(block)](const AudioBuffer& buffer) {
            timeline.markFirst(TakeEvent::firstBlock);
            block(buffer);
        });
}

std::optional<QString> TimedAudioEngine::start() {
    timeline_.markFirst(TakeEvent::captureStartBegin);
    std::optional<QString> failure = inner_->start();
    // Stored whether or not a failure came back, so an end mark alone does not mean that capture
    // is running.
    timeline_.markFirst(TakeEvent::captureStartEnd);
    return failure;
}

void TimedAudioEngine::stop() {
    timeline_.markFirst(TakeEvent::captureStopBegin);
    inner_->stop();
    timeline_.markFirst(TakeEvent::captureStopEnd);
}

void TimedClipboard::setText(const QString& text) {
    timeline_.markFirst(TakeEvent::clipboardSetBegin);
    inner_->setText(text);
    timeline_.markFirst(TakeEvent::clipboardSetEnd);
}

bool TimedKeyboard::maySendKeystrokes() {
    // Has no end mark: together with pasteChordEnd it spans the permission check, the chord and
    // whatever the caller does between them.
    timeline_.markFirst(TakeEvent::keystrokeCheckBegin);
    return inner_->maySendKeystrokes();
}

QCoro::Task<PlatformKeyboard::PasteResult> TimedKeyboard::postPasteChord(PasteChord chord) {
    QCoro::Task<PasteResult> pasting = inner_->postPasteChord(chord);
    const PasteResult result = co_await pasting;
    // When no chord was posted this stays unset, and millisecondsBetween gives nothing for the
    // span.
    timeline_.markFirst(TakeEvent::pasteChordEnd);
    co_return result;
}

void TimedPreferencesStore::setObject(const QString& key, const PreferenceValue& value) {
    timeline_.markFirst(TakeEvent::preferencesWriteBegin);
    inner_->setObject(key, value);
    timeline_.markFirst(TakeEvent::preferencesWriteEnd);
}

} // namespace tolvan::bench
