// Turns Tolvan's start-at-login entry on or off as the Settings switch does, for scripts:
// tolvan_login_item_switch on|off EXECUTABLE. Prints the switch's state afterwards, and the
// reason on standard error when the change did not happen.
#include "Linux/LoginItem.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3 ||
        (arguments[1] != QStringLiteral("on") && arguments[1] != QStringLiteral("off"))) {
        QTextStream(stderr) << "usage: tolvan_login_item_switch on|off EXECUTABLE" << Qt::endl;
        return 2;
    }
    tolvan::LoginItem item(tolvan::LoginItem::defaultEntryPath(), arguments[2]);
    item.setEnabled(arguments[1] == QStringLiteral("on"));
    QTextStream(stdout) << (item.isEnabled() ? "on" : "off") << Qt::endl;
    if (!item.errorMessage().isEmpty()) {
        QTextStream(stderr) << item.errorMessage() << Qt::endl;
        return 1;
    }
    return 0;
}
