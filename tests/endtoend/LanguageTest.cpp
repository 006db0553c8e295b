// The built app in the person's language: every screen, the two primers included, read over
// the accessibility bus as a screen reader reads it, under an English and a Swedish locale. A
// few labels per screen stand for the rest; that every text has its translation is the .ts
// check's.
#include "DesktopSession.h"
#include "ScreenReader.h"

#include <QHash>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using tolvan::testing::Accessible;
using tolvan::testing::DesktopSession;
using tolvan::testing::eventually;
using tolvan::testing::ScreenReader;
using State = ScreenReader::State;

const QString kButton = QStringLiteral("push button");
const QString kTab = QStringLiteral("page tab");
const QString kList = QStringLiteral("list");
const QString kSwitch = QStringLiteral("check box");
const QString kTextField = QStringLiteral("text");

const QString kSentence = QStringLiteral("Please send the quarterly report to the finance team.");

struct Language {
    const char* name;
    // LANG, as the desktop sets it.
    QString locale;
    // What the labels the test looks at read in this language; English reads as written.
    QHash<QString, QString> words;
};

const Language kLanguages[] = {
    // A locale Tolvan has no translation for: the texts stay English, with nothing said.
    {"English", QStringLiteral("en_US.UTF-8"), {}},
    {"Swedish",
     QStringLiteral("sv_SE.UTF-8"),
     {
         {QStringLiteral("Your voice, your device"), QStringLiteral("Din röst, din enhet")},
         {QStringLiteral("Enable microphone"), QStringLiteral("Aktivera mikrofonen")},
         {QStringLiteral("Tap to finish"), QStringLiteral("Tryck för att avsluta")},
         {QStringLiteral("Record"), QStringLiteral("Spela in")},
         {QStringLiteral("History"), QStringLiteral("Historik")},
         {QStringLiteral("Settings"), QStringLiteral("Inställningar")},
         {QStringLiteral("Hold or tap to record"),
          QStringLiteral("Håll ned eller tryck för att spela in")},
         {QStringLiteral("Latest"), QStringLiteral("Senaste")},
         {QStringLiteral("Search transcripts"), QStringLiteral("Sök bland transkriptioner")},
         {QStringLiteral("Transcripts"), QStringLiteral("Transkriptioner")},
         {QStringLiteral("Favorite"), QStringLiteral("Lägg till i favoriter")},
         {QStringLiteral("Transcript"), QStringLiteral("Transkription")},
         {QStringLiteral("Edit"), QStringLiteral("Redigera")},
         {QStringLiteral("Back"), QStringLiteral("Tillbaka")},
         {QStringLiteral("Trim silence"), QStringLiteral("Klipp bort tystnad")},
         {QStringLiteral("Remove filler words"), QStringLiteral("Ta bort utfyllnadsord")},
         {QStringLiteral("Set up pasting…"), QStringLiteral("Ställ in inklistring…")},
         {QStringLiteral("Let Tolvan paste for you"),
          QStringLiteral("Låt Tolvan klistra in åt dig")},
         {QStringLiteral("Show How"), QStringLiteral("Visa hur")},
         {QStringLiteral("Not now — just use the clipboard"),
          QStringLiteral("Inte nu – använd bara urklipp")},
     }},
};

// Tolvan on a desktop in that language, with its accessibility on, as it is when a screen reader
// runs. Without XTEST it can't paste, so Settings offers the keyboard-control primer.
class LanguageTest : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
        ASSERT_TRUE(reader.isReady()) << "no accessibility bus";
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        qputenv("TOLVAN_ENGINE", "pocketsphinx");
        const bool started = desktop.startTolvan();
        qunsetenv("TOLVAN_ENGINE");
        qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        ASSERT_TRUE(started) << log();
    }

    // The label in the test's language.
    QString said(const QString& english) const {
        const Language& language = GetParam();
        if (language.words.isEmpty()) {
            return english;
        }
        const auto word = language.words.constFind(english);
        if (word == language.words.constEnd()) {
            ADD_FAILURE() << "no " << language.name << " for " << english.toStdString();
            return english;
        }
        return *word;
    }

    std::string log() const { return "tolvan said:\n" + desktop.tolvanLog().toStdString(); }

    std::optional<Accessible> shown(const QString& role, const QString& name) const {
        return reader.find([&](const Accessible& object) {
            return reader.name(object) == name && reader.hasState(object, State::Showing) &&
                   (role.isEmpty() || reader.role(object) == role);
        });
    }

    // Waits until the window shows something of that role (any, when empty) and name.
    std::optional<Accessible> await(const QString& role, const QString& english) const {
        const QString name = said(english);
        std::optional<Accessible> found;
        eventually([&] {
            found = shown(role, name);
            return found.has_value();
        });
        return found;
    }

    bool click(const std::optional<Accessible>& object) {
        const std::optional<QRect> box = object ? reader.extents(*object) : std::nullopt;
        return box && !box->isEmpty() && desktop.useMouse(box->center(), QStringLiteral("click"));
    }

    bool clickOn(const QString& role, const QString& english) {
        return click(await(role, english));
    }

    // The first card the list of transcripts shows.
    std::optional<Accessible> firstCard() const {
        std::optional<Accessible> card;
        eventually([&] {
            const std::optional<Accessible> list =
                shown(kList, said(QStringLiteral("Transcripts")));
            const std::vector<Accessible> items =
                list ? reader.children(*list).value_or(std::vector<Accessible>{})
                     : std::vector<Accessible>{};
            for (const Accessible& item : items) {
                if (!reader.name(item).isEmpty() && reader.hasState(item, State::Showing)) {
                    card = item;
                    return true;
                }
            }
            return false;
        });
        return card;
    }

    // A take over the bus with the sentence spoken into the microphone; true once it is kept.
    bool take() {
        const QString speech = desktop.recordSentence(QStringLiteral("take"), kSentence);
        const auto deliveries = [&] {
            return desktop.property(QStringLiteral("DeliveryCount")).toLongLong();
        };
        const qint64 before = deliveries();
        return !speech.isEmpty() && desktop.toggleDictationOverBus() && eventually([&] {
            return desktop.property(QStringLiteral("IsDictating")).toBool();
        }) && desktop.speak(speech) &&
               desktop.toggleDictationOverBus() &&
               eventually([&] { return deliveries() == before + 1; });
    }

    DesktopSession desktop{
        {.displayArguments = {QStringLiteral("-extension"), QStringLiteral("XTEST")},
         .locale = GetParam().locale}};
    ScreenReader reader;
};

TEST_P(LanguageTest, EveryScreenSpeaksTheLanguage) {
    // The microphone primer, whose button starts a take that the Record button ends.
    EXPECT_TRUE(await({}, QStringLiteral("Your voice, your device"))) << log();
    ASSERT_TRUE(clickOn(kButton, QStringLiteral("Enable microphone"))) << log();
    ASSERT_TRUE(await({}, QStringLiteral("Tap to finish"))) << log();
    ASSERT_TRUE(clickOn(kButton, QStringLiteral("Record")));

    // Record.
    EXPECT_TRUE(await({}, QStringLiteral("Hold or tap to record"))) << log();
    EXPECT_TRUE(await(kTab, QStringLiteral("Record")));
    ASSERT_TRUE(take()) << log();
    EXPECT_TRUE(await({}, QStringLiteral("Latest")));

    // History, and a transcript's own screen.
    ASSERT_TRUE(clickOn(kTab, QStringLiteral("History")));
    EXPECT_TRUE(await({}, QStringLiteral("History")));
    EXPECT_TRUE(await(kTextField, QStringLiteral("Search transcripts")));
    const std::optional<Accessible> card = firstCard();
    ASSERT_TRUE(card);
    EXPECT_TRUE(reader.find(*card, [&](const Accessible& object) {
        return reader.name(object) == said(QStringLiteral("Favorite"));
    }));
    ASSERT_TRUE(click(card));
    EXPECT_TRUE(await({}, QStringLiteral("Transcript")));
    EXPECT_TRUE(await(kButton, QStringLiteral("Edit")));
    ASSERT_TRUE(clickOn(kButton, QStringLiteral("Back")));

    // Settings.
    ASSERT_TRUE(clickOn(kTab, QStringLiteral("Settings")));
    EXPECT_TRUE(await({}, QStringLiteral("Settings")));
    EXPECT_TRUE(await(kSwitch, QStringLiteral("Trim silence")));
    EXPECT_TRUE(await(kSwitch, QStringLiteral("Remove filler words")));

    // The keyboard-control primer.
    ASSERT_TRUE(clickOn(kButton, QStringLiteral("Set up pasting…")));
    EXPECT_TRUE(await({}, QStringLiteral("Let Tolvan paste for you")));
    EXPECT_TRUE(await(kButton, QStringLiteral("Show How")));
    EXPECT_TRUE(await(kButton, QStringLiteral("Not now — just use the clipboard")));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
