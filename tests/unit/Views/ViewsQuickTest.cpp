// Runs the tst_*.qml files of this directory against the screens' module. The screens take their
// real states, made by the fixtures of Tolvan.ViewsTest over settings in memory and a desktop of
// fakes.
#include "Views/SettingsViewState.h"

#include "ControllerOnFakes.h"
#include "RecordFixture.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Tolvan_DesignSystemPlugin)
Q_IMPORT_QML_PLUGIN(Tolvan_ViewsPlugin)

namespace tolvan {

// The Settings screen's state, with its recorder and word-list editors, over preferences in
// memory; `settings` is what they write.
class SettingsFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(tolvan::SettingsViewState* state READ state CONSTANT)
    Q_PROPERTY(tolvan::AppSettings* settings READ settings CONSTANT)

public:
    explicit SettingsFixture(QObject* parent = nullptr)
        : QObject(parent) {}

    SettingsViewState* state() { return &state_; }
    AppSettings* settings() { return &fakes_.settings; }

private:
    testing::ControllerOnFakes fakes_;
    SettingsViewState state_{
        fakes_.settings, &fakes_.controller,
        SettingsViewState::Services{fakes_.inputCheck,
                                    {fakes_.keyboard, fakes_.injector, fakes_.workspace}}};
};

class ViewsQuickTestSetup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine*) {
        qmlRegisterType<SettingsFixture>("Tolvan.ViewsTest", 1, 0, "SettingsFixture");
        qmlRegisterType<RecordFixture>("Tolvan.ViewsTest", 1, 0, "RecordFixture");
    }
};

} // namespace tolvan

QUICK_TEST_MAIN_WITH_SETUP(Views, tolvan::ViewsQuickTestSetup)

#include "ViewsQuickTest.moc"
