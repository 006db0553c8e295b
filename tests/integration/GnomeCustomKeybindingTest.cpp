// GNOME's custom keybinding as Tolvan writes it: into GSettings with GNOME's own installed
// schemas, read back by another program (the gsettings tool) from the keyfile backend in a
// private configuration directory.
#include "Linux/GnomeCustomKeybinding.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tolvan {
namespace {

const QString mediaKeys = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
const QString userBinding =
    QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/");

class GnomeCustomKeybindingTest : public ::testing::Test {
protected:
    // Before the process's first GSettings: the backend is chosen once.
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }

    // The gsettings tool, another program in this process's environment; what it printed.
    static QString gsettings(const QStringList& arguments) {
        QProcess tool;
        tool.start(QStringLiteral("gsettings"), arguments);
        EXPECT_TRUE(tool.waitForFinished(10000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    static QString read(const QStringList& schemaAndKey) {
        return gsettings(QStringList{QStringLiteral("get")} + schemaAndKey);
    }

    static QString readOwn(const char* key) {
        return read({QStringLiteral("%1.custom-keybinding:%2")
                         .arg(mediaKeys, GnomeCustomKeybinding::bindingPath()),
                     QString::fromLatin1(key)});
    }

    static QString list() { return read({mediaKeys, QStringLiteral("custom-keybindings")}); }

    QTemporaryDir config;
    GnomeCustomKeybinding keybinding{QStringLiteral("/opt/Tolvan apps/tolvan")};
};

TEST_F(GnomeCustomKeybindingTest, WrittenBesideTheUsersOwnUpdatedAndRemovedAgain) {
    gsettings({QStringLiteral("set"), mediaKeys, QStringLiteral("custom-keybindings"),
               QStringLiteral("['%1']").arg(userBinding)});
    EXPECT_FALSE(keybinding.isWritten());

    ASSERT_EQ(keybinding.write({2, 4096 | 2048, QStringLiteral("Ctrl+Alt+D")}), std::nullopt);

    EXPECT_TRUE(keybinding.isWritten());
    EXPECT_EQ(
        list(),
        QStringLiteral("['%1', '%2']").arg(userBinding, GnomeCustomKeybinding::bindingPath()));
    EXPECT_EQ(readOwn("binding"), QStringLiteral("'<Control><Alt>d'"));
    EXPECT_EQ(readOwn("command"), QStringLiteral("\"'/opt/Tolvan apps/tolvan' toggle\""));
    EXPECT_EQ(readOwn("name"), QStringLiteral("'Tolvan: start or stop dictation'"));

    // A new shortcut moves the same binding; a later run finds it.
    ASSERT_EQ(keybinding.write({49, 512 | 256, QStringLiteral("Meta+Shift+Space")}), std::nullopt);
    EXPECT_EQ(readOwn("binding"), QStringLiteral("'<Shift><Super>space'"));
    EXPECT_EQ(
        list(),
        QStringLiteral("['%1', '%2']").arg(userBinding, GnomeCustomKeybinding::bindingPath()));
    GnomeCustomKeybinding laterRun(QStringLiteral("/usr/bin/tolvan"));
    EXPECT_TRUE(laterRun.isWritten());

    laterRun.remove();

    EXPECT_FALSE(keybinding.isWritten());
    EXPECT_EQ(list(), QStringLiteral("['%1']").arg(userBinding));
    EXPECT_EQ(readOwn("binding"), QStringLiteral("''"));
    EXPECT_EQ(readOwn("command"), QStringLiteral("''"));
}

TEST_F(GnomeCustomKeybindingTest, AKeyGnomeCannotNameIsRefusedWithoutWritingAnything) {
    EXPECT_EQ(keybinding.write({999, 4096, QStringLiteral("Ctrl+Key 999")}),
              PlatformDesktopKeybinding::Refusal::keyWithoutName);
    EXPECT_FALSE(keybinding.isWritten());
    EXPECT_EQ(list(), QStringLiteral("@as []"));
}

} // namespace
} // namespace tolvan
