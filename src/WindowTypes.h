#pragma once

#include "Linux/DesktopAlerts.h"
#include "Linux/LoginItem.h"

#include <QtQml/qqml.h>

namespace tolvan {

// The desktop's services the window names, registered with the window's module: the Linux layer
// knows nothing of QML.

struct DesktopAlertsForeign {
    Q_GADGET
    QML_FOREIGN(tolvan::DesktopAlerts)
    QML_NAMED_ELEMENT(DesktopAlerts)
    QML_UNCREATABLE("DesktopAlerts come from the app.")
};

struct LoginItemForeign {
    Q_GADGET
    QML_FOREIGN(tolvan::LoginItem)
    QML_NAMED_ELEMENT(LoginItem)
    QML_UNCREATABLE("The LoginItem comes from the app.")
};

} // namespace tolvan
