#include "Views/SettingsViewState.h"

#include "Services/AppSettings.h"
#include "Services/GlobalHotKey.h"
#include "Services/InMemoryPreferencesStore.h"
#include "Services/MicPermission.h"
#include "Services/PlatformKeyboard.h"

namespace tolvan {

namespace {

const StringListEditorState::Binding fillerWordsBinding{
    &AppSettings::fillerWords, &AppSettings::setFillerWords, &AppSettings::fillerWordsChanged};
const StringListEditorState::Binding customVocabularyBinding{&AppSettings::customVocabulary,
                                                             &AppSettings::setCustomVocabulary,
                                                             &AppSettings::customVocabularyChanged};

const StringListEditorState::Texts fillerWordsTexts{
    QStringLiteral("Filler words"), QStringLiteral("Add a word to remove"),
    QStringLiteral("These words are stripped from new transcripts when “Remove filler words” is "
                   "on.")};
const StringListEditorState::Texts customVocabularyTexts{
    QStringLiteral("Custom vocabulary"), QStringLiteral("Add a name or term"),
    QStringLiteral("Names and jargon you add here are matched against new transcripts and "
                   "corrected — great for brand names, people, and technical terms.")};

// The filler words the settings start with: what a store that holds nothing reads as.
QStringList defaultFillerWords() {
    InMemoryPreferencesStore nothingStored;
    return AppSettings(nothingStored).fillerWords();
}

QString microphoneStatusText(MicPermission::Status status) {
    switch (status) {
    case MicPermission::Status::denied:
        return QStringLiteral("Denied");
    case MicPermission::Status::authorized:
        return QStringLiteral("Granted");
    case MicPermission::Status::notDetermined:
        break;
    }
    return QStringLiteral("Not requested");
}

} // namespace

SettingsViewState::SettingsViewState(AppSettings& settings,
                                     HotKeyDictationController* hotKeyController, Services services,
                                     QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , microphone_(services.microphone)
    , primerServices_(services.primer)
    , shortcutRecorder_(settings)
    , fillerWords_(settings, fillerWordsBinding, fillerWordsTexts, defaultFillerWords())
    , customVocabulary_(settings, customVocabularyBinding, customVocabularyTexts, std::nullopt) {
    connect(&settings_, &AppSettings::globalHotKeyEnabledChanged, this,
            &SettingsViewState::globalHotKeyToggled);
    connect(&shortcutRecorder_, &ShortcutRecorderState::recorded, this,
            &SettingsViewState::shortcutRecorded);
    setHotKeyController(hotKeyController);
    updateHotKeyStatus();
}

void SettingsViewState::setHotKeyController(HotKeyDictationController* controller) {
    if (hotKeyController_ == controller) {
        return;
    }
    if (hotKeyController_) {
        disconnect(hotKeyController_, nullptr, this, nullptr);
    }
    hotKeyController_ = controller;
    if (hotKeyController_) {
        connect(hotKeyController_, &HotKeyDictationController::isHotKeyRegisteredChanged, this,
                &SettingsViewState::updateHotKeyStatus);
    }
    emit hotKeyControllerChanged();
    updateHotKeyStatus();
}

void SettingsViewState::refreshPermissions() {
    setMicrophoneStatus(microphoneStatusText(microphone_.authorizationStatus()));
    setAccessibilityGranted(primerServices_.keyboard.maySendKeystrokes());
}

void SettingsViewState::openAccessibilityPrimer() {
    if (accessibilityPrimer_) {
        return;
    }
    accessibilityPrimer_ = new AccessibilityPrimerState(settings_, primerServices_, this);
    emit showAccessibilityPrimerChanged();
}

void SettingsViewState::dismissAccessibilityPrimer() {
    settings_.setHasSeenAccessibilityPrimer(true);
    setAccessibilityGranted(primerServices_.keyboard.maySendKeystrokes());
    if (accessibilityPrimer_) {
        // The sheet still shows it while it closes.
        accessibilityPrimer_->deleteLater();
        accessibilityPrimer_.clear();
        emit showAccessibilityPrimerChanged();
    }
}

void SettingsViewState::globalHotKeyToggled() {
    if (hotKeyController_) {
        if (settings_.globalHotKeyEnabled()) {
            hotKeyController_->registerHotKey();
        } else {
            hotKeyController_->unregisterHotKey();
        }
    }
    updateHotKeyStatus();
}

// The new shortcut replaces the registered one at once.
void SettingsViewState::shortcutRecorded() {
    if (!hotKeyController_) {
        return;
    }
    hotKeyController_->unregisterHotKey();
    if (settings_.globalHotKeyEnabled()) {
        hotKeyController_->registerHotKey();
    }
}

void SettingsViewState::updateHotKeyStatus() {
    QString status;
    if (!settings_.globalHotKeyEnabled()) {
        status = QStringLiteral("Off");
    } else if (!hotKeyController_) {
        status = QStringLiteral("Starting…");
    } else if (hotKeyController_->isHotKeyRegistered()) {
        status = QStringLiteral("Listening");
    } else if (!GlobalHotKey::isAvailable()) {
        // Nobody else holds it: this session has no key grabs to give.
        status = QStringLiteral("Unavailable in this session");
    } else {
        status = QStringLiteral("Unavailable — in use by another app");
    }
    if (hotKeyStatus_ != status) {
        hotKeyStatus_ = status;
        emit hotKeyStatusChanged();
    }
}

void SettingsViewState::setMicrophoneStatus(const QString& value) {
    if (microphoneStatus_ != value) {
        microphoneStatus_ = value;
        emit microphoneStatusChanged();
    }
}

void SettingsViewState::setAccessibilityGranted(bool value) {
    if (accessibilityGranted_ != value) {
        accessibilityGranted_ = value;
        emit accessibilityGrantedChanged();
    }
}

} // namespace tolvan
