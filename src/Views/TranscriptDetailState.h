#pragma once

#include "Models/TranscriptEntry.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tolvan {

class TranscriptHistory;
class PlatformClipboard;

// The transcript detail screen's state and operations: one stored transcript, read or edited
// in place. Edits go through the edit policy; only Done saves them, and going back drops them.
// The History screen keeps one and opens it on the entry the user clicked.
class TranscriptDetailState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A TranscriptDetailState comes from its HistoryViewState.")
    // Null while the screen is closed.
    Q_PROPERTY(tolvan::TranscriptEntry* entry READ entry NOTIFY entryChanged)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY isEditingChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    // The editor's focus, both ways: starting an edit gives it, Done takes it away.
    Q_PROPERTY(
        bool editorFocused READ editorFocused WRITE setEditorFocused NOTIFY editorFocusedChanged)
    // The draft while editing, otherwise the stored text.
    Q_PROPERTY(QString currentText READ currentText NOTIFY currentTextChanged)

public:
    TranscriptDetailState(TranscriptHistory& history, PlatformClipboard& clipboard,
                          QObject* parent = nullptr);

    TranscriptEntry* entry() const { return entry_; }
    bool isEditing() const { return isEditing_; }
    QString draft() const { return draft_; }
    bool editorFocused() const { return editorFocused_; }
    QString currentText() const { return currentText_; }

    void setDraft(const QString& draft);
    void setEditorFocused(bool focused);

    // The screen comes, in reading mode, for this entry.
    void open(TranscriptEntry* entry);
    // Back to the list: an unsaved draft is dropped.
    Q_INVOKABLE void close();
    // The Edit/Done button.
    Q_INVOKABLE void toggleEditing();
    Q_INVOKABLE void commitEdit();
    // The menu's Copy: the text shown, draft included, and the entry is marked as copied.
    Q_INVOKABLE void copy();
    // The share menu's Copy: the text shown, nothing else.
    Q_INVOKABLE void copyToShare();

signals:
    void entryChanged();
    void isEditingChanged();
    void draftChanged();
    void editorFocusedChanged();
    void currentTextChanged();

private:
    void setEntry(TranscriptEntry* entry);
    void setIsEditing(bool editing);
    void refreshCurrentText();

    TranscriptHistory& history_;
    PlatformClipboard& clipboard_;
    QPointer<TranscriptEntry> entry_;
    bool isEditing_ = false;
    QString draft_;
    bool editorFocused_ = false;
    QString currentText_;
};

} // namespace tolvan
