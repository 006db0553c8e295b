#include "Views/CopiedIndicator.h"

namespace tolvan {

CopiedIndicator::CopiedIndicator(QObject* parent)
    : QObject(parent) {
    timer_.setSingleShot(true);
    // A coarse timer may end it a little before its time.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(defaultDuration);
    connect(&timer_, &QTimer::timeout, this, [this] { setJustCopied(false); });
}

// The timer follows the value, not the copies: only a change starts or stops it.
void CopiedIndicator::setJustCopied(bool justCopied) {
    if (justCopied_ == justCopied) {
        return;
    }
    justCopied_ = justCopied;
    if (justCopied) {
        timer_.start();
    } else {
        timer_.stop();
    }
    emit justCopiedChanged();
}

void CopiedIndicator::setDuration(int milliseconds) {
    if (timer_.interval() == milliseconds) {
        return;
    }
    timer_.setInterval(milliseconds);
    emit durationChanged();
}

} // namespace tolvan
