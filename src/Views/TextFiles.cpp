#include "Views/TextFiles.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace tolvan {

QUrl TextFiles::suggestedFile(const QString& name) {
    QDir folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (!folder.exists()) {
        folder = QDir::home();
    }
    return QUrl::fromLocalFile(folder.filePath(name));
}

QString TextFiles::write(const QUrl& file, const QString& text) {
    QString path = file.toLocalFile();
    // Qt's own file dialog hands back a bare absolute path for a file it is to create.
    if (path.isEmpty() && file.scheme().isEmpty() && QDir::isAbsolutePath(file.path())) {
        path = file.path();
    }
    if (path.isEmpty()) {
        return tr("Only files on this computer can be written.");
    }
    QSaveFile saved(path);
    if (!saved.open(QIODevice::WriteOnly)) {
        return saved.errorString();
    }
    saved.write(text.toUtf8());
    if (!saved.commit()) {
        return saved.errorString();
    }
    return {};
}

} // namespace tolvan
