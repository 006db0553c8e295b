// The History and Settings tabs of the built app, used as a person uses them: the mouse on the
// tabs, cards, menus and switches, the keyboard in the search field, the editor and the shortcut
// recorder, and Tolvan's files and bus object to see what came of it. The test finds its way
// round the window over the desktop's accessibility bus, as a screen reader does.
#include "DesktopSession.h"
#include "ScreenReader.h"

#include <QFile>
#include <QJsonValue>
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using tolvan::testing::Accessible;
namespace role = tolvan::testing::role;
using tolvan::testing::DesktopSession;
using tolvan::testing::eventually;
using tolvan::testing::ScreenReader;
using State = ScreenReader::State;

const QString kIsDictating = QStringLiteral("IsDictating");
const QString kDeliveryCount = QStringLiteral("DeliveryCount");
const QString kIsHotKeyRegistered = QStringLiteral("IsHotKeyRegistered");
// X reports a turn of the mouse wheel as a click of one of these buttons.
constexpr int kWheelUp = 4;
constexpr int kWheelDown = 5;

// Sentences PocketSphinx hears well with this voice, each with words of its own.
const QString kSentences[] = {
    QStringLiteral("Please send the quarterly report to the finance team."),
    QStringLiteral("Remind me to buy milk and bread tomorrow morning."),
    QStringLiteral("The meeting with the design group starts at nine."),
};
// Heard in the second sentence only.
const QString kSearchWord = QStringLiteral("milk");
const QString kEditedText = QStringLiteral("Call the bakery about the birthday cake.");
const QString kEditorPrefix = QStringLiteral("Transcript, editable. ");

// Switches that are on until turned off, and their keys in the preferences file.
struct Toggle {
    QString name;
    QString key;
};

const Toggle kToggles[] = {
    {QStringLiteral("Dictate with Ctrl+Alt+Space anywhere"), QStringLiteral("globalHotKeyEnabled")},
    {QStringLiteral("Trim silence"), QStringLiteral("trimSilence")},
    {QStringLiteral("Remove filler words"), QStringLiteral("removeFillerWords")},
};

// Tolvan started with its accessibility on, as it is when a screen reader runs, and past the
// first start's microphone primer.
class HistorySettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
        ASSERT_TRUE(reader.isReady()) << "no accessibility bus";
        ASSERT_NO_FATAL_FAILURE(startTolvan());
        ASSERT_NO_FATAL_FAILURE(passMicrophonePrimer());
    }

    void startTolvan() {
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        // The words heard are bounded for PocketSphinx; each engine's accuracy is tested on its
        // own.
        qputenv("TOLVAN_ENGINE", "pocketsphinx");
        const bool started = desktop.startTolvan();
        qunsetenv("TOLVAN_ENGINE");
        qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        ASSERT_TRUE(started) << log();
    }

    // The primer covers the whole window until its button is pressed, which starts a take in
    // tap mode; the Record button ends it with nothing said.
    void passMicrophonePrimer() {
        ASSERT_TRUE(clickOn(role::button, QStringLiteral("Enable microphone"))) << log();
        ASSERT_TRUE(eventually([&] { return isShown(QStringLiteral("Tap to finish")); })) << log();
        ASSERT_TRUE(clickOn(role::button, QStringLiteral("Record")));
        ASSERT_TRUE(eventually([&] {
            return !isShown(QStringLiteral("Tap to finish")) &&
                   !isShown(QStringLiteral("Transcribing on device…"));
        })) << log();
    }

    void quitTolvan() {
        const DesktopSession::ProgramRun quit = desktop.runTolvan({QStringLiteral("quit")});
        ASSERT_EQ(quit.exitCode, 0) << quit.errors.toStdString();
        ASSERT_TRUE(eventually([&] { return !desktop.isTolvanRunning(); })) << log();
        ASSERT_EQ(desktop.tolvanExitCode(), 0) << log();
    }

    void restartTolvan() {
        ASSERT_NO_FATAL_FAILURE(quitTolvan());
        ASSERT_NO_FATAL_FAILURE(startTolvan());
    }

    std::string log() const { return "tolvan said:\n" + desktop.tolvanLog().toStdString(); }

    bool isShownAs(const Accessible& object, const QString& role) const {
        return reader.role(object) == role && reader.hasState(object, State::Showing);
    }

    bool isShown(const QString& name) const {
        return reader
            .find([&](const Accessible& object) {
                return reader.name(object) == name && reader.hasState(object, State::Showing);
            })
            .has_value();
    }

    std::optional<Accessible> shown(const QString& role, const QString& name) const {
        return reader.find([&](const Accessible& object) {
            return reader.name(object) == name && isShownAs(object, role);
        });
    }

    // Waits until the window shows a control of that role and name.
    std::optional<Accessible> await(const QString& role, const QString& name) const {
        std::optional<Accessible> found;
        eventually([&] {
            found = shown(role, name);
            return found.has_value();
        });
        return found;
    }

    // Waits for the control, turning the mouse wheel over the form until it rests between the
    // title and the tabs. A turn of the wheel flicks the form, so the next waits for it to stop.
    std::optional<Accessible> awaitInView(const QString& role, const QString& name) {
        const std::optional<Accessible> title = await(role::heading, QStringLiteral("Settings"));
        const std::optional<Accessible> tabs = await(role::tab, QStringLiteral("Settings"));
        if (!title || !tabs) {
            return std::nullopt;
        }
        const QRect titleBox = reader.extents(*title).value_or(QRect());
        const int top = titleBox.bottom();
        const int bottom = reader.extents(*tabs).value_or(QRect()).top();
        // A row far down the form is shown only once the form has been turned to it.
        std::optional<Accessible> control;
        eventually([&] {
            control = shown(role, name);
            if (!control) {
                desktop.useMouse(QPoint(titleBox.center().x(), (top + bottom) / 2),
                                 QStringLiteral("click"), kWheelDown);
            }
            return control.has_value();
        });
        if (!control) {
            return std::nullopt;
        }
        std::optional<QRect> last;
        const bool inView = eventually([&] {
            const std::optional<QRect> box = reader.extents(*control);
            const bool resting = box && box == last;
            last = box;
            if (!resting) {
                return false;
            }
            if (box->top() > top && box->bottom() < bottom) {
                return true;
            }
            desktop.useMouse(QPoint(box->center().x(), (top + bottom) / 2), QStringLiteral("click"),
                             box->top() <= top ? kWheelUp : kWheelDown);
            return false;
        });
        return inView ? control : std::nullopt;
    }

    bool click(const std::optional<Accessible>& object, int button = 1) {
        const std::optional<QRect> box = object ? reader.extents(*object) : std::nullopt;
        return box && !box->isEmpty() &&
               desktop.useMouse(box->center(), QStringLiteral("click"), button);
    }

    bool clickOn(const QString& role, const QString& name) { return click(await(role, name)); }

    // The cards the list of transcripts shows: its children with a name, which its scroll bar
    // has not. Not found by role: Qt 6.4 gives a card, a Pane, the role of a panel whatever the
    // card asks for.
    std::vector<Accessible> cards() const {
        const std::optional<Accessible> list = shown(role::list, QStringLiteral("Transcripts"));
        std::vector<Accessible> found =
            list ? reader.children(*list).value_or(std::vector<Accessible>{})
                 : std::vector<Accessible>{};
        std::erase_if(found, [&](const Accessible& item) {
            return reader.name(item).isEmpty() || !reader.hasState(item, State::Showing);
        });
        return found;
    }

    // A card reads its date, time, text and length, one after the other.
    bool showsText(const Accessible& card, const QString& text) const {
        return reader.name(card).contains(QStringLiteral(", ") + text + QStringLiteral(", "));
    }

    std::optional<Accessible> cardOf(const QString& text) const {
        for (const Accessible& card : cards()) {
            if (showsText(card, text)) {
                return card;
            }
        }
        return std::nullopt;
    }

    bool listShowsExactly(const QStringList& texts) const {
        const std::vector<Accessible> shownCards = cards();
        return shownCards.size() == static_cast<std::size_t>(texts.size()) &&
               std::all_of(texts.begin(), texts.end(), [&](const QString& text) {
                   return std::any_of(
                       shownCards.begin(), shownCards.end(),
                       [&](const Accessible& card) { return showsText(card, text); });
               });
    }

    // For failure messages.
    std::string listed() const {
        QStringList names;
        for (const Accessible& card : cards()) {
            names.append(reader.name(card));
        }
        return names.join(u'\n').toStdString();
    }

    std::optional<Accessible> buttonOn(const Accessible& card, const QString& name) const {
        return reader.find(card, [&](const Accessible& object) {
            return reader.name(object) == name && isShownAs(object, role::button);
        });
    }

    std::optional<DesktopSession::HistoryEntry> stored(const QString& text) const {
        for (const DesktopSession::HistoryEntry& entry : desktop.history()) {
            if (entry.text == text) {
                return entry;
            }
        }
        return std::nullopt;
    }

    QJsonValue preference(const QString& key) const { return desktop.preferences().value(key); }

    // A combo box reads the choice it shows from the label inside it.
    bool readsChoice(const Accessible& box, const QString& choice) const {
        return reader
            .find(box,
                  [&](const Accessible& object) {
                      return reader.role(object) == role::label && reader.name(object) == choice;
                  })
            .has_value();
    }

    bool isDictating() const { return desktop.property(kIsDictating).toBool(); }

    qint64 deliveries() const { return desktop.property(kDeliveryCount).toLongLong(); }

    // A take over the bus with the sentence spoken into the microphone; the text it stored.
    QString take(const QString& name, const QString& sentence) {
        const QString speech = desktop.recordSentence(name, sentence);
        const qint64 before = deliveries();
        if (speech.isEmpty() || !desktop.toggleDictationOverBus() ||
            !eventually([&] { return isDictating(); }) || !desktop.speak(speech) ||
            !desktop.toggleDictationOverBus() ||
            !eventually([&] { return deliveries() == before + 1; })) {
            return QString();
        }
        return desktop.history().back().text;
    }

    DesktopSession desktop;
    ScreenReader reader;
};

TEST_F(HistorySettingsTest, TranscriptsAreFoundFavouredDeletedAndEditedInTheHistory) {
    QStringList texts;
    for (const QString& sentence : kSentences) {
        const QString text = take(QStringLiteral("take%1").arg(texts.size()), sentence);
        ASSERT_FALSE(text.isEmpty()) << log();
        texts.append(text);
    }
    const QString first = texts[0];
    const QString second = texts[1];
    const QString newest = texts[2];
    ASSERT_EQ(texts.filter(kSearchWord, Qt::CaseInsensitive), QStringList{second});

    ASSERT_TRUE(clickOn(role::tab, QStringLiteral("History")));
    ASSERT_TRUE(eventually([&] { return listShowsExactly(texts); })) << listed();

    // The list narrows as the word is typed, and clearing the field brings every card back.
    ASSERT_TRUE(clickOn(role::textField, QStringLiteral("Search transcripts")));
    ASSERT_TRUE(desktop.typeText(kSearchWord));
    EXPECT_TRUE(eventually([&] { return listShowsExactly({second}); })) << listed();
    ASSERT_TRUE(desktop.pressKeys(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(desktop.pressKeys(QStringLiteral("BackSpace")));
    ASSERT_TRUE(eventually([&] { return listShowsExactly(texts); })) << listed();

    // A card's heart marks its transcript in the store.
    const std::optional<Accessible> firstCard = cardOf(first);
    ASSERT_TRUE(firstCard);
    ASSERT_TRUE(click(buttonOn(*firstCard, QStringLiteral("Favorite"))));
    EXPECT_TRUE(eventually([&] { return stored(first) && stored(first)->favorite; }));
    EXPECT_TRUE(
        eventually([&] { return buttonOn(*firstCard, QStringLiteral("Unfavorite")).has_value(); }));
    for (const DesktopSession::HistoryEntry& entry : desktop.history()) {
        EXPECT_EQ(entry.favorite, entry.text == first) << entry.text.toStdString();
    }

    // Deleted with the Delete key on the list's first card, the newest, and undone from the
    // banner: the card comes back.
    ASSERT_TRUE(clickOn(role::textField, QStringLiteral("Search transcripts")));
    ASSERT_TRUE(desktop.pressKeys(QStringLiteral("Tab")));
    ASSERT_TRUE(desktop.pressKeys(QStringLiteral("Delete")));
    ASSERT_TRUE(eventually([&] { return listShowsExactly({first, second}); })) << listed();
    ASSERT_TRUE(clickOn(role::button, QStringLiteral("Undo")));
    ASSERT_TRUE(eventually([&] { return listShowsExactly(texts); })) << listed();

    // Deleted from the card's menu: still in the store while it can be undone, gone once the
    // undo window has passed.
    ASSERT_TRUE(click(cardOf(second), 3));
    ASSERT_TRUE(clickOn(role::menuItem, QStringLiteral("Delete")));
    ASSERT_TRUE(eventually([&] { return listShowsExactly({first, newest}); })) << listed();
    EXPECT_TRUE(await(role::button, QStringLiteral("Undo")));
    EXPECT_TRUE(stored(second));
    EXPECT_TRUE(eventually([&] { return !stored(second); }, 10000));
    // Had the undone deletion gone ahead, it would have by now: it was the earlier one.
    EXPECT_TRUE(stored(newest));
    EXPECT_EQ(desktop.history().size(), 2u);

    // Edited on its own screen; Done stores the new text.
    ASSERT_TRUE(click(cardOf(first)));
    ASSERT_TRUE(clickOn(role::button, QStringLiteral("Edit")));
    ASSERT_TRUE(await(role::textField, kEditorPrefix + first));
    ASSERT_TRUE(desktop.pressKeys(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(desktop.typeText(kEditedText));
    ASSERT_TRUE(await(role::textField, kEditorPrefix + kEditedText));
    ASSERT_TRUE(clickOn(role::button, QStringLiteral("Done")));
    EXPECT_TRUE(eventually([&] { return stored(kEditedText).has_value(); }));
    EXPECT_FALSE(stored(first));
    EXPECT_TRUE(stored(kEditedText) && stored(kEditedText)->favorite);
    ASSERT_TRUE(clickOn(role::button, QStringLiteral("Back")));
    EXPECT_TRUE(eventually([&] { return listShowsExactly({kEditedText, newest}); })) << listed();
}

// A newer Tolvan's history is left alone: the window says so and where takes go meanwhile, the
// History screen lists them, and they are in the history once this version may write it again.
TEST_F(HistorySettingsTest, TakesMadeWhileTheHistoryCantBeWrittenAreKeptAndBroughtBack) {
    const QString saved = take(QStringLiteral("take0"), kSentences[0]);
    ASSERT_FALSE(saved.isEmpty()) << log();
    ASSERT_NO_FATAL_FAILURE(quitTolvan());
    ASSERT_TRUE(desktop.setHistorySchemaVersion(20000));
    ASSERT_NO_FATAL_FAILURE(startTolvan());

    const QString message =
        QStringLiteral("Tolvan can't save its history: %1 was written by a newer version of "
                       "Tolvan. New transcripts are kept in %2 until this is fixed.")
            .arg(desktop.homePath(QStringLiteral("data/tolvan/history.sqlite")),
                 desktop.homePath(QStringLiteral("data/tolvan/history-recovery.jsonl")));
    EXPECT_TRUE(eventually([&] { return isShown(message); })) << "the Record screen tells";
    ASSERT_TRUE(clickOn(role::button, QStringLiteral("OK")));
    EXPECT_TRUE(eventually([&] { return !isShown(message); }));

    const QString speech = desktop.recordSentence(QStringLiteral("take1"), kSentences[1]);
    const qint64 before = deliveries();
    ASSERT_TRUE(desktop.toggleDictationOverBus());
    ASSERT_TRUE(eventually([&] { return isDictating(); }));
    ASSERT_TRUE(desktop.speak(speech));
    ASSERT_TRUE(desktop.toggleDictationOverBus());
    ASSERT_TRUE(eventually([&] { return deliveries() == before + 1; })) << log();
    const std::optional<QString> kept = desktop.latestTranscriptText();
    ASSERT_TRUE(kept && !kept->isEmpty());
    EXPECT_EQ(desktop.history().size(), 1u) << "the history was not touched";

    ASSERT_TRUE(clickOn(role::tab, QStringLiteral("History")));
    EXPECT_TRUE(eventually([&] { return isShown(message); })) << "the History screen tells";
    EXPECT_TRUE(eventually([&] { return listShowsExactly({*kept}); })) << listed();

    ASSERT_NO_FATAL_FAILURE(quitTolvan());
    ASSERT_TRUE(desktop.setHistorySchemaVersion(10000));
    ASSERT_NO_FATAL_FAILURE(startTolvan());
    ASSERT_TRUE(clickOn(role::tab, QStringLiteral("History")));
    EXPECT_TRUE(eventually([&] { return listShowsExactly({saved, *kept}); })) << listed();
    EXPECT_FALSE(isShown(message));
    EXPECT_TRUE(stored(*kept));
    EXPECT_EQ(desktop.history().size(), 2u);
}

TEST_F(HistorySettingsTest, SettingsItCouldNotReadAreSetAsideAndTheUserIsToldOnce) {
    ASSERT_NO_FATAL_FAILURE(quitTolvan());
    const QByteArray unreadable = R"({"trimSilence": false, "customVocabulary": ["Kube)";
    QFile file(desktop.homePath(QStringLiteral("config/tolvan/preferences.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(unreadable);
    file.close();
    ASSERT_NO_FATAL_FAILURE(startTolvan());

    const QString keptAs =
        desktop.homePath(QStringLiteral("config/tolvan/preferences.json.corrupt"));
    const QString message =
        QStringLiteral("Tolvan couldn't read its settings and started with the defaults. Your old "
                       "file is kept as %1.")
            .arg(keptAs);
    EXPECT_TRUE(eventually([&] { return isShown(message); })) << log();
    QFile kept(keptAs);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), unreadable);
    ASSERT_TRUE(clickOn(role::button, QStringLiteral("OK")));
    EXPECT_TRUE(eventually([&] { return !isShown(message); }));

    // With the defaults the microphone primer comes again; after it, nothing more is told.
    ASSERT_NO_FATAL_FAILURE(passMicrophonePrimer());
    ASSERT_NO_FATAL_FAILURE(restartTolvan());
    ASSERT_TRUE(await(role::tab, QStringLiteral("Settings")));
    EXPECT_FALSE(isShown(message));
}

TEST_F(HistorySettingsTest, ADeletionStillUndoableIsFinalWhenTheSessionEnds) {
    const QString text = take(QStringLiteral("take"), kSentences[0]);
    ASSERT_FALSE(text.isEmpty()) << log();
    ASSERT_TRUE(clickOn(role::tab, QStringLiteral("History")));
    ASSERT_TRUE(click(cardOf(text), 3));
    ASSERT_TRUE(clickOn(role::menuItem, QStringLiteral("Delete")));
    ASSERT_TRUE(await(role::button, QStringLiteral("Undo")));
    ASSERT_TRUE(stored(text));

    ASSERT_TRUE(desktop.terminateTolvan());

    EXPECT_EQ(desktop.tolvanExitCode(), 0) << log();
    EXPECT_TRUE(desktop.history().empty());
    ASSERT_NO_FATAL_FAILURE(startTolvan());
    EXPECT_TRUE(desktop.history().empty());
}

TEST_F(HistorySettingsTest, AReopenedWindowStartsAfreshOnRecord) {
    const QString text = take(QStringLiteral("take"), kSentences[1]);
    ASSERT_FALSE(text.isEmpty()) << log();
    ASSERT_TRUE(clickOn(role::tab, QStringLiteral("History")));
    ASSERT_TRUE(clickOn(role::textField, QStringLiteral("Search transcripts")));
    ASSERT_TRUE(desktop.typeText(QStringLiteral("nothing like it")));
    ASSERT_TRUE(eventually([&] { return listShowsExactly({}); })) << listed();

    ASSERT_TRUE(desktop.closeWindow());
    ASSERT_TRUE(eventually([&] { return desktop.windowTitle().isEmpty(); }));
    ASSERT_TRUE(desktop.startTolvanAgain().finished);
    ASSERT_TRUE(eventually([&] { return !desktop.windowTitle().isEmpty(); })) << log();

    // The record button shows only on Record.
    EXPECT_TRUE(
        eventually([&] { return shown(role::button, QStringLiteral("Record")).has_value(); }));
    ASSERT_TRUE(clickOn(role::tab, QStringLiteral("History")));
    EXPECT_TRUE(eventually([&] { return listShowsExactly({text}); })) << listed();
}

TEST_F(HistorySettingsTest, SwitchedOffSettingsStaySoAfterARestart) {
    ASSERT_TRUE(clickOn(role::tab, QStringLiteral("Settings")));
    for (const Toggle& toggle : kToggles) {
        SCOPED_TRACE(toggle.name.toStdString());
        const std::optional<Accessible> control = awaitInView(role::toggle, toggle.name);
        ASSERT_TRUE(control);
        EXPECT_TRUE(reader.hasState(*control, State::Checked));
        ASSERT_TRUE(click(control));
        EXPECT_TRUE(eventually([&] { return !reader.hasState(*control, State::Checked); }));
        EXPECT_TRUE(eventually([&] { return preference(toggle.key) == QJsonValue(false); }));
    }
    // Switched off, the shortcut is let go.
    EXPECT_TRUE(eventually([&] { return !desktop.property(kIsHotKeyRegistered).toBool(); }));

    ASSERT_NO_FATAL_FAILURE(restartTolvan());
    ASSERT_TRUE(clickOn(role::tab, QStringLiteral("Settings")));
    for (const Toggle& toggle : kToggles) {
        SCOPED_TRACE(toggle.name.toStdString());
        const std::optional<Accessible> control = awaitInView(role::toggle, toggle.name);
        ASSERT_TRUE(control);
        EXPECT_FALSE(reader.hasState(*control, State::Checked));
        EXPECT_EQ(preference(toggle.key), QJsonValue(false));
    }
    EXPECT_FALSE(desktop.property(kIsHotKeyRegistered).toBool());
}

// The shortcut action as a screen reader meets it: a combo box named by its row that reads the
// choice it shows, and whose press opens the list; the other entry, clicked, is kept.
TEST_F(HistorySettingsTest, TheShortcutActionIsAComboBoxThatReadsItsChoice) {
    ASSERT_TRUE(clickOn(role::tab, QStringLiteral("Settings")));
    const std::optional<Accessible> box =
        awaitInView(role::comboBox, QStringLiteral("Shortcut action"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(readsChoice(*box, QStringLiteral("Press to start, press again to stop")));

    ASSERT_TRUE(reader.doAction(*box, QStringLiteral("Press")));
    ASSERT_TRUE(clickOn(role::listItem, QStringLiteral("Hold while speaking")));

    EXPECT_TRUE(eventually([&] { return preference(QStringLiteral("holdToTalk")) == true; }));
    EXPECT_TRUE(
        eventually([&] { return readsChoice(*box, QStringLiteral("Hold while speaking")); }));
    EXPECT_TRUE(eventually(
        [&] { return !shown(role::listItem, QStringLiteral("Hold while speaking")).has_value(); }));
}

TEST_F(HistorySettingsTest, ARecordedShortcutTakesOverFromTheDefault) {
    const QString speech = desktop.recordSentence(QStringLiteral("sentence"), kSentences[0]);
    ASSERT_FALSE(speech.isEmpty());
    ASSERT_TRUE(clickOn(role::tab, QStringLiteral("Settings")));
    ASSERT_TRUE(clickOn(role::button, QStringLiteral("Shortcut Ctrl+Alt+Space")));
    ASSERT_TRUE(await(role::button, QStringLiteral("Press keys…")));
    ASSERT_TRUE(desktop.pressKeys(QStringLiteral("ctrl+alt+d")));

    EXPECT_TRUE(await(role::button, QStringLiteral("Shortcut Ctrl+Alt+D")));
    EXPECT_TRUE(await(role::toggle, QStringLiteral("Dictate with Ctrl+Alt+D anywhere")));
    EXPECT_EQ(preference(QStringLiteral("dictationShortcut")),
              QJsonValue(QStringLiteral("Ctrl+Alt+D")));
    EXPECT_TRUE(eventually([&] { return desktop.property(kIsHotKeyRegistered).toBool(); }));

    // Control+Alt+Space is no longer Tolvan's: another app can grab it.
    EXPECT_TRUE(desktop.holdShortcutInAnotherApp());
    ASSERT_TRUE(desktop.openTextField());

    ASSERT_TRUE(desktop.pressKeys(QStringLiteral("ctrl+alt+d")));
    ASSERT_TRUE(eventually([&] { return isDictating(); })) << log();
    ASSERT_TRUE(desktop.speak(speech));
    ASSERT_TRUE(desktop.pressKeys(QStringLiteral("ctrl+alt+d")));
    ASSERT_TRUE(eventually([&] { return deliveries() == 1; })) << log();
    EXPECT_FALSE(isDictating());
    ASSERT_FALSE(desktop.history().empty());
    EXPECT_TRUE(eventually([&] {
        return desktop.textFieldText() == desktop.history().back().text;
    })) << desktop.textFieldText().toStdString();
}

} // namespace
