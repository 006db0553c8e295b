// The shortcut recorder in a real window, with keys pressed as the desktop delivers them: while
// it records, no key types into the focused field and no shortcut of the app fires; afterwards,
// and once the window is hidden, both work again.
#include "Views/ShortcutRecorderState.h"

#include "Services/AppSettings.h"
#include "Services/InMemoryPreferencesStore.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Loads a small QML scene with a text field, a Ctrl+Q shortcut and the recorder view into a real
// window, then sends it mouse clicks and keys. The fixture builds the scene around a C++ recorder
// and gives the field the focus, so a key that slips through shows up as text or as a counted
// activation. Each test clicks the key cap to start recording and afterwards checks that the same
// window takes keys normally again. The plugin imports register the statically linked QML modules,
// which the scene's import needs.
Q_IMPORT_QML_PLUGIN(Tolvan_DesignSystemPlugin)
Q_IMPORT_QML_PLUGIN(Tolvan_ViewsPlugin)

namespace tolvan {

// Kept out of the unnamed namespace, because the argument-dependent lookup by which GoogleTest
// finds a printer would not look in there.
void PrintTo(const DictationShortcut& shortcut, std::ostream* out) {
    *out << shortcut.keyCode << "/" << shortcut.carbonModifiers << " "
         << shortcut.label.toStdString();
}

namespace {

// recorderState is required, so it has to be passed in while the item is created.
// shortcutActivations lets C++ count how often Ctrl+Q fired.
const QByteArray kScene = R"(
import QtQuick
import QtQuick.Controls
import Tolvan.Views

Item {
    id: root

    required property var recorderState
    property int shortcutActivations: 0

    width: 400
    height: 200

    TextField {
        objectName: "field"
        x: 10
        y: 10
        width: 200
        focus: true
    }

    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: root.shortcutActivations++
    }

    ShortcutRecorderView {
        x: 10
        y: 80
        recorderState: root.recorderState
    }
}
)";

class ShortcutRecorderWindowTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests can use root, field
    // and keyCap without null checks.
    void SetUp() override {
        QQmlComponent component(view.engine());
        component.setData(kScene, QUrl(QStringLiteral("qrc:/ShortcutRecorderWindowTest.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("recorderState"), QVariant::fromValue(&recorder)}})));
        ASSERT_NE(root, nullptr);
        root->setParentItem(view.contentItem());
        view.resize(400, 200);
        view.show();
        view.requestActivate();
        // Activation arrives asynchronously, and active focus and window shortcuts depend on it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        field = root->findChild<QQuickItem*>(QStringLiteral("field"));
        keyCap = root->findChild<QQuickItem*>(QStringLiteral("keyCap"));
        ASSERT_NE(field, nullptr);
        ASSERT_NE(keyCap, nullptr);
        field->forceActiveFocus();
    }

    void clickKeyCap() {
        // Half way across the key cap and 10 below its top edge, turned into scene coordinates,
        // which the click on the view uses.
        const QPointF centre = keyCap->mapToScene(QPointF(keyCap->width() / 2, 10));
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    QString typed() const { return field->property("text").toString(); }
    int shortcutActivations() const { return root->property("shortcutActivations").toInt(); }

    InMemoryPreferencesStore preferences;
    AppSettings settings{preferences};
    ShortcutRecorderState recorder{settings};
    QQuickView view;
    // Owns the scene; setParentItem() sets only the visual parent. Declared after view and
    // recorder, so it goes before the engine and the recorder it is bound to. The two pointers
    // below belong to it.
    std::unique_ptr<QQuickItem> root;
    QQuickItem* field = nullptr;
    QQuickItem* keyCap = nullptr;
};

TEST_F(ShortcutRecorderWindowTest, KeysPressedWhileRecordingReachOnlyTheRecorder) {
    clickKeyCap();
    ASSERT_TRUE(recorder.isRecording());
    // The click leaves the keyboard focus where it was.
    EXPECT_TRUE(field->hasActiveFocus());

    QTest::keyClick(&view, Qt::Key_A);
    EXPECT_EQ(typed(), QString());
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_FALSE(recorder.rejection().isEmpty());

    // The same keys as the scene's own shortcut. While recording they are stored and the count
    // stays 0; pressed again after recording has ended, they raise it to 1.
    QTest::keyClick(&view, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(shortcutActivations(), 0);
    EXPECT_EQ(
        settings.dictationShortcut(),
        (DictationShortcut{12, DictationShortcut::controlModifier, QStringLiteral("Ctrl+Q")}));
    EXPECT_FALSE(recorder.isRecording());

    QTest::keyClick(&view, Qt::Key_B);
    QTest::keyClick(&view, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(typed(), QStringLiteral("b"));
    EXPECT_EQ(shortcutActivations(), 1);
}

TEST_F(ShortcutRecorderWindowTest, HidingTheWindowEndsRecording) {
    clickKeyCap();
    ASSERT_TRUE(recorder.isRecording());

    view.hide();
    // Checked without running the event loop, so recording must end within hide() itself.
    EXPECT_FALSE(recorder.isRecording());
    view.show();
    view.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // The field needs the focus back, or a missing "c" would say nothing about the recorder.
    field->forceActiveFocus();

    QTest::keyClick(&view, Qt::Key_C);
    EXPECT_EQ(typed(), QStringLiteral("c"));
}

} // namespace
} // namespace tolvan

int main(int argc, char** argv) {
    // The platform plugin is chosen when the application object is made, so the variable must be
    // set before that. A value given from outside wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
