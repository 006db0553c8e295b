/*
 * Turns focus changes on the latest card into stored edits. Gaining focus copies the current text
 * into a baseline, keystrokes then change only the current text, and losing focus hands both to
 * TranscriptEditPolicy. What it returns goes to the entry, the history, the latest transcript and,
 * by setting, the clipboard; when it returns nothing, nothing is written.
 */
#include "Views/LatestCardEditor.h"

#include "Core/TranscriptEditPolicy.h"
#include "Models/TranscriptHistory.h"
#include "Services/AppSettings.h"
#include "Services/LatestTranscriptStore.h"
#include "Services/PlatformClipboard.h"

namespace tolvan {

LatestCardEditor::LatestCardEditor(AppSettings& settings, Services services, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , history_(services.history)
    , latestTranscript_(services.latestTranscript)
    , clipboard_(services.clipboard) {}

void LatestCardEditor::show(TranscriptEntry* entry, const QString& text) {
    // The entry goes first, so a listener to lastTranscriptChanged already finds the new entry.
    setLastEntry(entry);
    setLastTranscript(text);
}

void LatestCardEditor::setLastTranscriptText(const QString& text) {
    setLastTranscript(text);
}

void LatestCardEditor::setEditorFocused(bool focused) {
    if (editorFocused_ == focused) {
        return;
    }
    editorFocused_ = focused;
    emit editorFocusedChanged();
    if (focused) {
        editingBaseline_ = lastTranscript_.value_or(QString());
    } else {
        commitEditIfChanged();
    }
}

void LatestCardEditor::commitEditIfChanged() {
    if (!lastTranscript_) {
        return;
    }
    const std::optional<std::u16string> committed = TranscriptEditPolicy::committedText(
        lastTranscript_->toStdU16String(), editingBaseline_.value_or(QString()).toStdU16String());
    if (!committed) {
        return;
    }
    const QString text = QString::fromStdU16String(*committed);
    // The entry may be gone by now; the edit still reaches the latest transcript.
    if (lastEntry_) {
        lastEntry_->setText(text);
    }
    // A failed save leaves the change pending for the next one.
    history_.save();
    latestTranscript_.save(text);
    if (settings_.copyToClipboard()) {
        clipboard_.setText(text);
        // Written with this-> because the local variable `committed` hides the signal of the same
        // name.
        emit this->committed(tr("Edit copied"));
    } else {
        emit this->committed(tr("Edit saved"));
    }
}

void LatestCardEditor::setLastTranscript(const std::optional<QString>& value) {
    if (lastTranscript_ != value) {
        lastTranscript_ = value;
        emit lastTranscriptChanged();
    }
}

void LatestCardEditor::setLastEntry(TranscriptEntry* value) {
    if (lastEntry_ == value) {
        return;
    }
    if (lastEntry_) {
        // Otherwise the old entry's later destruction would announce a change although lastEntry_
        // points elsewhere.
        disconnect(lastEntry_, &QObject::destroyed, this, nullptr);
    }
    lastEntry_ = value;
    // Deleting the entry from the history destroys it, and lastEntry becomes nothing.
    if (value != nullptr) {
        connect(value, &QObject::destroyed, this, &LatestCardEditor::lastEntryChanged);
    }
    emit lastEntryChanged();
}

} // namespace tolvan
