/*
 * Edits one string list of the settings, reached through the member pointers in the binding, so
 * the same code can serve different lists. The list itself is not stored here: adding and removing
 * read it, build a changed copy and write that back whole, and the settings' change signal then
 * tells the view.
 */
#include "Views/StringListEditorState.h"

#include "Services/AppSettings.h"

#include <QSet>

#include <utility>

namespace tolvan {

StringListEditorState::StringListEditorState(AppSettings& settings, Binding items, Texts texts,
                                             std::optional<QStringList> resetDefaults,
                                             QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , binding_(items)
    , texts_(std::move(texts))
    , resetDefaults_(std::move(resetDefaults)) {
    connect(&settings_, binding_.changed, this, &StringListEditorState::itemsChanged);
}

QStringList StringListEditorState::items() const {
    return (settings_.*binding_.read)();
}

QString StringListEditorState::countHeader() const {
    const int entries = count();
    if (entries == 0) {
        return QString();
    }
    // English, the source language, has no catalog for its plurals, so the singular is a text
    // of its own.
    return entries == 1 ? tr("1 entry") : tr("%n entries", nullptr, entries);
}

void StringListEditorState::setNewItem(const QString& text) {
    if (newItem_ != text) {
        newItem_ = text;
        emit newItemChanged();
    }
}

// The comparison minds order and case, so reordered defaults can still be reset; without defaults
// this is false.
bool StringListEditorState::canReset() const {
    return resetDefaults_ && items() != *resetDefaults_;
}

void StringListEditorState::add() {
    const QString entry = newItem_.trimmed();
    QStringList list = items();
    // With "Um" in the list, " um " is trimmed, found to be a duplicate and dropped.
    if (entry.isEmpty() || list.contains(entry, Qt::CaseInsensitive)) {
        discardNewItem();
        return;
    }
    list.append(entry);
    (settings_.*binding_.write)(list);
    discardNewItem();
}

void StringListEditorState::remove(const QList<int>& rows) {
    // Rows are matched against the unchanged list, so indexes don't shift during removal. Rows 2,
    // 0, 2 and 9 of a, b, c leave b: repeats and rows out of range have no effect.
    const QSet<int> chosen(rows.begin(), rows.end());
    const QStringList list = items();
    QStringList kept;
    for (int row = 0; row < list.size(); ++row) {
        if (!chosen.contains(row)) {
            kept.append(list.at(row));
        }
    }
    if (kept.size() != list.size()) {
        (settings_.*binding_.write)(kept);
    }
}

void StringListEditorState::reset() {
    if (resetDefaults_) {
        (settings_.*binding_.write)(*resetDefaults_);
    }
}

void StringListEditorState::discardNewItem() {
    setNewItem(QString());
}

} // namespace tolvan
