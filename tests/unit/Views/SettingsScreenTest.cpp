// The Settings screen drawn in a window over its real state, settings and dictation controller,
// used with the mouse and keyboard: the shortcut switch and its status, a word list edited on
// its own page, and the keyboard-control primer opened from the form.
#include "Views/SettingsViewState.h"

#include "Services/GlobalHotKey.h"

#include "ControllerOnFakes.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// The macro links each static QML plugin into the executable and registers it. Without these two,
// the import of Tolvan.Views in kScene could not be resolved and SetUp would stop at its isReady
// check.
Q_IMPORT_QML_PLUGIN(Tolvan_DesignSystemPlugin)
Q_IMPORT_QML_PLUGIN(Tolvan_ViewsPlugin)

void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace tolvan {
namespace {

// Sized like the window in SetUp, and tall enough to lay the long form out without scrolling,
// since click() aims at an item where it stands and never scrolls to it.
const QByteArray kScene = R"(
import QtQuick
import Tolvan.Views

SettingsView {
    width: 420
    height: 1800
}
)";

// QStringList compares element by element, so a reset must bring back this order as well as these
// words.
const QStringList nineFillers{"um", "uh", "umm", "uhh", "erm", "er", "ah", "hmm", "mm"};

// The first visible item of that name, looked for through the whole scene, sheets included.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
    // isVisible() is also false when an ancestor is hidden, so an item on a hidden page or in a
    // closed sheet is passed over. The item passed in must not be null.
    if (item->objectName() == name && item->isVisible()) {
        return item;
    }
    // Goes depth first through the visual children, so with repeated names such as "value" the
    // result depends on where the search starts.
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The fakes, settings and controller come from a base class, so they are built before the members
// below that refer to them and destroyed after them.
class SettingsScreenTest : public ::testing::Test, protected testing::ControllerOnFakes {
protected:
    void SetUp() override {
        // The fake service has to be in place before registering: the grab then lands in hotKeys
        // and the status row starts out as Listening.
        GlobalHotKey::setPlatformService(&hotKeys);
        controller.registerHotKey();
        QQmlComponent component(view.engine());
        component.setData(kScene, QUrl(QStringLiteral("qrc:/SettingsScreenTest.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The state is handed over as an initial property, so bindings find it when they are first
        // evaluated. The cast gives null if creation fails or the root is no item, which the next
        // assertion catches.
        root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("settingsState"), QVariant::fromValue(&screen)}})));
        ASSERT_NE(root, nullptr);
        // This sets the visual parent, which puts the scene in the window and within reach of
        // findItem. The object itself stays owned by root.
        root->setParentItem(view.contentItem());
        view.resize(420, 1800);
        view.show();
        view.requestActivate();
        // Key clicks go to the window's focus item, and an item gets active focus only in an
        // active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    void TearDown() override {
        // The scene goes first, while the state its bindings read is still alive. The shortcut is
        // then released through the fake service, and last the global pointer is cleared, because
        // hotKeys dies with this fixture.
        root.reset();
        controller.unregisterHotKey();
        GlobalHotKey::setPlatformService(nullptr);
    }

    // Waits until an item of that name is on screen.
    QQuickItem* item(const QString& name) {
        QQuickItem* found = nullptr;
        // qWaitFor keeps processing events between looks, so a page or sheet still being built can
        // appear. After three seconds the test is marked failed but carries on with null, which
        // click() turns down.
        const bool appeared = QTest::qWaitFor(
            [&] {
                found = findItem(view.contentItem(), name);
                return found != nullptr;
            },
            3000);
        EXPECT_TRUE(appeared) << name.toStdString();
        return found;
    }

    QString text(QQuickItem* item) const { return item->property("text").toString(); }

    // Many rows can hold an item named "value", so the search starts at the row and not at the
    // window.
    QString rowValue(const QString& row) { return text(findItem(item(row), "value")); }

    void click(QQuickItem* target, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton) {
        ASSERT_NE(target, nullptr);
        // The click is a real mouse event at the item's centre in window coordinates, so an item
        // lying on top would get it instead. An item 100 by 40 placed at (10, 20) is clicked at
        // (60, 40).
        const QPointF centre = target->mapToScene(QPointF(target->width(), target->height()) / 2);
        QTest::mouseClick(&view, button, modifiers, centre.toPoint());
    }

    // Lets a page push or pop, or a sheet open or close, come to its end.
    void settle() {
        // The short wait gives a transition time to begin, since busy still reads false before it
        // does. The last wait is a fixed allowance after busy has cleared.
        QTest::qWait(50);
        const bool settled =
            QTest::qWaitFor([this] { return !item("pages")->property("busy").toBool(); }, 3000);
        EXPECT_TRUE(settled);
        QTest::qWait(300);
    }

    // Declared before the view and root, so it is destroyed after them and the scene never
    // outlives its state.
    SettingsViewState screen{
        settings, &controller,
        SettingsViewState::Services{inputCheck, {keyboard, injector, workspace}}};
    QQuickView view;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(SettingsScreenTest, TheShortcutSwitchRegistersAndTheStatusRowFollows) {
    EXPECT_EQ(text(item("globalHotKeyToggle")),
              QStringLiteral("Dictate with Ctrl+Alt+Space anywhere"));
    EXPECT_EQ(rowValue("hotKeyStatusRow"), QStringLiteral("Listening"));

    click(findItem(item("globalHotKeyToggle"), "switch"));

    EXPECT_FALSE(settings.globalHotKeyEnabled());
    EXPECT_TRUE(hotKeys.grabs.empty());
    EXPECT_EQ(rowValue("hotKeyStatusRow"), QStringLiteral("Off"));

    // The pair the default shortcut asks for is now held elsewhere, so the next grab is refused.
    // The setting must stay on all the same, with the row telling why nothing is listening.
    hotKeys.taken.insert({49, 4096 | 2048});
    click(findItem(item("globalHotKeyToggle"), "switch"));

    EXPECT_TRUE(settings.globalHotKeyEnabled());
    EXPECT_EQ(rowValue("hotKeyStatusRow"), QStringLiteral("Unavailable — in use by another app"));
}

TEST_F(SettingsScreenTest, AWordListIsEditedOnItsOwnPage) {
    EXPECT_EQ(rowValue("fillerWordsRow"), QStringLiteral("9"));
    click(item("fillerWordsRow"));
    settle();
    EXPECT_EQ(text(item("navigationTitle")), QStringLiteral("Filler words"));
    // Absence is checked with findItem, because item() would wait three seconds and then fail the
    // test. The list still equals the default, so there is nothing to reset.
    EXPECT_EQ(findItem(view.contentItem(), "resetListButton"), nullptr);
    QSignalSpy writes(&settings, &AppSettings::fillerWordsChanged);

    // Two rows chosen, then gone in one write.
    click(item("entry0"));
    // Control adds to the selection where a plain click would replace it. entry0 is "um" and
    // entry2 is "umm", so seven of the nine words are left.
    click(item("entry2"), Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(settings.fillerWords(), (QStringList{"uh", "uhh", "erm", "er", "ah", "hmm", "mm"}));
    EXPECT_EQ(writes.count(), 1);

    click(item("newItemField"));
    // The spaces around the word must be gone from the stored entry while its capital stays. With
    // the seven left above, it makes eight entries.
    for (const char key : std::string(" Like ")) {
        QTest::keyClick(&view, key);
    }
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(settings.fillerWords().constLast(), QStringLiteral("Like"));
    EXPECT_EQ(text(item("newItemField")), QString());
    EXPECT_EQ(item("countHeader")->property("title").toString(), QStringLiteral("8 entries"));

    click(item("resetListButton"));
    EXPECT_EQ(settings.fillerWords(), nineFillers);
    EXPECT_EQ(findItem(view.contentItem(), "resetListButton"), nullptr);

    click(item("backButton"));
    settle();
    EXPECT_EQ(text(item("navigationTitle")), QStringLiteral("Settings"));
    EXPECT_EQ(rowValue("fillerWordsRow"), QStringLiteral("9"));
}

TEST_F(SettingsScreenTest, SetUpPastingOpensThePrimerWhoseWayOutMarksItSeen) {
    // Shown without keyboard control, so the form offers to set it up.
    EXPECT_EQ(rowValue("pasteStatusRow"), QStringLiteral("Clipboard only"));
    click(item("setUpPastingButton"));
    settle();

    EXPECT_EQ(text(item("primerTitle")), QStringLiteral("Let Tolvan paste for you"));
    // The grant arrives while the primer is open and the test asks for no refresh, so closing the
    // primer has to bring the paste row up to date.
    keyboard.allowed = true;
    click(item("notNowButton"));
    settle();

    EXPECT_TRUE(settings.hasSeenAccessibilityPrimer());
    EXPECT_FALSE(screen.showAccessibilityPrimer());
    EXPECT_EQ(findItem(view.contentItem(), "primerTitle"), nullptr);
    EXPECT_EQ(rowValue("pasteStatusRow"), QStringLiteral("Granted"));
    EXPECT_EQ(findItem(view.contentItem(), "setUpPastingButton"), nullptr);
}

// The choice a combo box shows, as assistive technologies read it: its text child.
QString shownChoice(QAccessibleInterface* box) {
    for (int i = 0; i < box->childCount(); ++i) {
        if (box->child(i)->role() == QAccessible::StaticText) {
            return box->child(i)->text(QAccessible::Name);
        }
    }
    return {};
}

// The shortcut action as a screen reader meets it, a combo box named by its row that says the
// choice shown and opens its list when pressed; and as the mouse picks from that list.
TEST_F(SettingsScreenTest, TheShortcutActionIsAComboBoxThatSaysItsChoice) {
    QQuickItem* choice = item("shortcutActionChoice");
    ASSERT_NE(choice, nullptr);
    // Qt caches and owns the interface, so it is not deleted here. The same pointer is read again
    // below after the choice has changed.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(choice);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->role(), QAccessible::ComboBox);
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("Shortcut action"));
    EXPECT_EQ(shownChoice(box), QStringLiteral("Press to start, press again to stop"));
    QObject* popup = choice->property("popup").value<QObject*>();
    ASSERT_NE(popup, nullptr);

    QAccessibleActionInterface* actions = box->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // "opened" turns true once the popup is fully open, so the click on the second choice does not
    // aim at a list still moving.
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 3000));
    click(item("choice1"));

    EXPECT_TRUE(settings.holdToTalk());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, 3000));
    EXPECT_EQ(shownChoice(box), QStringLiteral("Hold while speaking"));
    // The setting is now changed from outside the box, which checks that the box follows the
    // setting as well as writing it.
    settings.setHoldToTalk(false);
    EXPECT_EQ(shownChoice(box), QStringLiteral("Press to start, press again to stop"));
}

} // namespace
} // namespace tolvan

int main(int argc, char** argv) {
    // The platform is picked when the application object is built, so the default must be set
    // before that. A value already in the environment wins, which lets the tests run on a real
    // display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
