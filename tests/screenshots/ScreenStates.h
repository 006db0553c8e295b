// The screens' own state objects, wired as the app wires them, over a history in a temporary
// SQLite file, settings held in memory, a desktop of fakes that grants the microphone and the
// global shortcut but no keystrokes, and a speech engine that says what it is told to.
#pragma once

#include "Models/HistoryStore.h"
#include "Services/AppSettings.h"
#include "Services/AudioRecorder.h"
#include "Services/DictationTake.h"
#include "Services/HotKeyDictationController.h"
#include "Services/InMemoryPreferencesStore.h"
#include "Services/InputSourceCheck.h"
#include "Services/LatestTranscriptStore.h"
#include "Services/SystemTextInjector.h"
#include "Speech/SpeechTranscriber.h"
#include "Views/HistoryViewState.h"
#include "Views/MicrophoneChoiceState.h"
#include "Views/RecordViewState.h"
#include "Views/SettingsViewState.h"

#include "FakeAudioEngine.h"
#include "FakeDesktop.h"
#include "FakeSpeechEngine.h"

#include <QTemporaryDir>

#include <memory>

namespace tolvan {

// Two microphones, the metered one at a steady speaking level.
class SampleInputDevices final : public PlatformInputDevices {
public:
    void watchDevices(DevicesChanged changed) override {
        if (changed) {
            changed({{QStringLiteral("alsa_input.pci-0000_00_1f.3.analog-stereo"),
                      QStringLiteral("Built-in Audio Analog Stereo")},
                     {QStringLiteral("alsa_input.usb-headset.mono-fallback"),
                      QStringLiteral("USB Headset Mono")}});
        }
    }
    void watchLevel(const QString&, LevelChanged changed) override {
        if (changed) {
            changed(0.45f);
        }
    }
    void stopLevel() override {}
};

class ScreenStates {
public:
    ScreenStates();
    ~ScreenStates();
    ScreenStates(const ScreenStates&) = delete;
    ScreenStates& operator=(const ScreenStates&) = delete;

    // A saved transcript, as a finished take leaves it.
    TranscriptEntry* addTranscript(const QString& text, const QDateTime& createdAt, double seconds,
                                   bool favorite = false);

    AppSettings& settings() { return settings_; }
    HistoryViewState& history() { return *history_; }
    SettingsViewState& settingsView() { return *settingsView_; }
    RecordViewState& recordView() { return *recordView_; }

    // What recognition makes of the next take: its words while it runs, and in the end.
    void scriptSpeech(const QString& liveWords, const QString& finalWords);
    // Blocks of sound at that level of the meter reach the recorder, as from the sound server.
    void speak(float level, int blocks);

private:
    testing::CallLog log_;
    InMemoryPreferencesStore preferences_;
    AppSettings settings_{preferences_};
    QTemporaryDir directory_;
    std::unique_ptr<HistoryStore> store_;
    testing::FakeClipboard clipboard_{log_};
    testing::FakeKeyboard keyboard_{log_};
    testing::FakeWorkspace workspace_{log_};
    SystemTextInjector textInjector_{clipboard_, keyboard_, workspace_};
    testing::FakeInputSources microphoneAccess_{log_};
    InputSourceCheck microphone_{microphoneAccess_};
    testing::FakeAlerts alerts_{log_};
    testing::FakeHotKeyService hotKeys_;
    testing::Timeline timeline_;
    testing::FakeAudioSystem audio_{timeline_};
    AudioRecorder recorder_{std::make_unique<testing::FakeAudioEngine>(audio_),
                            std::make_shared<testing::FakePlayback>(timeline_, false)};
    LatestTranscriptStore latest_{preferences_};
    std::shared_ptr<testing::FakeSpeechEngine> speechEngine_ =
        std::make_shared<testing::FakeSpeechEngine>();
    SpeechTranscriber speech_{speechEngine_};
    std::unique_ptr<DictationTake> take_;
    std::unique_ptr<HotKeyDictationController> hotKeyController_;
    std::unique_ptr<HistoryViewState> history_;
    std::unique_ptr<SettingsViewState> settingsView_;
    std::unique_ptr<RecordViewState> recordView_;
    SampleInputDevices inputDevices_;
    std::unique_ptr<MicrophoneChoiceState> microphoneChoice_;
};

} // namespace tolvan
