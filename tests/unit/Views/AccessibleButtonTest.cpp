// What assistive technologies see of the record button: one button in the window's tree, with
// its label, a value that says its state, its hint, and a press action that reaches the screen.
#include "Views/AccessibleButton.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Registers the statically linked QML module. Without it the scene's import of Tolvan.Views could
// not be resolved and SetUp would stop at the isReady check.
Q_IMPORT_QML_PLUGIN(Tolvan_ViewsPlugin)

namespace tolvan {
namespace {

// The offsets add up through three levels, putting the button at 20 + 10 + 5 = 35 across and 30 +
// 10 + 5 = 45 down. The unnamed Item has no accessible role, and the Rectangle inside the button
// has one, so the tests can show that the first is passed over and the second hidden.
const QByteArray kScene = R"(
import QtQuick
import Tolvan.Views

Rectangle {
    width: 300
    height: 300

    Item {
        objectName: "panel"
        x: 20
        y: 30
        width: 200
        height: 200
        Accessible.role: Accessible.Pane
        Accessible.name: "Panel"

        // Not seen itself: its button belongs to the panel.
        Item {
            x: 10
            y: 10
            width: 150
            height: 150

            AccessibleButton {
                objectName: "button"
                x: 5
                y: 5
                width: 120
                height: 120
                label: "Record"
                value: "Ready"
                hint: "Double-tap to start, double-tap again to finish"

                Rectangle {
                    anchors.fill: parent
                    Accessible.role: Accessible.Graphic
                    Accessible.name: "Decoration"
                }
            }
        }
    }
}
)";

class AccessibleButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.setSource(QUrl());
        QQmlComponent component(view.engine());
        component.setData(kScene, QUrl(QStringLiteral("qrc:/AccessibleButtonTest.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_NE(root, nullptr);
        // The created item belongs to no window until it gets a visual parent, and without a
        // window it has no place on the screen.
        root->setParentItem(view.contentItem());
        view.resize(300, 300);
        // A position away from the origin keeps window and screen coordinates apart, so mixing
        // them up can be noticed.
        view.setPosition(40, 50);
        view.show();
        button = root->findChild<AccessibleButton*>(QStringLiteral("button"));
        panel = root->findChild<QQuickItem*>(QStringLiteral("panel"));
        ASSERT_NE(button, nullptr);
        // Qt's accessibility cache owns the interface, so the tests must not delete it.
        interface = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(interface, nullptr);
    }

    QQuickView view;
    // A visual parent does not own its children, so the root is deleted here. Declared after the
    // view, it goes before the view does.
    std::unique_ptr<QQuickItem> root;
    AccessibleButton* button = nullptr;
    QQuickItem* panel = nullptr;
    QAccessibleInterface* interface = nullptr;
};

TEST_F(AccessibleButtonTest, IsOneButtonWithLabelValueAndHint) {
    EXPECT_EQ(interface->role(), QAccessible::Button);
    EXPECT_EQ(interface->text(QAccessible::Name), QStringLiteral("Record"));
    EXPECT_EQ(interface->text(QAccessible::Value), QStringLiteral("Ready"));
    EXPECT_EQ(interface->text(QAccessible::Description),
              QStringLiteral("Double-tap to start, double-tap again to finish"));
    // The scene puts a Graphic named "Decoration" inside the button, so a count of 0 shows that
    // the button hides its content.
    EXPECT_EQ(interface->childCount(), 0);

    button->setValue(QStringLiteral("Recording"));

    // Asked through the same interface as before, so the value is read from the button each time
    // and not kept from the first query.
    EXPECT_EQ(interface->text(QAccessible::Value), QStringLiteral("Recording"));
}

TEST_F(AccessibleButtonTest, SitsInTheTreeUnderTheNearestItemThatIsSeen) {
    QAccessibleInterface* parent = interface->parent();
    ASSERT_NE(parent, nullptr);
    // The direct parent is the Item without a role, so the search upwards has to go one level
    // further to reach the panel.
    EXPECT_EQ(parent->object(), panel);
    // Both directions must agree: a button that names the panel as its parent but is not among its
    // children could not be reached from above.
    EXPECT_EQ(parent->indexOfChild(interface), 0);
    EXPECT_EQ(parent->child(0), interface);
}

TEST_F(AccessibleButtonTest, ItsRectangleIsWhereItIsOnTheScreen) {
    // Mapped through the view and not written as fixed numbers, since the platform decides where
    // the window really ends up.
    const QPoint topLeft = view.mapToGlobal(QPoint(20 + 10 + 5, 30 + 10 + 5));

    EXPECT_EQ(interface->rect(), QRect(topLeft, QSize(120, 120)));
}

TEST_F(AccessibleButtonTest, ThePressActionReachesTheScreenWhileEnabled) {
    QAccessibleActionInterface* actions = interface->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    QSignalSpy presses(button, &AccessibleButton::pressAction);

    actions->doAction(QAccessibleActionInterface::pressAction());
    button->setEnabled(false);
    // A disabled button must swallow the action, so of the two calls only the first is counted.
    actions->doAction(QAccessibleActionInterface::pressAction());

    EXPECT_EQ(presses.count(), 1);
    EXPECT_TRUE(interface->state().disabled);
}

} // namespace
} // namespace tolvan

// The fixture creates a QQuickView, which needs a running QGuiApplication, so the application is
// built before any test and outlives them all.
int main(int argc, char** argv) {
    // Has to happen before the application is constructed, as the platform is chosen then. A
    // platform already set in the environment is kept, so the tests can also be run on a real
    // display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
