#include "Models/TranscriptEntry.h"

#include "Models/TranscriptHistory.h"

#include <utility>

namespace tolvan {

TranscriptEntry::TranscriptEntry(QString text, const QDateTime& createdAt, double duration,
                                 QString source, bool copiedToClipboard, bool favorite)
    : text_(std::move(text))
    // Kept in UTC so a fresh entry and one read back from the file look alike.
    , createdAt_(createdAt.toUTC())
    , duration_(duration)
    , source_(std::move(source))
    , copiedToClipboard_(copiedToClipboard)
    , favorite_(favorite) {}

void TranscriptEntry::setText(const QString& text) {
    if (text_ == text) {
        return;
    }
    text_ = text;
    emit textChanged();
    didChange(TranscriptProperty::text);
}

void TranscriptEntry::setDuration(double duration) {
    if (duration_ == duration) {
        return;
    }
    duration_ = duration;
    emit durationChanged();
    didChange(TranscriptProperty::duration);
}

void TranscriptEntry::setSource(const QString& source) {
    if (source_ == source) {
        return;
    }
    source_ = source;
    emit sourceChanged();
    didChange(TranscriptProperty::source);
}

void TranscriptEntry::setCopiedToClipboard(bool copiedToClipboard) {
    if (copiedToClipboard_ == copiedToClipboard) {
        return;
    }
    copiedToClipboard_ = copiedToClipboard;
    emit copiedToClipboardChanged();
    didChange(TranscriptProperty::copiedToClipboard);
}

void TranscriptEntry::setFavorite(bool favorite) {
    if (favorite_ == favorite) {
        return;
    }
    favorite_ = favorite;
    emit favoriteChanged();
    didChange(TranscriptProperty::favorite);
}

// The history, not a signal connection per entry, learns of writes: opening a long history would
// otherwise spend its time connecting signals.
void TranscriptEntry::didChange(TranscriptProperty property) {
    if (history_ != nullptr) {
        history_->entryDidChange(this, property);
    }
}

} // namespace tolvan
