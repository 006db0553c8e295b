// Runs the tst_*.qml files of this directory against the design system module.
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Tolvan_DesignSystemPlugin)

QUICK_TEST_MAIN(DesignSystem)
