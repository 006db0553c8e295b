#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvan {

class AppSettings;

// The editor of one word list of the settings: adds a trimmed entry unless the list already
// holds it in any case, removes chosen rows, and resets to a given list. Every change is one
// write of the whole list into the settings.
class StringListEditorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A StringListEditorState comes from its SettingsViewState.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString prompt READ prompt CONSTANT)
    Q_PROPERTY(QString footer READ footer CONSTANT)
    Q_PROPERTY(QStringList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    // "3 entries"; empty while the list is.
    Q_PROPERTY(QString countHeader READ countHeader NOTIFY itemsChanged)
    // The text in the input field.
    Q_PROPERTY(QString newItem READ newItem WRITE setNewItem NOTIFY newItemChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY newItemChanged)
    // There is a list to reset to and the list differs from it.
    Q_PROPERTY(bool canReset READ canReset NOTIFY itemsChanged)

public:
    struct Texts {
        QString title;
        // The input field's placeholder.
        QString prompt;
        // Said under the input field.
        QString footer;
    };

    // The list of the settings that is edited: its getter, setter and change signal.
    struct Binding {
        QStringList (AppSettings::*read)() const;
        void (AppSettings::*write)(const QStringList&);
        void (AppSettings::*changed)();
    };

    // Without resetDefaults there is no reset.
    StringListEditorState(AppSettings& settings, Binding items, Texts texts,
                          std::optional<QStringList> resetDefaults, QObject* parent = nullptr);

    QString title() const { return texts_.title; }
    QString prompt() const { return texts_.prompt; }
    QString footer() const { return texts_.footer; }
    QStringList items() const;
    int count() const { return static_cast<int>(items().size()); }
    QString countHeader() const;
    QString newItem() const { return newItem_; }
    void setNewItem(const QString& text);
    bool canAdd() const { return !newItem_.trimmed().isEmpty(); }
    bool canReset() const;

    // Return in the field or the add button: appends the trimmed text unless it is blank or
    // already there ignoring case. The field is emptied either way.
    Q_INVOKABLE void add();
    // The entries at these positions, in one write; positions outside the list are skipped.
    Q_INVOKABLE void remove(const QList<int>& rows);
    Q_INVOKABLE void reset();
    // Each time the editor is opened its field starts empty.
    Q_INVOKABLE void discardNewItem();

signals:
    void itemsChanged();
    void newItemChanged();

private:
    AppSettings& settings_;
    Binding binding_;
    Texts texts_;
    std::optional<QStringList> resetDefaults_;
    QString newItem_;
};

} // namespace tolvan
