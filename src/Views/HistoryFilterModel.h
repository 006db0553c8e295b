#pragma once

#include "Views/LocalizedSearch.h"

#include <QAbstractListModel>
#include <QString>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tolvan {

class TranscriptEntry;
class TranscriptHistoryModel;

// The history as the History screen lists it: the live list in its order, without the entry
// whose deletion may still be undone, only favourites when asked, and only texts that contain
// the search text by the locale's case-insensitive rules. Rows have the live list's roles.
//
// A new search or favourites filter resets the list: a list view then redraws only the cards it
// shows, where row-by-row changes would make it follow thousands of them. Everything else, a
// hidden entry and each change of the live list, arrives row by row, so it can be animated.
class HistoryFilterModel : public QAbstractListModel {
    Q_OBJECT

public:
    HistoryFilterModel(TranscriptHistoryModel& entries, const QLocale& locale,
                       QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Used as typed: neither trimmed nor otherwise cleaned.
    void setSearchText(const QString& text);
    void setFavoritesOnly(bool favoritesOnly);
    void setHiddenEntry(std::optional<qint64> id);

    TranscriptEntry* entryAt(int row) const;

private:
    bool accepts(const TranscriptEntry& entry) const;
    const std::u16string& searchKeyOf(const TranscriptEntry& entry) const;
    void refilter();
    // Brings one live-list row into, out of or up to date in the list; `roles` changed.
    void updateSourceRow(int sourceRow, const QList<int>& roles = {});
    void updateEntry(std::optional<qint64> id);
    // Where the live-list row is or would be listed.
    int positionOf(int sourceRow) const;

    void sourceRowsInserted(int first, int last);
    void sourceRowsAboutToBeRemoved(int first, int last);
    void sourceRowsRemoved(int first, int last);
    void sourceDataChanged(int first, int last, const QList<int>& roles);

    TranscriptHistoryModel& entries_;
    LocalizedSearch search_;
    QString searchText_;
    std::u16string queryKey_;
    bool favoritesOnly_ = false;
    std::optional<qint64> hiddenID_;
    // The live-list rows listed, in ascending order.
    std::vector<int> rows_;
    // Each text's search key, made when first searched and dropped when the text changes.
    mutable std::unordered_map<qint64, std::u16string> searchKeys_;
};

} // namespace tolvan
