/*
 * Drives the login switch against a desktop entry in a temporary folder and compares what the item
 * reports with what is on disk. State changes come from two sides: through setEnabled(), or by
 * writing and deleting the file directly, which an existing item notices in refresh() and a new
 * one on construction. Signal spies count the notifications, so they are set up before the action
 * they measure. The failure tests block the path with a file or folder of the wrong kind and
 * expect the switch to stay off with a message naming the obstacle.
 */
#include "Linux/LoginItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this through the argument's namespace, which for QString is the global one.
// With it, a failed comparison shows readable text.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

using tolvan::LoginItem;

namespace {

const QString installed = QStringLiteral("/usr/bin/tolvan");

// A file that is missing or can't be opened reads as empty, just like one without content, so
// tests check existence separately.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the old content, and makes missing parent folders first because QFile does not. The
// ASSERT only leaves this helper: after a failed open the calling test carries on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The lines of the entry's main group that start with `key=`.
QStringList linesWithKey(const QString& path, const QString& key) {
    QStringList found;
    for (const QString& line : QString::fromUtf8(readBytes(path)).split(QLatin1Char('\n'))) {
        // With key "Exec" the prefix is "Exec=", which matches "Exec=/usr/bin/tolvan --hidden" but
        // not "TryExec=/usr/bin/tolvan". Repeated keys are all kept, so comparing with a
        // one-element list also catches duplicates.
        if (line.startsWith(key + QLatin1Char('='))) {
            found << line;
        }
    }
    return found;
}

class LoginItemTest : public ::testing::Test {
protected:
    // Nothing creates the autostart folder beforehand, so turning the item on has to make it.
    QString entryPath() const { return home_.filePath(QStringLiteral("autostart/tolvan.desktop")); }

    QTemporaryDir home_;
};

TEST_F(LoginItemTest, TheEntryAppearsAndDisappearsWithTheSwitch) {
    LoginItem item(entryPath(), installed);
    QSignalSpy changes(&item, &LoginItem::isEnabledChanged);
    EXPECT_FALSE(item.isEnabled());

    item.setEnabled(true);
    EXPECT_TRUE(item.isEnabled());
    EXPECT_TRUE(QFileInfo(entryPath()).isFile());
    EXPECT_EQ(changes.count(), 1);
    // Compared byte for byte, including key order and the last newline: a change to the written
    // entry has to be repeated here.
    EXPECT_EQ(readBytes(entryPath()), QByteArray("[Desktop Entry]\n"
                                                 "Type=Application\n"
                                                 "Name=Tolvan\n"
                                                 "Comment=Starts Tolvan in the tray so that its "
                                                 "dictation shortcut works\n"
                                                 "Icon=app.tolvan.Tolvan\n"
                                                 "TryExec=/usr/bin/tolvan\n"
                                                 "Exec=/usr/bin/tolvan --hidden\n"
                                                 "Terminal=false\n"));
    EXPECT_TRUE(item.errorMessage().isEmpty());

    item.setEnabled(true);
    EXPECT_EQ(changes.count(), 1) << "no change, no notification";

    item.setEnabled(false);
    EXPECT_FALSE(item.isEnabled());
    EXPECT_FALSE(QFileInfo::exists(entryPath()));
    EXPECT_EQ(changes.count(), 2);

    item.setEnabled(false);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(item.errorMessage().isEmpty());
}

TEST_F(LoginItemTest, TheEntryIsTheOnlyRecordOfTheChoice) {
    // This item is gone at the end of the statement, so the next one can know the choice only from
    // the file.
    LoginItem(entryPath(), installed).setEnabled(true);
    EXPECT_TRUE(LoginItem(entryPath(), installed).isEnabled());

    QFile::remove(entryPath());
    EXPECT_FALSE(LoginItem(entryPath(), installed).isEnabled());
}

TEST_F(LoginItemTest, RefreshFollowsChangesMadeOutsideTolvan) {
    LoginItem item(entryPath(), installed);
    QSignalSpy changes(&item, &LoginItem::isEnabledChanged);

    writeBytes(entryPath(), "[Desktop Entry]\nType=Application\nExec=tolvan --hidden\n");
    item.refresh();
    EXPECT_TRUE(item.isEnabled());
    QFile::remove(entryPath());
    item.refresh();
    EXPECT_FALSE(item.isEnabled());
    // Nothing changed on disk since the last refresh, so the count stays at two: once on, once
    // off.
    item.refresh();
    EXPECT_EQ(changes.count(), 2);
}

// A file that exists counts as on unless its main group says Hidden=true or
// X-GNOME-Autostart-enabled=false. Spaces around the equals sign are accepted, and content that
// can't be parsed still reads as on.
TEST_F(LoginItemTest, AnEntryTheDesktopSwitchedOffReadsAsOff) {
    struct Case {
        const char* name;
        QByteArray entry;
        bool enabled;
    };
    const Case cases[] = {
        {"plain", "[Desktop Entry]\nExec=tolvan --hidden\n", true},
        {"hidden", "[Desktop Entry]\nExec=tolvan --hidden\nHidden=true\n", false},
        {"hidden with spaces", "[Desktop Entry]\nHidden = true\n", false},
        {"not hidden", "[Desktop Entry]\nHidden=false\n", true},
        {"switched off by the desktop", "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n",
         false},
        {"switched on by the desktop", "[Desktop Entry]\nX-GNOME-Autostart-enabled=true\n", true},
        {"hidden in another group",
         "[Desktop Entry]\nExec=tolvan\n[Desktop Action x]\nHidden=true\n", true},
        {"not an entry at all", "\x01\x02 binary", true},
    };
    for (const Case& c : cases) {
        writeBytes(entryPath(), c.entry);
        EXPECT_EQ(LoginItem(entryPath(), installed).isEnabled(), c.enabled) << c.name;
    }
}

TEST_F(LoginItemTest, TurningOnReplacesAnEntryTheDesktopSwitchedOff) {
    writeBytes(entryPath(), "[Desktop Entry]\nExec=/old/place/tolvan\nHidden=true\n");
    LoginItem item(entryPath(), installed);
    ASSERT_FALSE(item.isEnabled());

    item.setEnabled(true);
    EXPECT_TRUE(item.isEnabled());
    EXPECT_EQ(linesWithKey(entryPath(), QStringLiteral("Exec")),
              QStringList{QStringLiteral("Exec=/usr/bin/tolvan --hidden")});
    EXPECT_TRUE(linesWithKey(entryPath(), QStringLiteral("Hidden")).isEmpty());
    // QDir::Hidden is included so that a leftover whose name starts with a dot would show up too.
    EXPECT_EQ(QDir(QFileInfo(entryPath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("tolvan.desktop")})
        << "no temporary file left behind";
}

// The launcher splits the Exec line on spaces and expands field codes and shell characters, so
// an unusual install path must come out as one literal argument.
TEST_F(LoginItemTest, TheExecLineKeepsAnyInstallPathInOnePiece) {
    struct Case {
        QString executable;
        QString exec;
        // TryExec is a plain path and not a command line, so it gets the value escaping alone: no
        // quotes, and the percent sign in /opt/100% stays single while Exec doubles it.
        QString tryExec;
    };
    const Case cases[] = {
        {QStringLiteral("/usr/bin/tolvan"), QStringLiteral("Exec=/usr/bin/tolvan --hidden"),
         QStringLiteral("TryExec=/usr/bin/tolvan")},
        {QStringLiteral("/home/ana/My Apps/tolvan"),
         QStringLiteral(R"(Exec="/home/ana/My Apps/tolvan" --hidden)"),
         QStringLiteral("TryExec=/home/ana/My Apps/tolvan")},
        {QStringLiteral("/opt/100%/tolvan"), QStringLiteral("Exec=/opt/100%%/tolvan --hidden"),
         QStringLiteral("TryExec=/opt/100%/tolvan")},
        {QStringLiteral("/opt/it's (new)/tolvan"),
         QStringLiteral(R"(Exec="/opt/it's (new)/tolvan" --hidden)"),
         QStringLiteral("TryExec=/opt/it's (new)/tolvan")},
        // Quoting escapes " ` $ \ with a backslash; the value escaping then doubles every one.
        {QStringLiteral(R"(/opt/a"b$c`d\e/tolvan)"),
         QStringLiteral(R"(Exec="/opt/a\\"b\\$c\\`d\\\\e/tolvan" --hidden)"),
         QStringLiteral(R"(TryExec=/opt/a"b$c`d\\e/tolvan)")},
        {QStringLiteral("/opt/new\nline/tolvan"),
         QStringLiteral(R"(Exec="/opt/new\nline/tolvan" --hidden)"),
         QStringLiteral(R"(TryExec=/opt/new\nline/tolvan)")},
    };
    for (const Case& c : cases) {
        // From the second case on, the entry already exists and reads as on. setEnabled(true) must
        // rewrite it all the same, or the previous path would remain.
        LoginItem(entryPath(), c.executable).setEnabled(true);
        EXPECT_EQ(linesWithKey(entryPath(), QStringLiteral("Exec")), QStringList{c.exec});
        EXPECT_EQ(linesWithKey(entryPath(), QStringLiteral("TryExec")), QStringList{c.tryExec});
    }
}

TEST_F(LoginItemTest, AnAutostartFolderThatCannotBeMadeIsReported) {
    // A file where the folder should be: no permission trick, so it fails even for root.
    const QString folder = QFileInfo(entryPath()).absolutePath();
    writeBytes(folder, "in the way");
    LoginItem item(entryPath(), installed);
    QSignalSpy changes(&item, &LoginItem::isEnabledChanged);
    QSignalSpy messages(&item, &LoginItem::errorMessageChanged);

    item.setEnabled(true);
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(item.errorMessage().contains(folder)) << item.errorMessage().toStdString();

    // The same item recovers once the obstacle is gone. Clearing the message is a change as well,
    // which brings the count to two.
    QFile::remove(folder);
    item.setEnabled(true);
    EXPECT_TRUE(item.isEnabled());
    EXPECT_TRUE(item.errorMessage().isEmpty()) << "a change that worked clears the message";
    EXPECT_EQ(messages.count(), 2);
}

TEST_F(LoginItemTest, AnEntryThatCannotBeWrittenOrRemovedIsReported) {
    // A folder in the entry's place can be neither replaced nor removed as a file.
    QDir().mkpath(entryPath() + QStringLiteral("/inside"));
    // The item is off already, yet setEnabled(false) must still try to remove what is there and
    // report the failure, rather than return early because the state matches.
    for (const bool enabled : {true, false}) {
        LoginItem item(entryPath(), installed);
        ASSERT_FALSE(item.isEnabled());
        item.setEnabled(enabled);
        EXPECT_FALSE(item.isEnabled());
        EXPECT_TRUE(item.errorMessage().contains(entryPath()))
            << enabled << ": " << item.errorMessage().toStdString();
    }
}

TEST_F(LoginItemTest, TheDefaultEntryIsInTheUsersAutostartFolder) {
    // qgetenv() returns an empty array for an unset variable and for an empty one, so this flag is
    // needed to restore the right state for later tests in the process.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    // EXPECT rather than ASSERT, so that the variable is restored even when the comparison fails.
    EXPECT_EQ(LoginItem::defaultEntryPath(),
              home_.filePath(QStringLiteral("autostart/app.tolvan.Tolvan.desktop")));
    if (wasSet) {
        qputenv("XDG_CONFIG_HOME", saved);
    } else {
        qunsetenv("XDG_CONFIG_HOME");
    }
}

} // namespace
