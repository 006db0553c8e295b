#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tolvan {

// The share menu's "Save as Text File…": where the file dialog starts, and the writing.
class TextFiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A file of that name in the user's documents folder, or in the home folder without one.
    Q_INVOKABLE static QUrl suggestedFile(const QString& name);
    // Writes the text as UTF-8, replacing the file whole or not at all. Returns why it failed,
    // or an empty text when it did not.
    Q_INVOKABLE static QString write(const QUrl& file, const QString& text);
};

} // namespace tolvan
