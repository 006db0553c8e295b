// The History tab drawn in a window over its real state and an in-memory store, used with the
// mouse and keyboard: cards, search, favourites, copying, deleting with undo, the detail screen,
// the export and "Delete all".
#include "Views/HistoryViewState.h"

#include "Models/TranscriptHistory.h"

#include "HistoryTestSupport.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

// Drives the real history view in a window with synthetic mouse and key events, then checks what
// is drawn against what the state, the store and the clipboard hold. The fixture puts two entries
// into an in-memory store before each test, and a test calls show() once the store is as it wants
// it. Items are then found by object name among the visible ones, and whatever is animated is
// waited for rather than read at once. The scene, the state and the store work on the same
// entries, so the fixture's members must be destroyed in the right order. The platform, time zone
// and locale are fixed in main() before the application exists.
Q_IMPORT_QML_PLUGIN(Tolvan_DesignSystemPlugin)
Q_IMPORT_QML_PLUGIN(Tolvan_ViewsPlugin)

namespace tolvan {
namespace {

using namespace std::chrono_literals;
using test::addEntry;

// The state is a required property, so the scene can only be created with it as an initial value.
// The alias lets a test hide the view as a tab change would, without destroying it.
const QByteArray kScene = R"(
import QtQuick
import Tolvan.Views

// The tab's content, and whether its tab is the selected one.
Item {
    id: tab

    required property var historyState
    property alias tabShown: history.visible

    width: 420
    height: 720

    HistoryView {
        id: history

        anchors.fill: parent
        historyState: tab.historyState
    }
}
)";

// Longer than the 400 ms or more that settle() takes, so that a test in which leaving the list
// ends a deletion is not passed by the timer instead.
constexpr auto kUndoWindow = 1500ms;

// Every visible item of that name, looked for through the whole scene, menus included.
void findItems(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    // In Qt Quick an item is invisible when its parent is, so nothing below a hidden one needs
    // looking at.
    if (!item->isVisible()) {
        return;
    }
    // An empty name matches the items that have none, which button() relies on.
    if (item->objectName() == name) {
        found.append(item);
    }
    // The search goes on below a match, and in child order, which need not be the order on screen;
    // items() sorts for that reason.
    for (QQuickItem* child : item->childItems()) {
        findItems(child, name, found);
    }
}

class HistoryScreenTest : public ::testing::Test {
protected:
    // The older entry is a favourite from 22:13; the newer one comes 660 minutes later, at 9:13
    // the next morning, and is not. The scene is not shown yet, so a test can still change the
    // store first.
    void SetUp() override {
        older = addEntry(history, QStringLiteral("An older note about the garden"), 0, true, 3.4);
        newer = addEntry(history, QStringLiteral("Second thoughts on the budget"), 11 * 60, false,
                         12.96);
    }

    // A failed assertion in here leaves only this helper, not the test that called it.
    void show() {
        QQmlComponent component(view.engine());
        component.setData(kScene, QUrl(QStringLiteral("qrc:/HistoryScreenTest.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The required state has to be given at creation: set afterwards, it would come too late
        // and the creation would fail.
        root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("historyState"), QVariant::fromValue(&screen)}})));
        ASSERT_NE(root, nullptr);
        // This makes the scene part of the window's visual tree but does not hand over ownership,
        // which stays with root.
        root->setParentItem(view.contentItem());
        view.resize(420, 720);
        view.show();
        // Key events reach the focused item as a user's would only in an active window, hence the
        // request and the wait.
        view.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    // Sorted by height in the scene, so the first is the topmost: with both cards listed,
    // constFirst() is the newer entry and constLast() the older.
    QList<QQuickItem*> items(const QString& name) {
        QList<QQuickItem*> found;
        findItems(view.contentItem(), name, found);
        std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene({}).y() < b->mapToScene({}).y();
        });
        return found;
    }

    // Waits until an item of that name is on screen, and gives the topmost.
    QQuickItem* item(const QString& name) {
        // Polls for up to 3 s and returns as soon as something is found. On a timeout the failure
        // is recorded and null returned, which click() then refuses.
        const bool appeared = QTest::qWaitFor([&] { return !items(name).isEmpty(); }, 3000);
        EXPECT_TRUE(appeared) << name.toStdString();
        return appeared ? items(name).constFirst() : nullptr;
    }

    // A visible button with that label, such as one of the file dialog's.
    QQuickItem* button(const QString& label) {
        // Only items without an object name are candidates, so a button that has one is not found
        // here. The class is compared by name, as it is private to Qt.
        QList<QQuickItem*> candidates;
        findItems(view.contentItem(), QString(), candidates);
        for (QQuickItem* candidate : candidates) {
            if (candidate->inherits("QQuickAbstractButton") &&
                candidate->property("text").toString() == label) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Hidden counts as gone, since only visible items are looked for; the item may still exist.
    bool gone(const QString& name) {
        return QTest::qWaitFor([&] { return items(name).isEmpty(); }, 3000);
    }

    // Read top to bottom through the QML property, so comparing the list checks wording and order
    // together.
    QStringList texts(const QString& name) {
        QStringList shown;
        for (QQuickItem* found : items(name)) {
            shown.append(found->property("text").toString());
        }
        return shown;
    }

    // Scene coordinates are the window's own, so an item's centre can be clicked directly: one of
    // 40 by 20 is hit 20 across and 10 down from its corner.
    void click(QQuickItem* target, Qt::MouseButton button = Qt::LeftButton) {
        ASSERT_NE(target, nullptr);
        const QPointF centre = target->mapToScene(QPointF(target->width(), target->height()) / 2);
        QTest::mouseClick(&view, button, Qt::NoModifier, centre.toPoint());
    }

    // Each byte becomes one key press for whichever item has the focus, so the text must be ASCII
    // and the field focused beforehand.
    void type(const char* text) {
        for (const char* c = text; *c != '\0'; ++c) {
            QTest::keyClick(&view, *c);
        }
    }

    // Lets a push, a pop or a menu come to its end.
    void settle() {
        // A transition may not have begun right after the click, and the stack would still report
        // itself idle; the first wait lets it start. The last one gives a menu time, as the
        // stack's flag does not speak for it.
        QTest::qWait(100);
        QObject* stack = root->findChild<QObject*>("historyStack");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !stack->property("busy").toBool(); }, 3000));
        QTest::qWait(300);
    }

    // Settles after the choice too, so that what the item opens can be clicked next.
    void chooseFromMoreMenu(const QString& itemName) {
        click(item(QStringLiteral("moreButton")));
        settle();
        click(item(itemName));
        settle();
    }

    // The list gets the keyboard focus, on its first card.
    void focusList() {
        // Clicking the search field gives Tab a known starting point, wherever the focus was
        // before.
        click(item(QStringLiteral("searchField")));
        QTest::keyClick(&view, Qt::Key_Tab);
        ASSERT_TRUE(item(QStringLiteral("historyList"))->hasActiveFocus());
    }

    // Members are destroyed from the last to the first: the scene goes before the window, both
    // before the state they show, and the store after everything that refers to its history.
    std::unique_ptr<HistoryStore> store = test::openInMemory();
    TranscriptHistory& history = store->history();
    test::RecordingClipboard clipboard;
    HistoryViewState screen{history, clipboard, TranscriptFormats::user(), kUndoWindow};
    TranscriptEntry* older = nullptr;
    TranscriptEntry* newer = nullptr;
    QQuickView view;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(HistoryScreenTest, ShowsEachTranscriptAsACardNewestFirst) {
    show();

    EXPECT_EQ(texts("cardText"),
              QStringList({"Second thoughts on the budget", "An older note about the garden"}));
    // 12.96 s is rounded to one decimal, giving 13.0s.
    EXPECT_EQ(texts("durationText"), QStringList({"13.0s", "3.4s"}));
    QStringList favoriteLabels;
    for (QQuickItem* button : items("favoriteButton")) {
        favoriteLabels.append(button->property("accessibleName").toString());
    }
    // The label names what a press would do, so the card that is already a favourite says
    // "Unfavorite".
    EXPECT_EQ(favoriteLabels, QStringList({"Favorite", "Unfavorite"}));
}

TEST_F(HistoryScreenTest, TypingASearchNarrowsTheListAsTyped) {
    show();
    click(item("searchField"));

    type("BUDGET");

    // The state has the text as soon as the keys are sent; the cards are given time to follow.
    EXPECT_EQ(screen.searchText(), "BUDGET");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return texts("cardText") == QStringList({"Second thoughts on the budget"}); }, 3000));
}

TEST_F(HistoryScreenTest, TheHeartButtonShowsFavouritesOnlyAndSaysWhatItWillDo) {
    show();
    QQuickItem* heart = item("favoritesFilterButton");
    EXPECT_EQ(heart->property("accessibleName").toString(), "Show favorites");

    click(heart);

    EXPECT_TRUE(screen.favoritesOnly());
    EXPECT_EQ(heart->property("accessibleName").toString(), "Show all transcripts");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return texts("cardText") == QStringList({"An older note about the garden"}); },
        3000));

    // No favourite left: "No favorites yet".
    click(item("favoriteButton"));
    // Removing the heart from the only card listed empties the filtered list. item() waits for the
    // message, and by then the list itself must be hidden.
    EXPECT_NE(item("emptyFavorites"), nullptr);
    EXPECT_TRUE(items("historyList").isEmpty());
}

TEST_F(HistoryScreenTest, AnEmptyStoreSaysSo) {
    // Emptied and saved before show(), so the view opens on an empty store.
    history.deleteAll();
    ASSERT_TRUE(history.save());
    show();

    QQuickItem* empty = item("emptyHistory");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->property("title").toString(), "No transcripts yet");
    EXPECT_TRUE(items("historyList").isEmpty());
}

// What a screen reader learns of each card: which one the keyboard is on.
TEST_F(HistoryScreenTest, AssistiveTechnologiesHearWhichCardTheKeyboardIsOn) {
    show();
    // Gives one value per card, from the top; a card counts only when it reports itself both
    // focused and selected.
    const auto focusedCards = [&] {
        QList<bool> focused;
        for (QQuickItem* card : items("transcriptCard")) {
            const QAccessible::State state = QAccessible::queryAccessibleInterface(card)->state();
            focused.append(state.focused && state.selected);
        }
        return focused;
    };
    EXPECT_EQ(focusedCards(), QList<bool>({false, false}));

    focusList();
    EXPECT_EQ(focusedCards(), QList<bool>({true, false}));
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(focusedCards(), QList<bool>({false, true}));

    // Back in the search field, no card is acted on.
    click(item("searchField"));
    EXPECT_EQ(focusedCards(), QList<bool>({false, false}));
}

TEST_F(HistoryScreenTest, TheDeleteKeyHidesTheCardUntilUndoBringsItBack) {
    show();
    focusList();

    QTest::keyClick(&view, Qt::Key_Delete);

    // The deletion is pending at once, while the card may take a moment to go.
    EXPECT_TRUE(screen.hasPendingDeletion());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return texts("cardText") == QStringList({"An older note about the garden"}); },
        3000));
    click(item("undoButton"));
    EXPECT_FALSE(screen.hasPendingDeletion());
    EXPECT_TRUE(gone("undoBanner"));
    EXPECT_EQ(texts("cardText").size(), 2);
}

TEST_F(HistoryScreenTest, LeavingTheTabMakesAContextMenuDeletionFinal) {
    show();
    // The id is kept because the entry itself is gone once the deletion is final.
    const qint64 id = newer->id();
    click(items("cardText").constFirst(), Qt::RightButton);
    settle();
    click(item("deleteItem"));
    ASSERT_TRUE(screen.hasPendingDeletion());
    EXPECT_NE(item("undoBanner"), nullptr);

    root->setProperty("tabShown", false);

    // Checked with no wait after hiding the view, so it is the hiding that ends the deletion.
    EXPECT_EQ(history.entry(id), nullptr);
    EXPECT_FALSE(screen.hasPendingDeletion());
}

TEST_F(HistoryScreenTest, CopyShowsCopiedForAMomentWithoutBeingProlonged) {
    show();
    QQuickItem* copy = items("copyButton").constFirst();

    QElapsedTimer clock;
    // Started before the click, so the measured time cannot fall short of the label's real one.
    clock.start();
    click(copy);
    EXPECT_EQ(copy->property("text").toString(), "Copied");
    QTest::qWait(700);
    click(copy);

    // The second press copies again, although it does not prolong the label.
    EXPECT_EQ(clipboard.texts, QStringList({newer->text(), newer->text()}));
    EXPECT_TRUE(newer->copiedToClipboard());
    ASSERT_TRUE(QTest::qWaitFor([&] { return copy->property("text").toString() == "Copy"; }, 5000));
    // 1.5 s after the first press; counted from the second it would be 2.2 s at least.
    EXPECT_GE(clock.elapsed(), 1500);
    // Leaves 600 ms for a slow machine and still stays below the 2.2 s of a restarted label.
    EXPECT_LT(clock.elapsed(), 2100);
}

TEST_F(HistoryScreenTest, ACardOpensItsDetailWhereDoneSavesTheEdit) {
    show();

    click(items("cardText").constLast());
    settle();
    QQuickItem* edit = item("editButton");
    EXPECT_EQ(texts("readingText"), QStringList({older->text()}));
    click(edit);
    ASSERT_NE(item("transcriptEditor"), nullptr);
    EXPECT_TRUE(item("transcriptEditor")->hasActiveFocus());
    // Selects the whole text, so that typing replaces it rather than adding to it.
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    type("Edited in the detail");
    EXPECT_EQ(edit->property("text").toString(), "Done");
    click(edit);

    EXPECT_EQ(older->text(), "Edited in the detail");
    // No unsaved changes: "Done" has written the edit to the store, not just to the entry.
    EXPECT_FALSE(history.hasChanges());
    click(item("backButton"));
    settle();
    EXPECT_EQ(texts("cardText").constLast(), "Edited in the detail");
}

TEST_F(HistoryScreenTest, GoingBackMidEditDropsTheDraft) {
    show();
    click(items("cardText").constFirst());
    settle();
    click(item("editButton"));
    type(" and more");

    // Alt+Left goes back without passing through "Done", so the typed words must be lost.
    QTest::keyClick(&view, Qt::Key_Left, Qt::AltModifier);
    settle();

    EXPECT_EQ(newer->text(), "Second thoughts on the budget");
    EXPECT_FALSE(screen.detail()->isEditing());
    EXPECT_EQ(screen.detail()->entry(), nullptr);
    EXPECT_NE(item("historyList"), nullptr);
}

TEST_F(HistoryScreenTest, OpeningADetailMakesAPendingDeletionFinal) {
    show();
    const qint64 id = newer->id();
    focusList();
    QTest::keyClick(&view, Qt::Key_Delete);
    // Until the deleted card has gone, the topmost card would still be that one, and the click
    // below would miss the older entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts("cardText").size() == 1; }, 3000));

    click(items("cardText").constFirst());
    settle();

    EXPECT_EQ(history.entry(id), nullptr);
    EXPECT_EQ(screen.detail()->entry(), older);
}

TEST_F(HistoryScreenTest, ExportAllCopiesWhatTheListShows) {
    show();
    click(item("searchField"));
    type("garden");

    chooseFromMoreMenu("exportAllItem");
    click(item("shareCopyItem"));

    EXPECT_EQ(clipboard.texts, QStringList({screen.exportText()}));
    // In the export the text follows a line break, after its date line; the search leaves one
    // entry, so it also ends the export.
    EXPECT_TRUE(clipboard.texts.constFirst().endsWith("\nAn older note about the garden"));
}

TEST_F(HistoryScreenTest, ExportAllSavesATextFileWhereTheUserSays) {
    show();
    // A home without a documents folder: the dialog starts at home.
    QTemporaryDir home;
    // Kept so that the real home can be put back once the file has been saved.
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());

    chooseFromMoreMenu("exportAllItem");
    click(item("shareSaveItem"));
    QQuickItem* fileName = item("fileNameTextField");
    ASSERT_NE(fileName, nullptr);
    EXPECT_EQ(fileName->property("text").toString(), "Transcripts.txt");
    click(fileName);
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    // Typed without an extension; the file is still expected as "Export.txt".
    type("Export");
    click(button("Save"));
    qputenv("HOME", realHome);

    QFile saved(home.filePath("Export.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.exists(); }, 3000));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), screen.exportText());
}

TEST_F(HistoryScreenTest, MenuItemsAreEnabledByWhatIsListedAndWhatIsStored) {
    show();
    click(item("searchField"));
    type("no such words");

    // The menu is left open here, since its items can be looked up only while they are visible.
    click(item("moreButton"));
    settle();

    // Export goes by what is listed, here nothing; "Delete all" goes by what is stored, still two
    // entries.
    EXPECT_FALSE(item("exportAllItem")->isEnabled());
    EXPECT_TRUE(item("deleteAllItem")->isEnabled());
}

TEST_F(HistoryScreenTest, DeleteAllAsksFirstThenEmptiesTheStore) {
    show();

    chooseFromMoreMenu("deleteAllItem");
    EXPECT_TRUE(screen.confirmDeleteAll());
    // Choosing the item only raises the question; nothing is deleted before the confirmation.
    EXPECT_EQ(history.entries().size(), 2);
    click(item("confirmDeleteAllButton"));

    EXPECT_TRUE(history.entries().isEmpty());
    EXPECT_FALSE(screen.confirmDeleteAll());
    EXPECT_NE(item("emptyHistory"), nullptr);
}

TEST_F(HistoryScreenTest, CancellingDeleteAllChangesNothing) {
    show();
    chooseFromMoreMenu("deleteAllItem");

    click(item("cancelDeleteAllButton"));

    EXPECT_FALSE(screen.confirmDeleteAll());
    EXPECT_EQ(history.entries().size(), 2);
}

} // namespace
} // namespace tolvan

// The tests need their own main(), as the environment has to be set before the application object
// reads it.
int main(int argc, char** argv) {
    // A platform chosen from outside is kept, so the tests can also be watched in a real window.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The cards' dates, as a US English user in UTC reads them.
    qputenv("TZ", "UTC");
    // The fixture takes the user's formats, so the default locale has to be in place before the
    // first test is built.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
