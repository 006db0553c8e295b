#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace tolvan {

// How the desktop wants the window drawn: light or dark, and whether motion is to be reduced.
// The palette and the animated controls read it, so a change recolours and re-times them live.
class Appearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Written by the desktop's settings portal; tests write them too.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

public:
    // No default constructor: QML would then make an instance per engine instead of asking
    // create() for the one that follows the desktop.
    explicit Appearance(QObject* parent);

    // The run's one instance, following the settings portal on the session bus; made on first use.
    static Appearance* desktop();
    // The QML singleton is the desktop instance.
    static Appearance* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    bool dark() const { return dark_; }
    void setDark(bool dark);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduceMotion);

signals:
    void darkChanged();
    void reduceMotionChanged();

private:
    bool dark_ = false;
    bool reduceMotion_ = false;
};

} // namespace tolvan
