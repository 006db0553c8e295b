// Runs the tst_*.qml files of this directory against the screens' module, each screen given a
// stand-in for its state object.
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Tolvan_DesignSystemPlugin)
Q_IMPORT_QML_PLUGIN(Tolvan_ViewsPlugin)

QUICK_TEST_MAIN(Views)
