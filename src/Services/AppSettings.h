#pragma once

#include "Core/TranscriptFinalizer.h"
#include "Services/DictationShortcut.h"
#include "Services/PlatformPreferencesStore.h"

#include <QObject>
#include <QStringList>

namespace tolvan {

// Every user preference, loaded once from the preferences store and written back on every
// assignment. Each property's store key is its own name, except the shortcut's three keys.
class AppSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool copyToClipboard READ copyToClipboard WRITE setCopyToClipboard NOTIFY
                   copyToClipboardChanged)
    Q_PROPERTY(bool appendTrailingSpace READ appendTrailingSpace WRITE setAppendTrailingSpace NOTIFY
                   appendTrailingSpaceChanged)
    Q_PROPERTY(bool paragraphPerSentence READ paragraphPerSentence WRITE setParagraphPerSentence
                   NOTIFY paragraphPerSentenceChanged)
    Q_PROPERTY(bool trimSilence READ trimSilence WRITE setTrimSilence NOTIFY trimSilenceChanged)
    Q_PROPERTY(bool removeFillerWords READ removeFillerWords WRITE setRemoveFillerWords NOTIFY
                   removeFillerWordsChanged)
    Q_PROPERTY(bool correctWithVocabulary READ correctWithVocabulary WRITE setCorrectWithVocabulary
                   NOTIFY correctWithVocabularyChanged)
    Q_PROPERTY(QStringList customVocabulary READ customVocabulary WRITE setCustomVocabulary NOTIFY
                   customVocabularyChanged)
    Q_PROPERTY(
        QStringList fillerWords READ fillerWords WRITE setFillerWords NOTIFY fillerWordsChanged)
    Q_PROPERTY(bool hasSeenPermissionPrimer READ hasSeenPermissionPrimer WRITE
                   setHasSeenPermissionPrimer NOTIFY hasSeenPermissionPrimerChanged)
    Q_PROPERTY(bool globalHotKeyEnabled READ globalHotKeyEnabled WRITE setGlobalHotKeyEnabled NOTIFY
                   globalHotKeyEnabledChanged)
    Q_PROPERTY(bool pausePlaybackWhileRecording READ pausePlaybackWhileRecording WRITE
                   setPausePlaybackWhileRecording NOTIFY pausePlaybackWhileRecordingChanged)
    Q_PROPERTY(bool hasSeenAccessibilityPrimer READ hasSeenAccessibilityPrimer WRITE
                   setHasSeenAccessibilityPrimer NOTIFY hasSeenAccessibilityPrimerChanged)
    Q_PROPERTY(tolvan::DictationShortcut dictationShortcut READ dictationShortcut WRITE
                   setDictationShortcut NOTIFY dictationShortcutChanged)
    // Window classes pasted into with Ctrl+Shift+V besides the built-in terminals.
    Q_PROPERTY(QStringList terminalWindowClasses READ terminalWindowClasses WRITE
                   setTerminalWindowClasses NOTIFY terminalWindowClassesChanged)
    // After a paste, put back what the clipboard held before the take. Off unless stored on.
    Q_PROPERTY(
        bool keepClipboard READ keepClipboard WRITE setKeepClipboard NOTIFY keepClipboardChanged)
    // Where the session does not name the focused window: paste with Ctrl+Shift+V, which
    // terminals need, instead of Ctrl+V. Off unless stored on.
    Q_PROPERTY(bool pasteWithControlShiftV READ pasteWithControlShiftV WRITE
                   setPasteWithControlShiftV NOTIFY pasteWithControlShiftVChanged)
    // The input takes record from, by its sound-server name (empty: the system default), and its
    // description as last seen, for saying which one is missing.
    Q_PROPERTY(QString microphone READ microphone NOTIFY microphoneChanged)
    Q_PROPERTY(QString microphoneDescription READ microphoneDescription NOTIFY microphoneChanged)
    // Hold to talk and spoken line breaks.
    Q_PROPERTY(bool holdToTalk READ holdToTalk WRITE setHoldToTalk NOTIFY holdToTalkChanged)
    Q_PROPERTY(bool spokenLineBreaks READ spokenLineBreaks WRITE setSpokenLineBreaks NOTIFY
                   spokenLineBreaksChanged)

public:
    explicit AppSettings(PlatformPreferencesStore& preferences, QObject* parent = nullptr);

    bool copyToClipboard() const { return copyToClipboard_; }
    bool appendTrailingSpace() const { return appendTrailingSpace_; }
    bool paragraphPerSentence() const { return paragraphPerSentence_; }
    bool trimSilence() const { return trimSilence_; }
    bool removeFillerWords() const { return removeFillerWords_; }
    bool correctWithVocabulary() const { return correctWithVocabulary_; }
    QStringList customVocabulary() const { return customVocabulary_; }
    QStringList fillerWords() const { return fillerWords_; }
    bool hasSeenPermissionPrimer() const { return hasSeenPermissionPrimer_; }
    bool globalHotKeyEnabled() const { return globalHotKeyEnabled_; }
    bool pausePlaybackWhileRecording() const { return pausePlaybackWhileRecording_; }
    bool hasSeenAccessibilityPrimer() const { return hasSeenAccessibilityPrimer_; }
    DictationShortcut dictationShortcut() const { return dictationShortcut_; }
    QString microphone() const { return microphone_; }
    QString microphoneDescription() const { return microphoneDescription_; }
    // Off: a press starts a take and the next stops it. On: the take lasts while the key is held.
    bool holdToTalk() const { return holdToTalk_; }
    bool spokenLineBreaks() const { return spokenLineBreaks_; }

    void setCopyToClipboard(bool value);
    void setAppendTrailingSpace(bool value);
    void setParagraphPerSentence(bool value);
    void setTrimSilence(bool value);
    void setRemoveFillerWords(bool value);
    void setCorrectWithVocabulary(bool value);
    void setCustomVocabulary(const QStringList& value);
    void setFillerWords(const QStringList& value);
    void setHasSeenPermissionPrimer(bool value);
    void setGlobalHotKeyEnabled(bool value);
    void setPausePlaybackWhileRecording(bool value);
    void setHasSeenAccessibilityPrimer(bool value);
    void setDictationShortcut(const DictationShortcut& value);
    void setMicrophone(const QString& name, const QString& description);

    QStringList terminalWindowClasses() const { return terminalWindowClasses_; }
    void setTerminalWindowClasses(const QStringList& value);
    bool keepClipboard() const { return keepClipboard_; }
    void setKeepClipboard(bool value);
    bool pasteWithControlShiftV() const { return pasteWithControlShiftV_; }
    void setPasteWithControlShiftV(bool value);
    void setHoldToTalk(bool value);
    void setSpokenLineBreaks(bool value);

    // The clean-up choices for one take, read now.
    TranscriptFinalizerOptions finalizerOptions() const;
    // What recognition is biased toward: the custom vocabulary while correction is on.
    QStringList vocabularyInUse() const;

signals:
    void copyToClipboardChanged();
    void appendTrailingSpaceChanged();
    void paragraphPerSentenceChanged();
    void trimSilenceChanged();
    void removeFillerWordsChanged();
    void correctWithVocabularyChanged();
    void customVocabularyChanged();
    void fillerWordsChanged();
    void hasSeenPermissionPrimerChanged();
    void globalHotKeyEnabledChanged();
    void pausePlaybackWhileRecordingChanged();
    void hasSeenAccessibilityPrimerChanged();
    void dictationShortcutChanged();
    void terminalWindowClassesChanged();
    void keepClipboardChanged();
    void pasteWithControlShiftVChanged();
    void microphoneChanged();
    void holdToTalkChanged();
    void spokenLineBreaksChanged();

private:
    using ChangedSignal = void (AppSettings::*)();
    void assignBool(bool& field, bool value, const QString& key, ChangedSignal changed);
    void assignStringList(QStringList& field, const QStringList& value, const QString& key,
                          ChangedSignal changed);

    PlatformPreferencesStore& preferences_;
    bool copyToClipboard_;
    bool appendTrailingSpace_;
    bool paragraphPerSentence_;
    bool trimSilence_;
    bool removeFillerWords_;
    bool correctWithVocabulary_;
    QStringList customVocabulary_;
    QStringList fillerWords_;
    bool hasSeenPermissionPrimer_;
    bool globalHotKeyEnabled_;
    bool pausePlaybackWhileRecording_;
    bool hasSeenAccessibilityPrimer_;
    DictationShortcut dictationShortcut_;
    QStringList terminalWindowClasses_;
    bool keepClipboard_;
    bool pasteWithControlShiftV_;
    QString microphone_;
    QString microphoneDescription_;
    bool holdToTalk_;
    bool spokenLineBreaks_;
};

} // namespace tolvan
