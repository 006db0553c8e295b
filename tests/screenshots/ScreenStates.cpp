/*
 * Builds the state objects behind the screens over fakes and a temporary history file, and adds
 * transcripts to that history. The constructor body creates the objects that need the opened store
 * or an object made just before them, so its order follows those dependencies. The hot key's
 * platform service is set outside this object, so the destructor has to undo it.
 */
#include "ScreenStates.h"

#include "Models/TranscriptHistory.h"
#include "Services/GlobalHotKey.h"
#include "Views/TranscriptFormats.h"

#include <QCoroTask>

namespace tolvan {

ScreenStates::ScreenStates()
    : store_(HistoryStore::openOrTerminate(directory_.filePath(QStringLiteral("history.sqlite")),
                                           directory_.filePath(QStringLiteral("state")))) {
    // Comes before registerHotKey below, so that the shortcut goes to the fake service.
    GlobalHotKey::setPlatformService(&hotKeys_);
    take_ = std::make_unique<DictationTake>(
        settings_, store_->history(),
        DictationTake::Services{recorder_, microphone_, latest_, alerts_, speech_});
    hotKeyController_ = std::make_unique<HotKeyDictationController>(
        settings_, *take_, HotKeyDictationController::Services{textInjector_, alerts_});
    hotKeyController_->registerHotKey();
    // Answered once, as after the first take: the Privacy section shows it.
    QCoro::waitFor(microphone_.request());
    history_ = std::make_unique<HistoryViewState>(store_->history(), clipboard_,
                                                  TranscriptFormats::user());
    settingsView_ = std::make_unique<SettingsViewState>(
        settings_, hotKeyController_.get(),
        SettingsViewState::Services{microphone_, {keyboard_, textInjector_, workspace_}});
    microphoneChoice_ = std::make_unique<MicrophoneChoiceState>(settings_, inputDevices_);
    // Passes a plain pointer; microphoneChoice_ keeps the ownership.
    settingsView_->setMicrophoneChoice(microphoneChoice_.get());
}

// The shortcut goes while the fake desktop that holds it is still the platform's.
ScreenStates::~ScreenStates() {
    hotKeyController_->unregisterHotKey();
    GlobalHotKey::setPlatformService(nullptr);
}

TranscriptEntry* ScreenStates::addTranscript(const QString& text, const QDateTime& createdAt,
                                             double seconds, bool favorite) {
    TranscriptHistory& history = store_->history();
    // The history takes the entry over, so callers get a borrowed pointer and must not delete it.
    TranscriptEntry* entry = history.insert(std::make_unique<TranscriptEntry>(
        text, createdAt, seconds, QStringLiteral("moonshine-tiny-en"), true, favorite));
    history.save();
    return entry;
}

} // namespace tolvan
