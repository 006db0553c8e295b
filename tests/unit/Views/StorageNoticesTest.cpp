// What the window says about the stores, over real files: the history's problem in words, once
// in the Record screen and for as long as it lasts in the History screen, and unreadable settings.
#include "Views/StorageNotices.h"

#include "Models/HistoryStore.h"
#include "Models/TranscriptHistory.h"
#include "Views/HistoryViewState.h"

#include "HistoryTestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Checks the messages about storage trouble against real SQLite files in temporary folders. One
// group spoils the history file before the store opens it and compares the full message. The other
// opens a healthy store and makes saves fail by holding a write lock on a second connection, then
// follows the message through failure, dismissal, retry and recovery. The last test shows the
// message in the QML history screen. The spoiling or locking has to come before the open or save
// that is meant to fail.
Q_IMPORT_QML_PLUGIN(Tolvan_DesignSystemPlugin)
Q_IMPORT_QML_PLUGIN(Tolvan_ViewsPlugin)

namespace tolvan {
namespace {

// Another program's connection to the history.
class OtherProgram {
public:
    // Opens a connection of its own, separate from the store's, so its locks hold the store back.
    // The connection name is fixed, so only one of these may exist at a time.
    explicit OtherProgram(const QString& path)
        : database_(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_)) {
        database_.setDatabaseName(path);
        EXPECT_TRUE(database_.open());
    }
    // The order matters: the handle has to be let go before removeDatabase(), or Qt warns that the
    // connection is still in use.
    ~OtherProgram() {
        database_.close();
        database_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // The first value the statement yields, if any.
    QVariant exec(const QString& sql) {
        // Local to the call, so the statement is finished on return and a SELECT leaves no read
        // lock behind.
        QSqlQuery query(database_);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        return query.next() ? query.value(0) : QVariant();
    }

private:
    // Declared before database_, whose initialiser already uses it.
    const QString name_ = QStringLiteral("other-program");
    QSqlDatabase database_;
};

// The counter lives as long as the process, so each entry is a minute later than the one before:
// the first at tuesdayNight plus 60 seconds, the second plus 120. No two share a time, even across
// tests.
std::unique_ptr<TranscriptEntry> take(const QString& text) {
    static int minute = 0;
    return std::make_unique<TranscriptEntry>(text, test::tuesdayNight.addSecs(60 * ++minute), 2.0,
                                             QStringLiteral("pocketsphinx-en-us"), true, false);
}

// One way for a history to be unusable. Both functions take the path because the temporary folder
// is known only once the test runs.
struct HistoryCase {
    const char* name;
    // Spoils the history at `path`.
    std::function<void(const QString& path)> spoil;
    // What is wrong, given the history's path.
    std::function<QString(const QString& path)> reason;
};

class HistoryMessage : public testing::TestWithParam<HistoryCase> {};

TEST_P(HistoryMessage, SaysWhatIsWrongAndWhereNewTranscriptsAreKept) {
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("tolvan/history.sqlite"));
    // SQLite creates a missing file but not a missing folder, and mkdir() in the folder case needs
    // the parent too.
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("tolvan"))));
    // Comes before the store is opened, since the fault has to be there when the store first looks
    // at the file.
    GetParam().spoil(path);
    auto store = HistoryStore::openOrTerminate(path, root.filePath(QStringLiteral("state")));
    // Built when the history is already broken, so the message must come from the state found at
    // construction and not from a later signal.
    StorageNotices notices(store->history(), std::nullopt);

    EXPECT_EQ(notices.historyMessage(),
              QStringLiteral("Tolvan can't save its history: %1. New transcripts are kept in %2 "
                             "until this is fixed.")
                  .arg(GetParam().reason(path),
                       root.filePath(QStringLiteral("tolvan/history-recovery.jsonl"))));
    EXPECT_TRUE(notices.showsHistoryMessageInRecord());
}

// The names become part of the test names, so they may hold only letters, digits and the like,
// without spaces.
INSTANTIATE_TEST_SUITE_P(
    SomeKinds, HistoryMessage,
    testing::Values(
        HistoryCase{"NewerVersion",
                    [](const QString& path) {
                        // Writes a version number into the otherwise empty database. The temporary
                        // object closes its connection at the end of the statement, before the
                        // store opens the file.
                        OtherProgram(path).exec(QStringLiteral("PRAGMA user_version = 20000"));
                    },
                    [](const QString& path) {
                        return path + QStringLiteral(" was written by a newer version of Tolvan");
                    }},
        HistoryCase{"AnotherProgram",
                    [](const QString& path) {
                        // Leaves the version number at SQLite's default of 0, so it is the unknown
                        // table that gives the file away as another program's.
                        OtherProgram(path).exec(QStringLiteral("CREATE TABLE notes (body)"));
                    },
                    [](const QString& path) {
                        return path + QStringLiteral(" belongs to another program");
                    }},
        HistoryCase{
            "AFolder", [](const QString& path) { QDir().mkdir(path); },
            [](const QString& path) { return path + QStringLiteral(" is a folder, not a file"); }}),
    [](const testing::TestParamInfo<HistoryCase>& info) { return info.param.name; });

class StorageNoticesTest : public testing::Test {
protected:
    // Members are destroyed from the bottom up: the locker closes first and drops any open
    // transaction, then the store goes, and the folder is deleted last.
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("history.sqlite"));
    std::unique_ptr<HistoryStore> store =
        HistoryStore::openOrTerminate(path, root.filePath(QStringLiteral("state")));
    TranscriptHistory& history = store->history();
    // Holds the write lock while it runs a transaction, so every save fails until it lets go.
    OtherProgram locker{path};

    // IMMEDIATE takes the write lock at once, whereas a plain BEGIN would wait for the first write
    // and let the store's saves through. Calls must alternate with unlock(), as SQLite refuses a
    // transaction inside another.
    void lock() { locker.exec(QStringLiteral("BEGIN IMMEDIATE")); }
    void unlock() { locker.exec(QStringLiteral("ROLLBACK")); }

    // The entry stays in the history as an unsaved change after the failed save, and a later save
    // can still write it.
    void failingTake(const QString& text) {
        history.insert(take(text));
        EXPECT_FALSE(history.save());
    }
};

TEST_F(StorageNoticesTest, TheRecordScreenTellsOfEachNewProblemOnceTheHistoryScreenWhileItLasts) {
    StorageNotices notices(history, std::nullopt);
    EXPECT_EQ(notices.historyMessage(), QString());
    EXPECT_FALSE(notices.showsHistoryMessageInRecord());

    lock();
    failingTake(QStringLiteral("first"));
    EXPECT_EQ(notices.historyMessage(),
              QStringLiteral("Tolvan can't save its history: another program is using %1. New "
                             "transcripts are kept in %2 until this is fixed.")
                  .arg(path, root.filePath(QStringLiteral("history-recovery.jsonl"))));
    EXPECT_TRUE(notices.showsHistoryMessageInRecord());

    notices.dismissHistoryMessageInRecord();
    // The same problem going on, not a new one, so the dismissal still holds in the Record screen.
    failingTake(QStringLiteral("second"));
    EXPECT_FALSE(notices.showsHistoryMessageInRecord()) << "told once";
    EXPECT_NE(notices.historyMessage(), QString()) << "the History screen still tells";

    unlock();
    history.insert(take(QStringLiteral("third")));
    // A save that works ends the problem and empties the message.
    EXPECT_TRUE(history.save());
    EXPECT_EQ(notices.historyMessage(), QString());

    // The cause is the same as before, but the good save in between closed the earlier problem, so
    // this failure counts as new.
    lock();
    failingTake(QStringLiteral("fourth"));
    EXPECT_TRUE(notices.showsHistoryMessageInRecord()) << "a new failure is told again";
}

TEST_F(StorageNoticesTest, OpeningTheWindowRetriesWhatFailedToSave) {
    StorageNotices notices(history, std::nullopt);
    lock();
    failingTake(QStringLiteral("waiting"));
    unlock();

    // Made after the failure, so it counts only the change that appear() brings about, from
    // message to no message.
    QSignalSpy told(&notices, &StorageNotices::historyMessageChanged);
    notices.appear();
    EXPECT_FALSE(history.hasChanges());
    EXPECT_EQ(notices.historyMessage(), QString());
    EXPECT_EQ(told.size(), 1);
    // Read over the other connection, which sees only committed data, so the entry is really in
    // the file and not just in memory.
    EXPECT_EQ(locker.exec(QStringLiteral("SELECT text FROM TranscriptEntry")),
              QStringLiteral("waiting"));
}

TEST_F(StorageNoticesTest, SettingsThatCouldNotBeReadAreToldUntilDismissed) {
    StorageNotices notices(history,
                           QStringLiteral("/home/ada/.config/tolvan/preferences.json.corrupt"));
    EXPECT_EQ(notices.settingsMessage(),
              QStringLiteral("Tolvan couldn't read its settings and started with the defaults. "
                             "Your old file is kept as "
                             "/home/ada/.config/tolvan/preferences.json.corrupt."));
    QSignalSpy told(&notices, &StorageNotices::settingsMessageChanged);
    notices.dismissSettingsMessage();
    EXPECT_EQ(notices.settingsMessage(), QString());
    EXPECT_EQ(told.size(), 1);

    // Without a path to a kept file there is nothing to tell, and the message is empty from the
    // start.
    EXPECT_EQ(StorageNotices(history, std::nullopt).settingsMessage(), QString());
}

TEST_F(StorageNoticesTest, TheHistoryScreenShowsTheMessageAboveTheList) {
    test::RecordingClipboard clipboard;
    // This state and the notices are declared before the view and the root item, so they outlive
    // the QML bindings that read them.
    HistoryViewState screen(history, clipboard, TranscriptFormats::user());
    StorageNotices notices(history, std::nullopt);
    QQuickView view;
    QQmlComponent component(view.engine());
    component.setData(R"(
import QtQuick
import Tolvan.Views

HistoryView {
    width: 420
    height: 720
}
)",
                      QUrl(QStringLiteral("qrc:/StorageNoticesTest.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QQuickItem> root(
        qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("historyState"), QVariant::fromValue(&screen)},
             {QStringLiteral("notices"), QVariant::fromValue(&notices)}})));
    ASSERT_NE(root, nullptr);
    root->setParentItem(view.contentItem());
    view.resize(420, 720);
    view.show();
    // Being exposed is enough here, since the test sends no keys and needs no active window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    auto* message = root->findChild<QQuickItem*>(QStringLiteral("storageNoticeMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->isVisible());

    lock();
    failingTake(QStringLiteral("kept aside"));
    // Runs the event loop for up to 3 seconds, because the item may become visible only some time
    // after save() has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return message->isVisible(); }, 3000));
    EXPECT_EQ(message->property("text").toString(), notices.historyMessage());
    auto* ok = root->findChild<QQuickItem*>(QStringLiteral("storageNoticeOK"));
    ASSERT_NE(ok, nullptr);
    // The message can't be dismissed from here; it goes when the problem does.
    EXPECT_FALSE(ok->isVisible()) << "the History screen tells for as long as it lasts";
}

} // namespace
} // namespace tolvan

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Has to exist before any test opens a window. Qt's SQL drivers are plugins that rely on an
    // application object as well.
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
