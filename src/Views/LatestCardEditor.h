#pragma once

#include "Models/TranscriptEntry.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace tolvan {

class AppSettings;
class LatestTranscriptStore;
class TranscriptHistory;
class PlatformClipboard;

// The Record screen's latest card: the latest transcript and its history entry, edited in place.
// An edit is committed when the editor loses focus, unless it is unchanged or blank: into the
// entry, as the latest transcript, and onto the clipboard when the user wants that. Main thread.
class LatestCardEditor : public QObject {
    Q_OBJECT

public:
    struct Services {
        TranscriptHistory& history;
        LatestTranscriptStore& latestTranscript;
        PlatformClipboard& clipboard;
    };

    LatestCardEditor(AppSettings& settings, Services services, QObject* parent = nullptr);

    std::optional<QString> lastTranscript() const { return lastTranscript_; }
    // Nothing once that entry was deleted from the history.
    TranscriptEntry* lastEntry() const { return lastEntry_; }
    bool editorFocused() const { return editorFocused_; }

    // A new latest transcript, from a take of either control.
    void show(TranscriptEntry* entry, const QString& text);
    // The editor's text on every keystroke.
    void setLastTranscriptText(const QString& text);
    // Gaining focus takes the editor's text as the baseline; losing it commits a changed edit.
    void setEditorFocused(bool focused);
    // Stores a changed, non-blank edit.
    void commitEditIfChanged();

signals:
    void lastTranscriptChanged();
    void lastEntryChanged();
    void editorFocusedChanged();
    // An edit was stored; the status says where it went.
    void committed(const QString& status);

private:
    void setLastTranscript(const std::optional<QString>& value);
    void setLastEntry(TranscriptEntry* value);

    AppSettings& settings_;
    TranscriptHistory& history_;
    LatestTranscriptStore& latestTranscript_;
    PlatformClipboard& clipboard_;

    std::optional<QString> lastTranscript_;
    QPointer<TranscriptEntry> lastEntry_;
    std::optional<QString> editingBaseline_;
    bool editorFocused_ = false;
};

} // namespace tolvan
