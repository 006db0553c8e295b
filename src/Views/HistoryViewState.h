#pragma once

#include "Models/TranscriptEntry.h"
#include "Models/TranscriptHistoryModel.h"
#include "Views/HistoryFilterModel.h"
#include "Views/TranscriptDetailState.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace tolvan {

class TranscriptHistory;
class PlatformClipboard;
class TranscriptFormats;

// The History screen's state and operations: the stored transcripts as listed (searched, maybe
// favourites only, without the one whose deletion can still be undone), favourites, copying,
// deleting with a few seconds to undo, deleting everything, and the text of an export. Every
// change goes to the store at once; a failed save is told by the StorageNotices. Main thread
// only.
class HistoryViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A HistoryViewState comes from the app.")
    // The cards, newest first; each row has the live list's roles.
    Q_PROPERTY(QAbstractItemModel* filtered READ filtered CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(
        bool favoritesOnly READ favoritesOnly WRITE setFavoritesOnly NOTIFY favoritesOnlyChanged)
    Q_PROPERTY(bool confirmDeleteAll READ confirmDeleteAll WRITE setConfirmDeleteAll NOTIFY
                   confirmDeleteAllChanged)
    // The undo banner shows while a deletion is pending.
    Q_PROPERTY(bool hasPendingDeletion READ hasPendingDeletion NOTIFY pendingDeletedIDChanged)
    // The store has an entry, the pending one included: "Delete all" is enabled.
    Q_PROPERTY(bool hasEntries READ hasEntries NOTIFY hasEntriesChanged)
    Q_PROPERTY(bool hasFavorites READ hasFavorites NOTIFY hasFavoritesChanged)
    // The list shows a card: "Export all" is enabled.
    Q_PROPERTY(bool hasListedEntries READ hasListedEntries NOTIFY hasListedEntriesChanged)
    // Which empty state the screen shows instead of the list, if any.
    Q_PROPERTY(bool showsEmptyHistory READ showsEmptyHistory NOTIFY hasEntriesChanged)
    Q_PROPERTY(bool showsEmptyFavorites READ showsEmptyFavorites NOTIFY showsEmptyFavoritesChanged)
    // The detail screen opened from a card.
    Q_PROPERTY(tolvan::TranscriptDetailState* detail READ detail CONSTANT)

public:
    static constexpr std::chrono::milliseconds defaultUndoWindow{4000};

    // `formats` gives the export its dates and the search its locale.
    HistoryViewState(TranscriptHistory& history, PlatformClipboard& clipboard,
                     const TranscriptFormats& formats,
                     std::chrono::milliseconds undoWindow = defaultUndoWindow,
                     QObject* parent = nullptr);

    QAbstractItemModel* filtered() { return &filtered_; }
    QString searchText() const { return searchText_; }
    bool favoritesOnly() const { return favoritesOnly_; }
    bool confirmDeleteAll() const { return confirmDeleteAll_; }
    std::optional<qint64> pendingDeletedID() const { return pendingDeletedID_; }
    bool hasPendingDeletion() const { return pendingDeletedID_.has_value(); }
    bool hasEntries() const { return entries_.rowCount() > 0; }
    bool hasFavorites() const { return hasFavorites_; }
    bool hasListedEntries() const { return filtered_.rowCount() > 0; }
    bool showsEmptyHistory() const { return !hasEntries(); }
    bool showsEmptyFavorites() const { return hasEntries() && favoritesOnly_ && !hasFavorites_; }
    TranscriptDetailState* detail() { return &detail_; }

    void setSearchText(const QString& text);
    void setFavoritesOnly(bool favoritesOnly);
    void setConfirmDeleteAll(bool confirm);

    // The entries the list shows, in its order.
    QList<TranscriptEntry*> listedEntries() const;
    // Each listed entry's creation time, a line break and its text, one empty line between them.
    Q_INVOKABLE QString exportText() const;
    // The share menu's Copy.
    Q_INVOKABLE void copyExportText();

    Q_INVOKABLE void copy(tolvan::TranscriptEntry* entry);
    Q_INVOKABLE void toggleFavorite(tolvan::TranscriptEntry* entry);
    // Hides the entry at once and deletes it for good once the undo window has passed; a
    // deletion still pending is made final first.
    Q_INVOKABLE void deleteEntry(tolvan::TranscriptEntry* entry);
    Q_INVOKABLE void undoDelete();
    // Deletes the pending entry for good, if it is still the one with this id.
    Q_INVOKABLE void finalizePendingDeletion(qint64 id);
    Q_INVOKABLE void deleteAll();
    // The list went off the screen: a pending deletion becomes final.
    Q_INVOKABLE void disappear();
    // A card was clicked.
    Q_INVOKABLE void openDetail(tolvan::TranscriptEntry* entry);

signals:
    void searchTextChanged();
    void favoritesOnlyChanged();
    void confirmDeleteAllChanged();
    void pendingDeletedIDChanged();
    void hasEntriesChanged();
    void hasFavoritesChanged();
    void hasListedEntriesChanged();
    void showsEmptyFavoritesChanged();

private:
    void setPendingDeletedID(std::optional<qint64> id);
    void cancelPendingDeleteTask();
    void refresh();

    TranscriptHistory& history_;
    PlatformClipboard& clipboard_;
    const TranscriptFormats& formats_;
    TranscriptHistoryModel entries_;
    HistoryFilterModel filtered_;
    TranscriptDetailState detail_;

    QString searchText_;
    bool favoritesOnly_ = false;
    bool confirmDeleteAll_ = false;
    std::optional<qint64> pendingDeletedID_;
    // The pending deletion's timer, and the entry it will delete.
    QTimer pendingDeleteTask_;
    qint64 pendingDeleteTaskID_ = 0;

    // The derived values last announced.
    bool hadEntries_ = false;
    bool hasFavorites_ = false;
    bool hadListedEntries_ = false;
    bool showedEmptyFavorites_ = false;
};

} // namespace tolvan
