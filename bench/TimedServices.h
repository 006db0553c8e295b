/*
 * Declares wrappers that stand in for the platform services, so a controller can be given them in
 * place of the real ones. Each owns its inner service through a unique_ptr and borrows the
 * timeline by reference, and the same timeline can be shared by them all. The timeline must
 * therefore outlive the wrappers, and the inner pointer must not be null because the methods call
 * straight through it.
 */
#pragma once

#include "Services/PlatformAudioEngine.h"
#include "Services/PlatformClipboard.h"
#include "Services/PlatformKeyboard.h"
#include "Services/PlatformMicrophoneAccess.h"
#include "Services/PlatformPlayback.h"
#include "Services/PlatformPreferencesStore.h"
#include "TakeTimeline.h"

#include <memory>

// The app's own platform services, each wrapped so that the take's timeline shows when the
// controller reached it and when it returned. They only forward: a clock read is all they add.
namespace tolvan::bench {

// The check is a coroutine that uses this object again after its wait, so the wrapper has to live
// until the returned task has finished.
class TimedMicrophoneAccess final : public PlatformMicrophoneAccess {
public:
    TimedMicrophoneAccess(std::unique_ptr<PlatformMicrophoneAccess> inner, TakeTimeline& timeline)
        : inner_(std::move(inner))
        , timeline_(timeline) {}

    QCoro::Task<MicrophoneCheck> check() override;

private:
    std::unique_ptr<PlatformMicrophoneAccess> inner_;
    TakeTimeline& timeline_;
};

class TimedPlayback final : public PlatformPlayback {
public:
    TimedPlayback(std::unique_ptr<PlatformPlayback> inner, TakeTimeline& timeline)
        : inner_(std::move(inner))
        , timeline_(timeline) {}

    // The two playback marks cover looking for other players and pausing them as one span, since
    // both happen inside this single call.
    bool pauseOtherPlayback() override;
    // Forwarded without a mark, so resuming does not show on the timeline.
    void resumePausedPlayback() override { inner_->resumePausedPlayback(); }

private:
    std::unique_ptr<PlatformPlayback> inner_;
    TakeTimeline& timeline_;
};

// Also marks the first block the tap delivers after a start.
class TimedAudioEngine final : public PlatformAudioEngine {
public:
    TimedAudioEngine(std::unique_ptr<PlatformAudioEngine> inner, TakeTimeline& timeline)
        : inner_(std::move(inner))
        , timeline_(timeline) {}

    AudioFormat inputFormat() override;
    // The block is taken by value so that it can be moved into the lambda that marks the first
    // buffer.
    void installTap(uint32_t frames, const AudioFormat& format, TapBlock block) override;
    void removeTap() override { inner_->removeTap(); }
    std::optional<QString> start() override;
    void stop() override;

private:
    std::unique_ptr<PlatformAudioEngine> inner_;
    // The block handed to the inner engine refers to this timeline as well, so it must stay valid
    // for as long as that engine may still deliver buffers.
    TakeTimeline& timeline_;
};

class TimedClipboard final : public PlatformClipboard {
public:
    TimedClipboard(std::unique_ptr<PlatformClipboard> inner, TakeTimeline& timeline)
        : inner_(std::move(inner))
        , timeline_(timeline) {}

    void setText(const QString& text) override;

private:
    std::unique_ptr<PlatformClipboard> inner_;
    TakeTimeline& timeline_;
};

// The two methods share one span: the check marks its beginning and the finished chord its end.
class TimedKeyboard final : public PlatformKeyboard {
public:
    TimedKeyboard(std::unique_ptr<PlatformKeyboard> inner, TakeTimeline& timeline)
        : inner_(std::move(inner))
        , timeline_(timeline) {}

    bool maySendKeystrokes() override;
    QCoro::Task<PasteResult> postPasteChord(PasteChord chord) override;

private:
    std::unique_ptr<PlatformKeyboard> inner_;
    TakeTimeline& timeline_;
};

// Marks writes only; reads happen when the settings load, outside any take.
class TimedPreferencesStore final : public PlatformPreferencesStore {
public:
    TimedPreferencesStore(std::unique_ptr<PlatformPreferencesStore> inner, TakeTimeline& timeline)
        : inner_(std::move(inner))
        , timeline_(timeline) {}

    std::optional<PreferenceValue> object(const QString& key) const override {
        return inner_->object(key);
    }
    // Only the first write of a take sets the marks; later ones are forwarded but leave the times
    // as they are.
    void setObject(const QString& key, const PreferenceValue& value) override;

private:
    std::unique_ptr<PlatformPreferencesStore> inner_;
    TakeTimeline& timeline_;
};

} // namespace tolvan::bench
