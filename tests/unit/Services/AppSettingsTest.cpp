/*
 * Checks how AppSettings turns a preferences store into typed settings and back: defaults, stored
 * values, both stored forms of the shortcut, writes and change signals. The preferences table
 * drives several loops, which reach the settings by name through Qt's meta-object, so a new
 * preference is covered by adding a row. Tests of defaults and writes use a store in memory, while
 * tests of parsing and reloading go through a JSON file in a temporary directory. Where a test
 * checks what was saved, it first lets the earlier store go out of scope and then opens a new one
 * on the same path.
 */
#include "Services/AppSettings.h"
#include "Services/InMemoryPreferencesStore.h"

#include "Linux/JsonPreferencesStore.h"

#include <QFile>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload has to sit in the
// namespace of QString, the global one. A failed comparison then shows the text itself.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tolvan {
// Has to be in tolvan, beside the type, for GoogleTest's lookup to find it. The default shortcut
// prints as {49, 6144, Ctrl+Alt+Space}.
void PrintTo(const DictationShortcut& shortcut, std::ostream* out) {
    *out << "{" << shortcut.keyCode << ", " << shortcut.carbonModifiers << ", "
         << shortcut.label.toStdString() << "}";
}
} // namespace tolvan

using tolvan::AppSettings;
using tolvan::DictationShortcut;
using tolvan::InMemoryPreferencesStore;
using tolvan::JsonPreferencesStore;
using tolvan::PreferenceValue;

namespace {

// Both the expected default and the expected fallback for unusable values. QStringList compares
// element by element, so the order counts too.
const QStringList defaultFillers = {"um", "uh", "umm", "uhh", "erm", "er", "ah", "hmm", "mm"};

// Every preference but the shortcut: its property name is its key in the store.
struct Preference {
    // Serves three ways: as the Qt property name, as the expected key of a write and as the label
    // of a failure.
    const char* name;
    QVariant defaultValue;
    // Has to differ from defaultValue, since the write test expects exactly one change signal when
    // it is first assigned.
    QVariant otherValue;
};

// Rows hold either a bool or a string list, the two forms storedForm can turn into a store value.
// A preference of another type needs a new branch there as well.
const Preference preferences[] = {
    {"copyToClipboard", true, false},
    {"appendTrailingSpace", true, false},
    {"paragraphPerSentence", true, false},
    {"trimSilence", true, false},
    {"removeFillerWords", true, false},
    {"correctWithVocabulary", true, false},
    {"customVocabulary", QStringList(), QStringList{"Kubernetes", "Tolvan"}},
    {"fillerWords", defaultFillers, QStringList{"like", "um"}},
    {"hasSeenPermissionPrimer", false, true},
    {"globalHotKeyEnabled", true, false},
    {"pausePlaybackWhileRecording", true, false},
    {"hasSeenAccessibilityPrimer", false, true},
    {"terminalWindowClasses", QStringList(), QStringList{"Hyper", "cool-term"}},
    {"keepClipboard", false, true},
    {"pasteWithControlShiftV", false, true},
};

// Key code 0 is a real key here, A, so zero must not be read as "no key". The mask is 4096 + 256 =
// 4352, Control and Super, and the label names Meta before Ctrl.
const DictationShortcut controlCommandA{0, 4096 | 256, QStringLiteral("Meta+Ctrl+A")};

// Gives the value a setter is expected to pass to the store. What is not a bool is taken to be a
// string list, so a number in the table would be converted wrongly instead of being reported.
PreferenceValue storedForm(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    return value.toStringList();
}

// An unknown name gives index -1 and so an invalid property without a notify signal. A spy built
// on that would record nothing.
QMetaProperty metaProperty(const QObject& object, const char* name) {
    const QMetaObject* meta = object.metaObject();
    return meta->property(meta->indexOfProperty(name));
}

// Remembers every write, in order, so that writes of unchanged values can be seen.
class RecordingStore : public InMemoryPreferencesStore {
public:
    // Notes the write and then forwards it, so the store stays readable and a second AppSettings
    // can load what the first one wrote.
    void setObject(const QString& key, const PreferenceValue& value) override {
        writes.emplace_back(key, value);
        InMemoryPreferencesStore::setObject(key, value);
    }
    std::vector<std::pair<QString, PreferenceValue>> writes;
};

// GoogleTest builds a new fixture for each test, so each one starts with its own empty directory
// and no preferences file.
class AppSettingsTest : public testing::Test {
protected:
    // WriteOnly truncates, so each case replaces the whole previous file. The QFile closes on
    // return, which flushes the text before the caller opens a store on it. A failed ASSERT leaves
    // just this helper, and the calling test goes on.
    void writePreferencesFile(const QByteArray& json) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }

    // Must stay above path, whose initialiser calls it: members are initialised in the order of
    // their declaration.
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("preferences.json"));
};

TEST_F(AppSettingsTest, AFreshStoreGivesTheDefaults) {
    InMemoryPreferencesStore store;
    const AppSettings settings(store);
    for (const Preference& preference : preferences) {
        // property() returns an invalid QVariant for a name that is not declared, so a renamed or
        // missing property fails here as well.
        EXPECT_EQ(settings.property(preference.name), preference.defaultValue) << preference.name;
    }
    EXPECT_EQ(settings.dictationShortcut(),
              (DictationShortcut{49, 4096 | 2048, QStringLiteral("Ctrl+Alt+Space")}));
}

// Loads one JSON document per case and checks that a value of the wrong JSON type is ignored, not
// converted.
TEST_F(AppSettingsTest, OnlyAStoredValueOfTheRightTypeReplacesTheDefault) {
    struct Case {
        const char* json;
        const char* property;
        QVariant expected;
    };
    // The defaults are chosen to expose a lenient conversion: trimSilence is true by default and 0
    // would turn it false, hasSeenPermissionPrimer is false and 1 would turn it true. An empty
    // array is a proper value and replaces the default fillers, but one element that is not a
    // string rejects the whole list.
    const Case cases[] = {
        {R"({"trimSilence": false})", "trimSilence", false},
        {R"({"trimSilence": "no"})", "trimSilence", true},
        {R"({"trimSilence": 0})", "trimSilence", true},
        {R"({"trimSilence": null})", "trimSilence", true},
        {R"({"copyToClipboard": [false]})", "copyToClipboard", true},
        {R"({"hasSeenPermissionPrimer": true})", "hasSeenPermissionPrimer", true},
        {R"({"hasSeenPermissionPrimer": 1})", "hasSeenPermissionPrimer", false},
        {R"({"hasSeenAccessibilityPrimer": "true"})", "hasSeenAccessibilityPrimer", false},
        {R"({"fillerWords": []})", "fillerWords", QStringList()},
        {R"({"fillerWords": ["like"]})", "fillerWords", QStringList{"like"}},
        {R"({"fillerWords": ["like", 1]})", "fillerWords", defaultFillers},
        {R"({"fillerWords": "like"})", "fillerWords", defaultFillers},
        {R"({"customVocabulary": ["Tolvan", "👋🏽"]})", "customVocabulary",
         QStringList{"Tolvan", "👋🏽"}},
        {R"({"customVocabulary": [["Tolvan"]]})", "customVocabulary", QStringList()},
        {R"({"customVocabulary": true})", "customVocabulary", QStringList()},
    };
    for (const Case& c : cases) {
        writePreferencesFile(c.json);
        JsonPreferencesStore store(path);
        const AppSettings settings(store);
        EXPECT_EQ(settings.property(c.property), c.expected) << c.json;
    }
}

// Checks the conversion from key sequence text to key code, mask and label, and the fallback for
// text that gives no usable shortcut.
TEST_F(AppSettingsTest, TheStoredKeySequenceIsTheShortcut) {
    const DictationShortcut fallback = DictationShortcut::defaultShortcut();
    struct Case {
        const char* json;
        DictationShortcut expected;
    };
    // The label is the normalised spelling, not the stored one: "shift+space" comes back as
    // "Shift+Space" with key 49 and mask 512. The refused rows are a key without a modifier, an
    // unsupported key, two chords in one sequence, an unknown key name, empty text and a number.
    const Case cases[] = {
        {R"({"dictationShortcut": "Meta+Ctrl+A"})", controlCommandA},
        {R"({"dictationShortcut": "shift+space"})", {49, 512, QStringLiteral("Shift+Space")}},
        {R"({"dictationShortcut": "Shift+1"})", {18, 512, QStringLiteral("Shift+1")}},
        // The key sequence wins over the earlier form.
        {R"({"dictationShortcut": "Meta+Ctrl+A", "hotKeyKeyCode": 2, "hotKeyModifiers": 4096,
             "hotKeyLabel": "⌃D"})",
         controlCommandA},
        // What the hot key cannot use gives the default.
        {R"({"dictationShortcut": "Space"})", fallback},
        {R"({"dictationShortcut": "Ctrl+Home"})", fallback},
        {R"({"dictationShortcut": "Ctrl+A, Ctrl+B"})", fallback},
        {R"({"dictationShortcut": "Ctrl+Nonsense"})", fallback},
        {R"({"dictationShortcut": ""})", fallback},
        {R"({"dictationShortcut": 7})", fallback},
    };
    for (const Case& c : cases) {
        writePreferencesFile(c.json);
        JsonPreferencesStore store(path);
        EXPECT_EQ(AppSettings(store).dictationShortcut(), c.expected) << c.json;
    }
}

// Preferences written before shortcuts were stored as key sequences: a key code, a modifier mask
// (Super 256, Shift 512, Alt 2048, Control 4096) and a label with modifier symbols.
TEST_F(AppSettingsTest, TheEarlierFormIsReadOnceAndRewrittenAsAKeySequence) {
    const DictationShortcut fallback = DictationShortcut::defaultShortcut();
    struct Case {
        const char* json;
        DictationShortcut expected;
        // What the file holds afterwards under the new key; empty when nothing was taken.
        const char* rewritten;
    };
    // The label must be present as text, but the new one is built from key code and mask: 18 with
    // 2560 = 2048 + 512 becomes "Alt+Shift+1" although the old label shows "!". 49.0 passes
    // because it is whole. 0.5 and 4294967296 (2 to the 32nd) are refused; cut down to a 32-bit
    // integer both would become 0, the key A. 4353 is 4352 plus an unknown bit.
    const Case cases[] = {
        {R"({"hotKeyKeyCode": 0, "hotKeyModifiers": 4352, "hotKeyLabel": "⌃⌘A"})", controlCommandA,
         "Meta+Ctrl+A"},
        {R"({"hotKeyKeyCode": 49, "hotKeyModifiers": 2048, "hotKeyLabel": "⌥Space"})",
         {49, 2048, QStringLiteral("Alt+Space")},
         "Alt+Space"},
        {R"({"hotKeyKeyCode": 49.0, "hotKeyModifiers": 512, "hotKeyLabel": "⇧Space"})",
         {49, 512, QStringLiteral("Shift+Space")},
         "Shift+Space"},
        {R"({"hotKeyKeyCode": 123, "hotKeyModifiers": 256, "hotKeyLabel": "⌘←"})",
         {123, 256, QStringLiteral("Meta+Left")},
         "Meta+Left"},
        {R"({"hotKeyKeyCode": 18, "hotKeyModifiers": 2560, "hotKeyLabel": "⌥⇧!"})",
         {18, 2560, QStringLiteral("Alt+Shift+1")},
         "Alt+Shift+1"},
        // Only the whole of it is taken.
        {R"({"hotKeyKeyCode": 0, "hotKeyModifiers": 4352})", fallback, ""},
        {R"({"hotKeyModifiers": 4352, "hotKeyLabel": "⌃⌘A"})", fallback, ""},
        {R"({"hotKeyKeyCode": 0, "hotKeyLabel": "⌃⌘A"})", fallback, ""},
        {R"({"hotKeyKeyCode": 0, "hotKeyModifiers": 4352, "hotKeyLabel": 7})", fallback, ""},
        {R"({"hotKeyKeyCode": "0", "hotKeyModifiers": 4352, "hotKeyLabel": "⌃⌘A"})", fallback, ""},
        {R"({"hotKeyKeyCode": 0.5, "hotKeyModifiers": 4352, "hotKeyLabel": "⌃⌘A"})", fallback, ""},
        {R"({"hotKeyKeyCode": -1, "hotKeyModifiers": 4352, "hotKeyLabel": "⌃⌘A"})", fallback, ""},
        {R"({"hotKeyKeyCode": 4294967296, "hotKeyModifiers": 4352, "hotKeyLabel": "⌃⌘A"})",
         fallback, ""},
        {R"({"hotKeyKeyCode": 0, "hotKeyModifiers": -2048, "hotKeyLabel": "⌃⌘A"})", fallback, ""},
        // A key outside the table, no modifier or an unknown modifier bit.
        {R"({"hotKeyKeyCode": 4294967295, "hotKeyModifiers": 4096, "hotKeyLabel": "?"})", fallback,
         ""},
        {R"({"hotKeyKeyCode": 0, "hotKeyModifiers": 0, "hotKeyLabel": "A"})", fallback, ""},
        {R"({"hotKeyKeyCode": 0, "hotKeyModifiers": 4353, "hotKeyLabel": "⌃⌘A"})", fallback, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        writePreferencesFile(c.json);
        {
            // The inner scope destroys this store before the next is opened, so the checks below
            // see what reached the file and not a value held in memory.
            JsonPreferencesStore store(path);
            EXPECT_EQ(AppSettings(store).dictationShortcut(), c.expected);
        }
        JsonPreferencesStore reopened(path);
        // value_or covers the refused rows, where nothing was written under the new key.
        EXPECT_EQ(reopened.string(QStringLiteral("dictationShortcut")).value_or(QString()),
                  QString::fromUtf8(c.rewritten));
        // A second load has to agree with the first: through the rewritten key for accepted rows,
        // through the default again for refused ones.
        EXPECT_EQ(AppSettings(reopened).dictationShortcut(), c.expected);
    }
}

// Assigns the default, another value and that value again. The store should see three writes, the
// spy one signal.
TEST_F(AppSettingsTest, EveryAssignmentIsWrittenButOnlyAChangeIsAnnounced) {
    for (const Preference& preference : preferences) {
        SCOPED_TRACE(preference.name);
        RecordingStore store;
        AppSettings settings(store);
        // Looks up the notify signal by property name, so the same loop body works for each row
        // without naming the signals.
        QSignalSpy changed(&settings, metaProperty(settings, preference.name).notifySignal());
        const std::pair<QString, PreferenceValue> otherWrite{preference.name,
                                                             storedForm(preference.otherValue)};

        // The store is still empty, so this assignment leaves the value in effect unchanged. It is
        // written all the same, which puts the default into the store explicitly.
        settings.setProperty(preference.name, preference.defaultValue);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(store.writes, (std::vector{std::pair<QString, PreferenceValue>{
                                    preference.name, storedForm(preference.defaultValue)}}));

        settings.setProperty(preference.name, preference.otherValue);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(store.writes.back(), otherWrite);

        // Repeating the value adds a third write but no second signal.
        settings.setProperty(preference.name, preference.otherValue);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(store.writes.size(), 3u);
        EXPECT_EQ(store.writes.back(), otherWrite);

        // A new object on the same store must load the value, which shows that the written form is
        // also one the reader accepts.
        EXPECT_EQ(AppSettings(store).property(preference.name), preference.otherValue);
    }
}

// The shortcut is missing from the table because its property and its stored form differ, so the
// same rules are checked separately here.
TEST_F(AppSettingsTest, TheShortcutIsWrittenAsAKeySequenceAndAnnouncedWhenAnyPartChanges) {
    RecordingStore store;
    AppSettings settings(store);
    QSignalSpy changed(&settings, &AppSettings::dictationShortcutChanged);

    settings.setDictationShortcut(DictationShortcut::defaultShortcut());
    EXPECT_EQ(changed.count(), 0);
    using Write = std::pair<QString, PreferenceValue>;
    EXPECT_EQ(store.writes,
              (std::vector<Write>{{"dictationShortcut", QStringLiteral("Ctrl+Alt+Space")}}));

    // Key code and mask stay the same and just the label differs, which still has to count as a
    // change.
    DictationShortcut relabelled = DictationShortcut::defaultShortcut();
    relabelled.label = QStringLiteral("Control+Alt+Space");
    settings.setDictationShortcut(relabelled);
    EXPECT_EQ(changed.count(), 1);

    settings.setDictationShortcut(controlCommandA);
    settings.setDictationShortcut(controlCommandA);
    // One signal for the new label and one for the first controlCommandA; the repeat adds none.
    EXPECT_EQ(changed.count(), 2);
    // The default, the relabelled shortcut and controlCommandA twice make four writes.
    EXPECT_EQ(store.writes.size(), 4u);
    EXPECT_EQ(store.string("dictationShortcut"), QStringLiteral("Meta+Ctrl+A"));
    EXPECT_EQ(AppSettings(store).dictationShortcut(), controlCommandA);
}

// Saves a value other than the default for each preference, so a setting that was not saved or not
// loaded shows up as its default.
TEST_F(AppSettingsTest, ASecondSettingsObjectOnTheSameFileReadsWhatTheFirstWrote) {
    {
        JsonPreferencesStore store(path);
        AppSettings settings(store);
        for (const Preference& preference : preferences) {
            settings.setProperty(preference.name, preference.otherValue);
        }
        settings.setDictationShortcut(controlCommandA);
    }
    // Opened after the first store has left its scope, so the values can come from nowhere but the
    // file.
    JsonPreferencesStore reopened(path);
    const AppSettings settings(reopened);
    for (const Preference& preference : preferences) {
        EXPECT_EQ(settings.property(preference.name), preference.otherValue) << preference.name;
    }
    EXPECT_EQ(settings.dictationShortcut(), controlCommandA);
}

// Two rounds with opposite values show that the flags follow the settings and that two settings
// are not swapped.
TEST_F(AppSettingsTest, FinalizerOptionsMirrorTheCleanUpSettings) {
    InMemoryPreferencesStore store;
    AppSettings settings(store);
    // The options hold UTF-16 strings. The emoji with its skin tone takes four code units, so a
    // conversion that loses surrogate pairs would fail here.
    settings.setCustomVocabulary({"Kubernetes", "Straße 👋🏽"});
    settings.setFillerWords({"like"});
    settings.setCorrectWithVocabulary(false);
    settings.setParagraphPerSentence(false);

    tolvan::TranscriptFinalizerOptions options = settings.finalizerOptions();
    EXPECT_EQ(options.vocabulary,
              (std::vector<std::u16string>{u"Kubernetes", u"Straße 👋🏽"}));
    EXPECT_EQ(options.fillerWords, std::vector<std::u16string>{u"like"});
    EXPECT_FALSE(options.correctVocabulary);
    // Not assigned yet, so this is the default of removeFillerWords.
    EXPECT_TRUE(options.removeFillers);
    EXPECT_FALSE(options.paragraphPerSentence);
    EXPECT_TRUE(options.appendTrailingSpace);

    settings.setRemoveFillerWords(false);
    settings.setAppendTrailingSpace(false);
    settings.setCorrectWithVocabulary(true);
    // options is a value taken earlier; the setters above do not reach it, so it has to be fetched
    // again.
    options = settings.finalizerOptions();
    EXPECT_FALSE(options.removeFillers);
    EXPECT_FALSE(options.appendTrailingSpace);
    EXPECT_TRUE(options.correctVocabulary);
}

} // namespace
