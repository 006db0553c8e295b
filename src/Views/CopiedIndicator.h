#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace tolvan {

// A card's "Copied" confirmation: shown on a copy, gone `duration` after it began. A copy while
// it shows does not make it last longer.
class CopiedIndicator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool justCopied READ justCopied WRITE setJustCopied NOTIFY justCopiedChanged)
    // In milliseconds.
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)

public:
    static constexpr int defaultDuration = 1500;

    explicit CopiedIndicator(QObject* parent = nullptr);

    bool justCopied() const { return justCopied_; }
    void setJustCopied(bool justCopied);
    int duration() const { return timer_.interval(); }
    void setDuration(int milliseconds);

signals:
    void justCopiedChanged();
    void durationChanged();

private:
    bool justCopied_ = false;
    QTimer timer_;
};

} // namespace tolvan
