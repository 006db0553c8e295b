#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

namespace tolvan {

class TranscriptHistory;

// The stored values of an entry that can change after creation.
enum class TranscriptProperty { text, duration, source, copiedToClipboard, favorite };

// One stored transcript. Screens hold the very object the store holds, so a write through one
// holder is seen by all; identity is the store-assigned id, never the contents.
class TranscriptEntry : public QObject {
    Q_OBJECT
    // Not "id", which QML keeps for its own object names.
    Q_PROPERTY(qint64 entryID READ id NOTIFY idChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QDateTime createdAt READ createdAt CONSTANT)
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool copiedToClipboard READ copiedToClipboard WRITE setCopiedToClipboard NOTIFY
                   copiedToClipboardChanged)
    Q_PROPERTY(bool favorite READ favorite WRITE setFavorite NOTIFY favoriteChanged)

public:
    TranscriptEntry(QString text, const QDateTime& createdAt, double duration, QString source,
                    bool copiedToClipboard, bool favorite);

    // 0 until the entry is inserted into the history.
    qint64 id() const { return id_; }
    QString text() const { return text_; }
    QDateTime createdAt() const { return createdAt_; }
    double duration() const { return duration_; }
    QString source() const { return source_; }
    bool copiedToClipboard() const { return copiedToClipboard_; }
    bool favorite() const { return favorite_; }

    void setText(const QString& text);
    void setDuration(double duration);
    void setSource(const QString& source);
    void setCopiedToClipboard(bool copiedToClipboard);
    void setFavorite(bool favorite);

signals:
    void idChanged();
    void textChanged();
    void durationChanged();
    void sourceChanged();
    void copiedToClipboardChanged();
    void favoriteChanged();

private:
    friend class TranscriptHistory;

    void didChange(TranscriptProperty property);

    qint64 id_ = 0;
    TranscriptHistory* history_ = nullptr;
    QString text_;
    QDateTime createdAt_;
    double duration_;
    QString source_;
    bool copiedToClipboard_;
    bool favorite_;
};

} // namespace tolvan
