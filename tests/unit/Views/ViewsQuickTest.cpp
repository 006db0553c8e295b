// Runs the tst_*.qml files of this directory against the screens' module. The screens take their
// real states, made by the fixtures of Tolvan.ViewsTest over settings in memory and a desktop of
// fakes.
#include "NoticesFixture.h"
#include "RecordFixture.h"
#include "SettingsFixture.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Tolvan_DesignSystemPlugin)
Q_IMPORT_QML_PLUGIN(Tolvan_ViewsPlugin)

namespace tolvan {

class ViewsQuickTestSetup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine*) {
        qmlRegisterType<SettingsFixture>("Tolvan.ViewsTest", 1, 0, "SettingsFixture");
        qmlRegisterType<RecordFixture>("Tolvan.ViewsTest", 1, 0, "RecordFixture");
        qmlRegisterType<NoticesFixture>("Tolvan.ViewsTest", 1, 0, "NoticesFixture");
    }
};

} // namespace tolvan

QUICK_TEST_MAIN_WITH_SETUP(Views, tolvan::ViewsQuickTestSetup)

#include "ViewsQuickTest.moc"
