#pragma once

#include <QAbstractListModel>

#include <vector>

namespace tolvan {

class TranscriptHistory;
class TranscriptEntry;
enum class TranscriptProperty;

// The live list of every entry in the history, newest first; it follows each insertion, deletion
// and property write at once. It must not outlive the history.
class TranscriptHistoryModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        TextRole = Qt::UserRole + 1,
        CreatedAtRole,
        DurationRole,
        SourceRole,
        CopiedToClipboardRole,
        FavoriteRole,
        EntryIDRole,
        EntryRole,
    };
    Q_ENUM(Role)

    explicit TranscriptHistoryModel(TranscriptHistory& history, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    TranscriptEntry* entryAt(int row) const;

private:
    void entryInserted(TranscriptEntry* entry);
    void entryDeleted(TranscriptEntry* entry);
    void allEntriesDeleted();
    void entryChanged(TranscriptEntry* entry, TranscriptProperty property);
    int rowOf(const TranscriptEntry* entry) const;

    std::vector<TranscriptEntry*> entries_;
};

} // namespace tolvan
