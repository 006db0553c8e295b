#pragma once

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tolvan {

// An item that assistive technologies see as one button with a label, a value that says its
// state and a hint, and whose press action it reports. Qt Quick's own accessibility gives a
// button no value, so this item answers for itself; what it contains stays hidden from them.
class AccessibleButton : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QString hint READ hint WRITE setHint NOTIFY hintChanged)

public:
    explicit AccessibleButton(QQuickItem* parent = nullptr);

    QString label() const { return label_; }
    void setLabel(const QString& label);
    QString value() const { return value_; }
    void setValue(const QString& value);
    QString hint() const { return hint_; }
    void setHint(const QString& hint);

signals:
    void labelChanged();
    void valueChanged();
    void hintChanged();
    // An assistive technology pressed the button.
    void pressAction();

protected:
    void componentComplete() override;

private:
    QString label_;
    QString value_;
    QString hint_;
};

} // namespace tolvan
