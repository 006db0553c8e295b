/*
 * Runs the history screen: search and favourites filter, copying, export, and deletion that can be
 * undone for a while. The full list feeds a filtered one, and changes in them lead to refresh(),
 * which signals only the derived flags that differ from those last announced. Deleting an entry at
 * first only hides it in the filtered list and starts a timer. The history loses it when the timer
 * fires, another deletion begins or the screen disappears, unless it is undone first.
 */
#include "Views/HistoryViewState.h"

#include "Models/TranscriptHistory.h"
#include "Services/PlatformClipboard.h"
#include "Views/TranscriptFormats.h"

#include <QStringList>

namespace tolvan {

namespace {

// Every change of a list's rows, however the model announces it.
template <typename Slot>
void onRowsChanged(QAbstractItemModel& model, QObject* receiver, Slot slot) {
    // Qt lets a slot take fewer arguments than the signal has, so one slot without parameters
    // serves all four. The receiver as context ends the connections when it is destroyed.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, receiver, slot);
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, receiver, slot);
    QObject::connect(&model, &QAbstractItemModel::modelReset, receiver, slot);
    QObject::connect(&model, &QAbstractItemModel::layoutChanged, receiver, slot);
}

} // namespace

HistoryViewState::HistoryViewState(TranscriptHistory& history, PlatformClipboard& clipboard,
                                   const TranscriptFormats& formats,
                                   std::chrono::milliseconds undoWindow, QObject* parent)
    : QObject(parent)
    , history_(history)
    , clipboard_(clipboard)
    , formats_(formats)
    , entries_(history)
    , filtered_(entries_, formats.locale())
    , detail_(history, clipboard) {
    pendingDeleteTask_.setSingleShot(true);
    pendingDeleteTask_.setTimerType(Qt::PreciseTimer);
    pendingDeleteTask_.setInterval(undoWindow);
    // Passes on the id the timer was started for; finalizePendingDeletion compares it with the
    // pending one.
    connect(&pendingDeleteTask_, &QTimer::timeout, this,
            [this] { finalizePendingDeletion(pendingDeleteTaskID_); });
    onRowsChanged(entries_, this, [this] { refresh(); });
    // The filtered rows can change while the full list does not, as when an entry is hidden.
    onRowsChanged(filtered_, this, [this] { refresh(); });
    // An entry can become a favourite, or stop being one, without any row coming or going.
    connect(&entries_, &QAbstractItemModel::dataChanged, this, [this] { refresh(); });
    refresh();
}

void HistoryViewState::setSearchText(const QString& text) {
    if (searchText_ == text) {
        return;
    }
    searchText_ = text;
    // The filter resets its rows for a new text, and that reset brings on refresh(), so it is not
    // called here.
    filtered_.setSearchText(text);
    emit searchTextChanged();
}

void HistoryViewState::setFavoritesOnly(bool favoritesOnly) {
    if (favoritesOnly_ == favoritesOnly) {
        return;
    }
    favoritesOnly_ = favoritesOnly;
    filtered_.setFavoritesOnly(favoritesOnly);
    emit favoritesOnlyChanged();
    refresh();
}

void HistoryViewState::setConfirmDeleteAll(bool confirm) {
    if (confirmDeleteAll_ == confirm) {
        return;
    }
    confirmDeleteAll_ = confirm;
    emit confirmDeleteAllChanged();
}

QList<TranscriptEntry*> HistoryViewState::listedEntries() const {
    QList<TranscriptEntry*> listed;
    listed.reserve(filtered_.rowCount());
    for (int row = 0; row < filtered_.rowCount(); ++row) {
        listed.append(filtered_.entryAt(row));
    }
    return listed;
}

// Exports only what is listed, so the filters and a pending deletion count. Each entry is a line
// with its date and time followed by its text, with a blank line between entries; an empty list
// gives an empty string.
QString HistoryViewState::exportText() const {
    QStringList items;
    for (const TranscriptEntry* entry : listedEntries()) {
        items.append(formats_.dateAndTime(entry->createdAt()) + QLatin1Char('\n') + entry->text());
    }
    return items.join(QStringLiteral("\n\n"));
}

void HistoryViewState::copyExportText() {
    clipboard_.setText(exportText());
}

void HistoryViewState::copy(TranscriptEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    clipboard_.setText(entry->text());
    entry->setCopiedToClipboard(true);
    history_.save();
}

void HistoryViewState::toggleFavorite(TranscriptEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    entry->setFavorite(!entry->favorite());
    history_.save();
}

void HistoryViewState::deleteEntry(TranscriptEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    // Only one deletion can be pending, so the earlier one is carried out now and can no longer be
    // undone.
    if (pendingDeletedID_) {
        finalizePendingDeletion(*pendingDeletedID_);
    }
    setPendingDeletedID(entry->id());
    pendingDeleteTaskID_ = entry->id();
    pendingDeleteTask_.start();
}

void HistoryViewState::undoDelete() {
    // The entry never left the history, so stopping the timer and listing it again is all there is
    // to undo.
    cancelPendingDeleteTask();
    setPendingDeletedID(std::nullopt);
}

// Takes the id by value, because callers pass the very fields that are cleared below.
void HistoryViewState::finalizePendingDeletion(qint64 id) {
    // Also true when nothing is pending, so a repeated call does nothing.
    if (pendingDeletedID_ != id) {
        return;
    }
    cancelPendingDeleteTask();
    // This unhides the row, so the filtered list may announce it as inserted just before the
    // history is told to delete it.
    setPendingDeletedID(std::nullopt);
    // Nothing to delete when the entry has gone some other way meanwhile.
    if (TranscriptEntry* entry = history_.entry(id)) {
        history_.deleteEntry(entry);
        history_.save();
    }
}

void HistoryViewState::deleteAll() {
    // The batch takes the pending entry with it.
    cancelPendingDeleteTask();
    setPendingDeletedID(std::nullopt);
    history_.deleteAll();
    history_.save();
}

void HistoryViewState::disappear() {
    if (pendingDeletedID_) {
        finalizePendingDeletion(*pendingDeletedID_);
    }
}

void HistoryViewState::openDetail(TranscriptEntry* entry) {
    detail_.open(entry);
}

// Keeps the filter's hidden entry equal to the pending id; setting the field directly would leave
// the wrong row hidden.
void HistoryViewState::setPendingDeletedID(std::optional<qint64> id) {
    if (pendingDeletedID_ == id) {
        return;
    }
    pendingDeletedID_ = id;
    filtered_.setHiddenEntry(id);
    emit pendingDeletedIDChanged();
}

void HistoryViewState::cancelPendingDeleteTask() {
    pendingDeleteTask_.stop();
    pendingDeleteTaskID_ = 0;
}

void HistoryViewState::refresh() {
    bool hasFavorites = false;
    // Looks through the full list, so favourites that the search or a pending deletion hides still
    // count, and stops at the first one found.
    for (int row = 0; row < entries_.rowCount() && !hasFavorites; ++row) {
        hasFavorites = entries_.entryAt(row)->favorite();
    }
    if (hadEntries_ != hasEntries()) {
        // Here and below, the remembered value is stored before the signal, so a handler that
        // leads back into refresh() does not announce the same change twice.
        hadEntries_ = hasEntries();
        emit hasEntriesChanged();
    }
    if (hasFavorites_ != hasFavorites) {
        hasFavorites_ = hasFavorites;
        emit hasFavoritesChanged();
    }
    if (hadListedEntries_ != hasListedEntries()) {
        hadListedEntries_ = hasListedEntries();
        emit hasListedEntriesChanged();
    }
    if (showedEmptyFavorites_ != showsEmptyFavorites()) {
        showedEmptyFavorites_ = showsEmptyFavorites();
        emit showsEmptyFavoritesChanged();
    }
}

} // namespace tolvan
