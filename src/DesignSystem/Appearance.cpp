#include "DesignSystem/Appearance.h"

#include "DesignSystem/AppearancePortal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QJSEngine>

namespace tolvan {

Appearance::Appearance(QObject* parent)
    : QObject(parent) {}

Appearance* Appearance::desktop() {
    // Lives as long as the application object.
    static Appearance* const instance = [] {
        auto* appearance = new Appearance(QCoreApplication::instance());
        new AppearancePortal(*appearance, QDBusConnection::sessionBus(), appearance);
        return appearance;
    }();
    return instance;
}

Appearance* Appearance::create(QQmlEngine*, QJSEngine*) {
    Appearance* appearance = desktop();
    // Shared by every engine of the run: no engine may delete it.
    QJSEngine::setObjectOwnership(appearance, QJSEngine::CppOwnership);
    return appearance;
}

void Appearance::setDark(bool dark) {
    if (dark_ != dark) {
        dark_ = dark;
        emit darkChanged();
    }
}

void Appearance::setReduceMotion(bool reduceMotion) {
    if (reduceMotion_ != reduceMotion) {
        reduceMotion_ = reduceMotion;
        emit reduceMotionChanged();
    }
}

} // namespace tolvan
