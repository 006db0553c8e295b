// The built app in the person's language: every screen, the two primers included, read over
// the accessibility bus as a screen reader reads it, under an English and a Swedish locale. A
// few labels per screen stand for the rest; that every text has its translation is the .ts
// check's.
#include "DesktopSession.h"
#include "ScreenReader.h"

#include <QHash>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using tolvan::testing::Accessible;
namespace role = tolvan::testing::role;
using tolvan::testing::DesktopSession;
using tolvan::testing::eventually;
using tolvan::testing::ScreenReader;
using State = ScreenReader::State;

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
         {QStringLiteral("Enable microphone"), QStringLiteral("Aktivera mikrofonen")},
         {QStringLiteral("Tap to finish"), QStringLiteral("Tryck för att avsluta")},
         {QStringLiteral("No speech was detected."), QStringLiteral("Inget tal upptäcktes.")},
         {QStringLiteral("Record"), QStringLiteral("Spela in")},
         {QStringLiteral("History"), QStringLiteral("Historik")},
         {QStringLiteral("Settings"), QStringLiteral("Inställningar")},
         {QStringLiteral("Hold or tap to record"),
          QStringLiteral("Håll ned eller tryck för att spela in")},
         {QStringLiteral("Latest transcript, editable. "),
          QStringLiteral("Senaste transkriptionen, redigerbar. ")},
         {QStringLiteral("Search transcripts"), QStringLiteral("Sök bland transkriptioner")},
         {QStringLiteral("Transcripts"), QStringLiteral("Transkriptioner")},
         {QStringLiteral("Favorite"), QStringLiteral("Lägg till i favoriter")},
         {QStringLiteral("Transcript"), QStringLiteral("Transkription")},
         {QStringLiteral("Edit"), QStringLiteral("Redigera")},
         {QStringLiteral("Back"), QStringLiteral("Tillbaka")},
         {QStringLiteral("Start at login"), QStringLiteral("Starta vid inloggning")},
         {QStringLiteral("Keep my clipboard"), QStringLiteral("Behåll mitt urklipp")},
         {QStringLiteral("Status: Listening"), QStringLiteral("Status: Lyssnar")},
         {QStringLiteral("Show How"), QStringLiteral("Visa hur")},
         {QStringLiteral("Not now — just use the clipboard"),
          QStringLiteral("Inte nu – använd bara urklipp")},
     }},
};

// Tolvan on a desktop in that language, with its accessibility on, as it is when a screen reader
// runs.
class LanguageTest : public ::testing::TestWithParam<Language> {
protected:
    // The session's preferences are written before Tolvan first starts.
    void startTolvan(DesktopSession::Options options, const QJsonObject& preferences = {}) {
        options.locale = GetParam().locale;
        desktop_ = std::make_unique<DesktopSession>(options);
        ASSERT_TRUE(desktop().isReady()) << desktop().error().toStdString();
        reader_ = std::make_unique<ScreenReader>();
        ASSERT_TRUE(reader().isReady()) << "no accessibility bus";
        ASSERT_TRUE(preferences.isEmpty() || desktop().writePreferences(preferences));
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        qputenv("TOLVAN_ENGINE", "pocketsphinx");
        const bool started = desktop().startTolvan();
        qunsetenv("TOLVAN_ENGINE");
        qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        ASSERT_TRUE(started) << log();
    }

    DesktopSession& desktop() { return *desktop_; }
    const DesktopSession& desktop() const { return *desktop_; }
    const ScreenReader& reader() const { return *reader_; }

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

    std::string log() const { return "tolvan said:\n" + desktop().tolvanLog().toStdString(); }

    // Something of that role (any, when empty) whose name is that, or starts with it.
    std::optional<Accessible> shown(const QString& role, const QString& name,
                                    bool wholeName = true) const {
        return reader().find([&](const Accessible& object) {
            const QString shownName = reader().name(object);
            return (wholeName ? shownName == name : shownName.startsWith(name)) &&
                   reader().hasState(object, State::Showing) &&
                   (role.isEmpty() || reader().role(object) == role);
        });
    }

    // Waits until the window shows it, named in the test's language.
    std::optional<Accessible> await(const QString& role, const QString& english,
                                    bool wholeName = true) const {
        const QString name = said(english);
        std::optional<Accessible> found;
        eventually([&] {
            found = shown(role, name, wholeName);
            return found.has_value();
        });
        return found;
    }

    bool click(const std::optional<Accessible>& object) {
        const std::optional<QRect> box = object ? reader().extents(*object) : std::nullopt;
        return box && !box->isEmpty() && desktop().useMouse(box->center(), QStringLiteral("click"));
    }

    bool clickOn(const QString& role, const QString& english) {
        return click(await(role, english));
    }

    // The first card the list of transcripts shows.
    std::optional<Accessible> firstCard() const {
        std::optional<Accessible> card;
        eventually([&] {
            const std::optional<Accessible> list =
                shown(role::list, said(QStringLiteral("Transcripts")));
            const std::vector<Accessible> items =
                list ? reader().children(*list).value_or(std::vector<Accessible>{})
                     : std::vector<Accessible>{};
            for (const Accessible& item : items) {
                if (!reader().name(item).isEmpty() && reader().hasState(item, State::Showing)) {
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
        const QString speech = desktop().recordSentence(QStringLiteral("take"), kSentence);
        const auto deliveries = [&] {
            return desktop().property(QStringLiteral("DeliveryCount")).toLongLong();
        };
        const qint64 before = deliveries();
        return !speech.isEmpty() && desktop().toggleDictationOverBus() && eventually([&] {
            return desktop().property(QStringLiteral("IsDictating")).toBool();
        }) && desktop().speak(speech) &&
               desktop().toggleDictationOverBus() &&
               eventually([&] { return deliveries() == before + 1; });
    }

    // Each made by the test, the reader once the desktop's session bus is up.
    std::unique_ptr<DesktopSession> desktop_;
    std::unique_ptr<ScreenReader> reader_;
};

TEST_P(LanguageTest, EveryScreenSpeaksTheLanguage) {
    ASSERT_NO_FATAL_FAILURE(startTolvan({}));

    // The microphone primer, whose button starts a take that the Record button ends. The
    // microphone hears a second of silence, which the take words in the window.
    ASSERT_TRUE(clickOn(role::button, QStringLiteral("Enable microphone"))) << log();
    ASSERT_TRUE(await({}, QStringLiteral("Tap to finish"))) << log();
    QTest::qWait(1000);
    ASSERT_TRUE(clickOn(role::button, QStringLiteral("Record")));
    EXPECT_TRUE(await({}, QStringLiteral("No speech was detected."))) << log();

    // Record.
    EXPECT_TRUE(await({}, QStringLiteral("Hold or tap to record"))) << log();
    EXPECT_TRUE(await(role::tab, QStringLiteral("Record")));
    ASSERT_TRUE(take()) << log();
    EXPECT_TRUE(await(role::textField, QStringLiteral("Latest transcript, editable. "), false));

    // History, and a transcript's own screen.
    ASSERT_TRUE(clickOn(role::tab, QStringLiteral("History")));
    EXPECT_TRUE(await(role::heading, QStringLiteral("History")));
    EXPECT_TRUE(await(role::textField, QStringLiteral("Search transcripts")));
    const std::optional<Accessible> card = firstCard();
    ASSERT_TRUE(card);
    EXPECT_TRUE(reader().find(*card, [&](const Accessible& object) {
        return reader().name(object) == said(QStringLiteral("Favorite"));
    }));
    ASSERT_TRUE(click(card));
    EXPECT_TRUE(await(role::heading, QStringLiteral("Transcript")));
    EXPECT_TRUE(await(role::button, QStringLiteral("Edit")));
    ASSERT_TRUE(clickOn(role::button, QStringLiteral("Back")));

    // Settings.
    ASSERT_TRUE(clickOn(role::tab, QStringLiteral("Settings")));
    EXPECT_TRUE(await(role::heading, QStringLiteral("Settings")));
    EXPECT_TRUE(await({}, QStringLiteral("Status: Listening")));
    // Switches near the top of the form: the accessibility tree leaves out rows scrolled away.
    EXPECT_TRUE(await(role::toggle, QStringLiteral("Start at login")));
    EXPECT_TRUE(await(role::toggle, QStringLiteral("Keep my clipboard")));
}

// Without XTEST Tolvan can't paste, so past the microphone primer it starts on the keyboard-control
// primer.
TEST_P(LanguageTest, TheKeyboardControlPrimerSpeaksTheLanguage) {
    ASSERT_NO_FATAL_FAILURE(
        startTolvan({.displayArguments = {QStringLiteral("-extension"), QStringLiteral("XTEST")}},
                    {{QStringLiteral("hasSeenPermissionPrimer"), true}}));
    EXPECT_TRUE(await(role::button, QStringLiteral("Show How"))) << log();
    EXPECT_TRUE(await(role::button, QStringLiteral("Not now — just use the clipboard")));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
