// A hot-key controller on a desktop of fakes, for the screens that show and drive it: settings
// and history in memory, every desktop service a fake that writes what it is asked into `log`.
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

#include "FakeAudioEngine.h"
#include "FakeDesktop.h"

#include <memory>

namespace tolvan::testing {

struct ControllerOnFakes {
    CallLog log;
    InMemoryPreferencesStore preferences;
    AppSettings settings{preferences};
    QString historyError;
    std::unique_ptr<HistoryStore> historyStore = HistoryStore::openInMemory(historyError);
    FakeClipboard clipboard{log};
    FakeKeyboard keyboard{log};
    FakeWorkspace workspace{log};
    SystemTextInjector injector{clipboard, keyboard, workspace};
    FakeInputSources microphone{log};
    InputSourceCheck inputCheck{microphone};
    FakeAlerts alerts{log};
    FakeHotKeyService hotKeys;
    Timeline timeline;
    FakeAudioSystem audio{timeline};
    AudioRecorder recorder{std::make_unique<FakeAudioEngine>(audio),
                           std::make_shared<FakePlayback>(timeline, false)};
    LatestTranscriptStore latest{preferences};
    // The settings screens transcribe nothing.
    SpeechTranscriber transcriber{nullptr};
    DictationTake take{
        settings, historyStore->history(), {recorder, inputCheck, latest, alerts, transcriber}};
    HotKeyDictationController controller{settings, take, {injector, alerts}};
};

} // namespace tolvan::testing
