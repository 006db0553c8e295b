/*
 * Works out which text to show for the one open entry. The setters return early on an unchanged
 * value and otherwise store it before they signal. Changes of draft, mode or entry, and the
 * entry's own textChanged, end in refreshCurrentText(), the one place that writes currentText_.
 */
#include "Views/TranscriptDetailState.h"

#include "Core/TranscriptEditPolicy.h"
#include "Models/TranscriptHistory.h"
#include "Services/PlatformClipboard.h"

namespace tolvan {

TranscriptDetailState::TranscriptDetailState(TranscriptHistory& history,
                                             PlatformClipboard& clipboard, QObject* parent)
    : QObject(parent)
    , history_(history)
    , clipboard_(clipboard) {}

void TranscriptDetailState::setDraft(const QString& draft) {
    if (draft_ == draft) {
        return;
    }
    draft_ = draft;
    emit draftChanged();
    refreshCurrentText();
}

void TranscriptDetailState::setEditorFocused(bool focused) {
    if (editorFocused_ == focused) {
        return;
    }
    editorFocused_ = focused;
    emit editorFocusedChanged();
}

void TranscriptDetailState::open(TranscriptEntry* entry) {
    // Closing first ends an edit of the previous entry and drops its draft, so even reopening the
    // same entry starts in reading mode.
    close();
    setEntry(entry);
}

void TranscriptDetailState::close() {
    setEditorFocused(false);
    // Editing ends before the draft is cleared: the other way round, refreshCurrentText() would
    // show an empty text for a moment.
    setIsEditing(false);
    setDraft(QString());
    setEntry(nullptr);
}

void TranscriptDetailState::toggleEditing() {
    if (isEditing_) {
        commitEdit();
        return;
    }
    if (entry_ == nullptr) {
        return;
    }
    // Filled before editing starts, as draft_ may still hold the last committed edit, which would
    // otherwise show briefly.
    setDraft(entry_->text());
    setIsEditing(true);
    setEditorFocused(true);
}

void TranscriptDetailState::commitEdit() {
    setEditorFocused(false);
    setIsEditing(false);
    if (entry_ == nullptr) {
        return;
    }
    // draft_ outlives the end of editing, so it can still be read here. No result leaves both
    // entry and history untouched.
    const auto committed = TranscriptEditPolicy::committedText(draft_.toStdU16String(),
                                                               entry_->text().toStdU16String());
    if (!committed) {
        return;
    }
    entry_->setText(QString::fromStdU16String(*committed));
    // A failed save leaves the new text in memory, where the screens show it.
    history_.save();
}

void TranscriptDetailState::copy() {
    if (entry_ == nullptr) {
        return;
    }
    clipboard_.setText(currentText_);
    entry_->setCopiedToClipboard(true);
    history_.save();
}

void TranscriptDetailState::copyToShare() {
    if (entry_ != nullptr) {
        clipboard_.setText(currentText_);
    }
}

void TranscriptDetailState::setEntry(TranscriptEntry* entry) {
    if (entry_ == entry) {
        return;
    }
    // Without this, an entry opened again would be connected twice and refresh twice per change.
    if (entry_ != nullptr) {
        disconnect(entry_, nullptr, this, nullptr);
    }
    entry_ = entry;
    if (entry != nullptr) {
        connect(entry, &TranscriptEntry::textChanged, this,
                &TranscriptDetailState::refreshCurrentText);
    }
    emit entryChanged();
    refreshCurrentText();
}

void TranscriptDetailState::setIsEditing(bool editing) {
    if (isEditing_ == editing) {
        return;
    }
    isEditing_ = editing;
    emit isEditingChanged();
    refreshCurrentText();
}

void TranscriptDetailState::refreshCurrentText() {
    QString text;
    if (isEditing_) {
        text = draft_;
    } else if (entry_ != nullptr) {
        text = entry_->text();
    }
    if (currentText_ == text) {
        return;
    }
    currentText_ = text;
    emit currentTextChanged();
}

} // namespace tolvan
