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

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tolvan {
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

const QStringList defaultFillers = {"um", "uh", "umm", "uhh", "erm", "er", "ah", "hmm", "mm"};

// Every preference but the shortcut: its property name is its key in the store.
struct Preference {
    const char* name;
    QVariant defaultValue;
    QVariant otherValue;
};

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
};

const DictationShortcut controlCommandA{0, 4096 | 256, QStringLiteral("⌃⌘A")};

PreferenceValue storedForm(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    return value.toStringList();
}

QMetaProperty metaProperty(const QObject& object, const char* name) {
    const QMetaObject* meta = object.metaObject();
    return meta->property(meta->indexOfProperty(name));
}

// Remembers every write, in order, so that writes of unchanged values can be seen.
class RecordingStore : public InMemoryPreferencesStore {
public:
    void setObject(const QString& key, const PreferenceValue& value) override {
        writes.emplace_back(key, value);
        InMemoryPreferencesStore::setObject(key, value);
    }
    std::vector<std::pair<QString, PreferenceValue>> writes;
};

class AppSettingsTest : public testing::Test {
protected:
    void writePreferencesFile(const QByteArray& json) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }

    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("preferences.json"));
};

TEST_F(AppSettingsTest, AFreshStoreGivesTheDefaults) {
    InMemoryPreferencesStore store;
    const AppSettings settings(store);
    for (const Preference& preference : preferences) {
        EXPECT_EQ(settings.property(preference.name), preference.defaultValue) << preference.name;
    }
    EXPECT_EQ(settings.dictationShortcut(),
              (DictationShortcut{49, 2048, QStringLiteral("⌥Space")}));
}

TEST_F(AppSettingsTest, OnlyAStoredValueOfTheRightTypeReplacesTheDefault) {
    struct Case {
        const char* json;
        const char* property;
        QVariant expected;
    };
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

TEST_F(AppSettingsTest, TheShortcutIsTakenOnlyWhenAllThreeValuesAreUsable) {
    const DictationShortcut fallback = DictationShortcut::defaultShortcut();
    struct Case {
        const char* json;
        DictationShortcut expected;
    };
    const Case cases[] = {
        {R"({"hotKeyKeyCode": 0, "hotKeyModifiers": 4352, "hotKeyLabel": "⌃⌘A"})", controlCommandA},
        {R"({"hotKeyKeyCode": 4294967295, "hotKeyModifiers": 0, "hotKeyLabel": ""})",
         {4294967295u, 0, QString()}},
        {R"({"hotKeyKeyCode": 49.0, "hotKeyModifiers": 512, "hotKeyLabel": "⇧Space"})",
         {49, 512, QStringLiteral("⇧Space")}},
        {R"({"hotKeyKeyCode": 0, "hotKeyModifiers": 4352})", fallback},
        {R"({"hotKeyModifiers": 4352, "hotKeyLabel": "⌃⌘A"})", fallback},
        {R"({"hotKeyKeyCode": 0, "hotKeyLabel": "⌃⌘A"})", fallback},
        {R"({"hotKeyKeyCode": 0, "hotKeyModifiers": 4352, "hotKeyLabel": 7})", fallback},
        {R"({"hotKeyKeyCode": "0", "hotKeyModifiers": 4352, "hotKeyLabel": "⌃⌘A"})", fallback},
        {R"({"hotKeyKeyCode": 0.5, "hotKeyModifiers": 4352, "hotKeyLabel": "⌃⌘A"})", fallback},
        {R"({"hotKeyKeyCode": -1, "hotKeyModifiers": 4352, "hotKeyLabel": "⌃⌘A"})", fallback},
        {R"({"hotKeyKeyCode": 4294967296, "hotKeyModifiers": 4352, "hotKeyLabel": "⌃⌘A"})",
         fallback},
        {R"({"hotKeyKeyCode": 0, "hotKeyModifiers": -2048, "hotKeyLabel": "⌃⌘A"})", fallback},
        {R"({"hotKeyKeyCode": 0, "hotKeyModifiers": 4294967296, "hotKeyLabel": "⌃⌘A"})", fallback},
    };
    for (const Case& c : cases) {
        writePreferencesFile(c.json);
        JsonPreferencesStore store(path);
        EXPECT_EQ(AppSettings(store).dictationShortcut(), c.expected) << c.json;
    }
}

TEST_F(AppSettingsTest, EveryAssignmentIsWrittenButOnlyAChangeIsAnnounced) {
    for (const Preference& preference : preferences) {
        SCOPED_TRACE(preference.name);
        RecordingStore store;
        AppSettings settings(store);
        QSignalSpy changed(&settings, metaProperty(settings, preference.name).notifySignal());
        const std::pair<QString, PreferenceValue> otherWrite{preference.name,
                                                             storedForm(preference.otherValue)};

        settings.setProperty(preference.name, preference.defaultValue);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(store.writes, (std::vector{std::pair<QString, PreferenceValue>{
                                    preference.name, storedForm(preference.defaultValue)}}));

        settings.setProperty(preference.name, preference.otherValue);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(store.writes.back(), otherWrite);

        settings.setProperty(preference.name, preference.otherValue);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(store.writes.size(), 3u);
        EXPECT_EQ(store.writes.back(), otherWrite);

        EXPECT_EQ(AppSettings(store).property(preference.name), preference.otherValue);
    }
}

TEST_F(AppSettingsTest, TheShortcutIsWrittenAsThreeValuesAndAnnouncedWhenAnyPartChanges) {
    RecordingStore store;
    AppSettings settings(store);
    QSignalSpy changed(&settings, &AppSettings::dictationShortcutChanged);

    settings.setDictationShortcut(DictationShortcut::defaultShortcut());
    EXPECT_EQ(changed.count(), 0);
    using Write = std::pair<QString, PreferenceValue>;
    EXPECT_EQ(store.writes, (std::vector<Write>{{"hotKeyKeyCode", qint64(49)},
                                                {"hotKeyModifiers", qint64(2048)},
                                                {"hotKeyLabel", QStringLiteral("⌥Space")}}));

    DictationShortcut relabelled = DictationShortcut::defaultShortcut();
    relabelled.label = QStringLiteral("Alt+Space");
    settings.setDictationShortcut(relabelled);
    EXPECT_EQ(changed.count(), 1);

    const DictationShortcut high{4294967295u, 4294967295u, QStringLiteral("?")};
    settings.setDictationShortcut(high);
    settings.setDictationShortcut(high);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(store.writes.size(), 12u);
    EXPECT_EQ(store.integer("hotKeyKeyCode"), 4294967295);
    EXPECT_EQ(AppSettings(store).dictationShortcut(), high);
}

TEST_F(AppSettingsTest, ASecondSettingsObjectOnTheSameFileReadsWhatTheFirstWrote) {
    {
        JsonPreferencesStore store(path);
        AppSettings settings(store);
        for (const Preference& preference : preferences) {
            settings.setProperty(preference.name, preference.otherValue);
        }
        settings.setDictationShortcut(controlCommandA);
    }
    JsonPreferencesStore reopened(path);
    const AppSettings settings(reopened);
    for (const Preference& preference : preferences) {
        EXPECT_EQ(settings.property(preference.name), preference.otherValue) << preference.name;
    }
    EXPECT_EQ(settings.dictationShortcut(), controlCommandA);
}

TEST_F(AppSettingsTest, FinalizerOptionsMirrorTheCleanUpSettings) {
    InMemoryPreferencesStore store;
    AppSettings settings(store);
    settings.setCustomVocabulary({"Kubernetes", "Straße 👋🏽"});
    settings.setFillerWords({"like"});
    settings.setCorrectWithVocabulary(false);
    settings.setParagraphPerSentence(false);

    tolvan::TranscriptFinalizerOptions options = settings.finalizerOptions();
    EXPECT_EQ(options.vocabulary,
              (std::vector<std::u16string>{u"Kubernetes", u"Straße 👋🏽"}));
    EXPECT_EQ(options.fillerWords, std::vector<std::u16string>{u"like"});
    EXPECT_FALSE(options.correctVocabulary);
    EXPECT_TRUE(options.removeFillers);
    EXPECT_FALSE(options.paragraphPerSentence);
    EXPECT_TRUE(options.appendTrailingSpace);

    settings.setRemoveFillerWords(false);
    settings.setAppendTrailingSpace(false);
    settings.setCorrectWithVocabulary(true);
    options = settings.finalizerOptions();
    EXPECT_FALSE(options.removeFillers);
    EXPECT_FALSE(options.appendTrailingSpace);
    EXPECT_TRUE(options.correctVocabulary);
}

} // namespace
