/*
 * Keeps the user's settings in memory and writes them through to the preferences store. The
 * constructor reads every key once and puts a fallback in place of what is missing or unusable.
 * Setters update the field, then the store, and emit their signal last, so a slot finds both up to
 * date; most of them share assignBool() or assignStringList(), while the shortcut and the
 * microphone have rules of their own. finalizerOptions() and vocabularyInUse() derive what other
 * code needs from the current fields.
 */
#include "Services/AppSettings.h"

#include "Services/SettingsLog.h"

#include <limits>

namespace tolvan {

namespace {

// These are the names the values are stored under: renaming one makes the stored value
// unreachable, and the setting falls back as if it had not been set.
const QString copyToClipboardKey = QStringLiteral("copyToClipboard");
const QString appendTrailingSpaceKey = QStringLiteral("appendTrailingSpace");
const QString paragraphPerSentenceKey = QStringLiteral("paragraphPerSentence");
const QString trimSilenceKey = QStringLiteral("trimSilence");
const QString removeFillerWordsKey = QStringLiteral("removeFillerWords");
const QString correctWithVocabularyKey = QStringLiteral("correctWithVocabulary");
const QString customVocabularyKey = QStringLiteral("customVocabulary");
const QString fillerWordsKey = QStringLiteral("fillerWords");
const QString hasSeenPermissionPrimerKey = QStringLiteral("hasSeenPermissionPrimer");
const QString globalHotKeyEnabledKey = QStringLiteral("globalHotKeyEnabled");
const QString pausePlaybackWhileRecordingKey = QStringLiteral("pausePlaybackWhileRecording");
const QString hasSeenAccessibilityPrimerKey = QStringLiteral("hasSeenAccessibilityPrimer");
const QString dictationShortcutKey = QStringLiteral("dictationShortcut");
// The earlier stored form: a key code, a modifier mask and a label with modifier symbols.
const QString hotKeyKeyCodeKey = QStringLiteral("hotKeyKeyCode");
const QString hotKeyModifiersKey = QStringLiteral("hotKeyModifiers");
const QString hotKeyLabelKey = QStringLiteral("hotKeyLabel");
const QString terminalWindowClassesKey = QStringLiteral("terminalWindowClasses");
const QString keepClipboardKey = QStringLiteral("keepClipboard");
const QString pasteWithControlShiftVKey = QStringLiteral("pasteWithControlShiftV");
const QString microphoneKey = QStringLiteral("microphone");
const QString microphoneDescriptionKey = QStringLiteral("microphoneDescription");
const QString holdToTalkKey = QStringLiteral("holdToTalk");
const QString spokenLineBreaksKey = QStringLiteral("spokenLineBreaks");

// Used when the store returns no list. A list it does return replaces these words entirely, even
// when it is empty; the two are not merged.
const QStringList defaultFillerWords = {
    QStringLiteral("um"),  QStringLiteral("uh"),  QStringLiteral("umm"),
    QStringLiteral("uhh"), QStringLiteral("erm"), QStringLiteral("er"),
    QStringLiteral("ah"),  QStringLiteral("hmm"), QStringLiteral("mm"),
};

// Only a stored bool counts; anything else under the key leaves the setting on.
bool storedBoolOrTrue(const PlatformPreferencesStore& preferences, const QString& key) {
    const std::optional<PreferenceValue> value = preferences.object(key);
    // get_if gives null for a value of another type, so a wrong type ends like a missing key, and
    // just a stored false turns the setting off.
    const bool* stored = value ? std::get_if<bool>(&*value) : nullptr;
    return stored == nullptr || *stored;
}

bool fitsUInt32(std::optional<qint64> value) {
    // Checked before the casts in earlierShortcut(), which would wrap silently: 4294967296 would
    // become 0 and -1 would become 4294967295. A missing value fails as well.
    return value && *value >= 0 && *value <= std::numeric_limits<uint32_t>::max();
}

// The earlier form is taken only as a whole, so a half-written one never mixes with the default.
std::optional<DictationShortcut> earlierShortcut(const PlatformPreferencesStore& preferences) {
    const std::optional<qint64> keyCode = preferences.integer(hotKeyKeyCodeKey);
    const std::optional<qint64> modifiers = preferences.integer(hotKeyModifiersKey);
    // The label must be present as a sign that the earlier form is complete, but its text is not
    // used.
    if (!fitsUInt32(keyCode) || !fitsUInt32(modifiers) || !preferences.string(hotKeyLabelKey)) {
        return std::nullopt;
    }
    return DictationShortcut::fromKeyCode(static_cast<uint32_t>(*keyCode),
                                          static_cast<uint32_t>(*modifiers));
}

// The stored key sequence; else the earlier form, rewritten as a key sequence once; else the
// default.
DictationShortcut storedShortcut(PlatformPreferencesStore& preferences) {
    // A stored text settles the matter even when it can't be parsed: the earlier form is then not
    // consulted, and the text stays in the store until a shortcut is set.
    if (const std::optional<QString> text = preferences.string(dictationShortcutKey)) {
        const std::optional<DictationShortcut> stored = DictationShortcut::fromPortableText(*text);
        if (!stored) {
            qCWarning(lcSettings) << "The stored shortcut" << *text
                                  << "can't be used; using the default";
        }
        return stored.value_or(DictationShortcut::defaultShortcut());
    }
    const std::optional<DictationShortcut> earlier = earlierShortcut(preferences);
    if (!earlier) {
        // Returned without being written, so the store holds no shortcut until one is set.
        return DictationShortcut::defaultShortcut();
    }
    qCInfo(lcSettings) << "The shortcut is now stored as" << earlier->portableText();
    // From the next start the branch above finds this text. The three earlier keys are left as
    // they are.
    preferences.setString(dictationShortcutKey, earlier->portableText());
    return *earlier;
}

std::vector<std::u16string> toU16Strings(const QStringList& list) {
    std::vector<std::u16string> result;
    result.reserve(list.size());
    for (const QString& item : list) {
        // Both types hold UTF-16, so the code units are copied without conversion or loss.
        result.push_back(item.toStdU16String());
    }
    return result;
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here, so
// microphone_ must be declared before microphoneDescription_, which falls back to it. Settings
// read by storedBoolOrTrue() start switched on, while the others take what boolValue() answers.
// Loading can also write: storedShortcut() may store a converted shortcut. No change signal is
// emitted.
AppSettings::AppSettings(PlatformPreferencesStore& preferences, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , copyToClipboard_(storedBoolOrTrue(preferences, copyToClipboardKey))
    , appendTrailingSpace_(storedBoolOrTrue(preferences, appendTrailingSpaceKey))
    , paragraphPerSentence_(storedBoolOrTrue(preferences, paragraphPerSentenceKey))
    , trimSilence_(storedBoolOrTrue(preferences, trimSilenceKey))
    , removeFillerWords_(storedBoolOrTrue(preferences, removeFillerWordsKey))
    , correctWithVocabulary_(storedBoolOrTrue(preferences, correctWithVocabularyKey))
    , customVocabulary_(preferences.stringList(customVocabularyKey).value_or(QStringList()))
    , fillerWords_(preferences.stringList(fillerWordsKey).value_or(defaultFillerWords))
    , hasSeenPermissionPrimer_(preferences.boolValue(hasSeenPermissionPrimerKey))
    , globalHotKeyEnabled_(storedBoolOrTrue(preferences, globalHotKeyEnabledKey))
    , pausePlaybackWhileRecording_(storedBoolOrTrue(preferences, pausePlaybackWhileRecordingKey))
    , hasSeenAccessibilityPrimer_(preferences.boolValue(hasSeenAccessibilityPrimerKey))
    , dictationShortcut_(storedShortcut(preferences))
    , terminalWindowClasses_(
          preferences.stringList(terminalWindowClassesKey).value_or(QStringList()))
    , keepClipboard_(preferences.boolValue(keepClipboardKey))
    , pasteWithControlShiftV_(preferences.boolValue(pasteWithControlShiftVKey))
    , microphone_(preferences.string(microphoneKey).value_or(QString()))
    , microphoneDescription_(preferences.string(microphoneDescriptionKey).value_or(microphone_))
    , holdToTalk_(preferences.boolValue(holdToTalkKey))
    , spokenLineBreaks_(storedBoolOrTrue(preferences, spokenLineBreaksKey)) {}

void AppSettings::setCopyToClipboard(bool value) {
    // The field, its key and its signal must belong together; the compiler can't notice a mix-up,
    // since the fields, the keys and the signals each share one type.
    assignBool(copyToClipboard_, value, copyToClipboardKey, &AppSettings::copyToClipboardChanged);
}

void AppSettings::setAppendTrailingSpace(bool value) {
    assignBool(appendTrailingSpace_, value, appendTrailingSpaceKey,
               &AppSettings::appendTrailingSpaceChanged);
}

void AppSettings::setParagraphPerSentence(bool value) {
    assignBool(paragraphPerSentence_, value, paragraphPerSentenceKey,
               &AppSettings::paragraphPerSentenceChanged);
}

void AppSettings::setTrimSilence(bool value) {
    assignBool(trimSilence_, value, trimSilenceKey, &AppSettings::trimSilenceChanged);
}

void AppSettings::setRemoveFillerWords(bool value) {
    assignBool(removeFillerWords_, value, removeFillerWordsKey,
               &AppSettings::removeFillerWordsChanged);
}

void AppSettings::setCorrectWithVocabulary(bool value) {
    // This also changes what vocabularyInUse() returns, without customVocabularyChanged being
    // emitted, so code that follows the words in use has to listen to both signals.
    assignBool(correctWithVocabulary_, value, correctWithVocabularyKey,
               &AppSettings::correctWithVocabularyChanged);
}

void AppSettings::setTerminalWindowClasses(const QStringList& value) {
    assignStringList(terminalWindowClasses_, value, terminalWindowClassesKey,
                     &AppSettings::terminalWindowClassesChanged);
}

void AppSettings::setKeepClipboard(bool value) {
    assignBool(keepClipboard_, value, keepClipboardKey, &AppSettings::keepClipboardChanged);
}

void AppSettings::setPasteWithControlShiftV(bool value) {
    assignBool(pasteWithControlShiftV_, value, pasteWithControlShiftVKey,
               &AppSettings::pasteWithControlShiftVChanged);
}

void AppSettings::setCustomVocabulary(const QStringList& value) {
    // The words are stored even while correction is off, so they are there again when it is
    // switched on.
    assignStringList(customVocabulary_, value, customVocabularyKey,
                     &AppSettings::customVocabularyChanged);
}

void AppSettings::setFillerWords(const QStringList& value) {
    // An empty list is taken as given; the default words are not put back here.
    assignStringList(fillerWords_, value, fillerWordsKey, &AppSettings::fillerWordsChanged);
}

void AppSettings::setHasSeenPermissionPrimer(bool value) {
    assignBool(hasSeenPermissionPrimer_, value, hasSeenPermissionPrimerKey,
               &AppSettings::hasSeenPermissionPrimerChanged);
}

void AppSettings::setGlobalHotKeyEnabled(bool value) {
    assignBool(globalHotKeyEnabled_, value, globalHotKeyEnabledKey,
               &AppSettings::globalHotKeyEnabledChanged);
}

void AppSettings::setPausePlaybackWhileRecording(bool value) {
    assignBool(pausePlaybackWhileRecording_, value, pausePlaybackWhileRecordingKey,
               &AppSettings::pausePlaybackWhileRecordingChanged);
}

void AppSettings::setHasSeenAccessibilityPrimer(bool value) {
    assignBool(hasSeenAccessibilityPrimer_, value, hasSeenAccessibilityPrimerKey,
               &AppSettings::hasSeenAccessibilityPrimerChanged);
}

void AppSettings::setDictationShortcut(const DictationShortcut& value) {
    // Compared before the field is overwritten, as the signal depends on the old value.
    const bool changed = dictationShortcut_ != value;
    dictationShortcut_ = value;
    // Written even when nothing changed. After an unusable stored text the field already holds the
    // default, and choosing that default must still replace the text.
    preferences_.setString(dictationShortcutKey, value.portableText());
    if (changed) {
        emit dictationShortcutChanged();
    }
}

void AppSettings::setMicrophone(const QString& name, const QString& description) {
    // Unlike the other setters, this one writes nothing when both values are the same. A
    // microphone stored without a description already has its name as description, so passing the
    // name for both leaves the store untouched, and the next start gives the same result.
    if (microphone_ == name && microphoneDescription_ == description) {
        return;
    }
    // Both fields and both keys are updated before the single signal, so a slot can't see a new
    // name with the old description.
    microphone_ = name;
    microphoneDescription_ = description;
    preferences_.setString(microphoneKey, name);
    preferences_.setString(microphoneDescriptionKey, description);
    emit microphoneChanged();
}

void AppSettings::setHoldToTalk(bool value) {
    assignBool(holdToTalk_, value, holdToTalkKey, &AppSettings::holdToTalkChanged);
}

void AppSettings::setSpokenLineBreaks(bool value) {
    assignBool(spokenLineBreaks_, value, spokenLineBreaksKey,
               &AppSettings::spokenLineBreaksChanged);
}

TranscriptFinalizerOptions AppSettings::finalizerOptions() const {
    // A copy of the settings at this moment, so later changes need a new call. Both word lists are
    // passed even when their switch is off, and the flags beside them say whether to use them.
    // Designated initialisers must keep the order in which the struct declares its members.
    return {
        .vocabulary = toU16Strings(customVocabulary_),
        .fillerWords = toU16Strings(fillerWords_),
        .correctVocabulary = correctWithVocabulary_,
        .removeFillers = removeFillerWords_,
        .paragraphPerSentence = paragraphPerSentence_,
        .appendTrailingSpace = appendTrailingSpace_,
        .spokenLineBreaks = spokenLineBreaks_,
    };
}

QStringList AppSettings::vocabularyInUse() const {
    // Switching correction off gives an empty list here but leaves customVocabulary_ as it was.
    return correctWithVocabulary_ ? customVocabulary_ : QStringList();
}

// Every assignment is written, even an unchanged one; observers hear only of real changes.
void AppSettings::assignBool(bool& field, bool value, const QString& key, ChangedSignal changed) {
    // field refers to the member itself, so the comparison has to come before the assignment.
    const bool isChange = field != value;
    field = value;
    // A setting that is on because nothing was stored shows the difference: setting it to true
    // writes true, so the choice is now explicit, but emits nothing.
    preferences_.setBool(key, value);
    if (isChange) {
        // changed is a pointer to a member function, so it is called on this object.
        emit(this->*changed)();
    }
}

void AppSettings::assignStringList(QStringList& field, const QStringList& value, const QString& key,
                                   ChangedSignal changed) {
    // Order and letter case count: going from "um", "uh" to "uh", "um" is a change and is
    // announced.
    const bool isChange = field != value;
    field = value;
    preferences_.setStringList(key, value);
    if (isChange) {
        emit(this->*changed)();
    }
}

} // namespace tolvan
