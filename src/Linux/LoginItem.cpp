/*
 * Keeps the login setting as a desktop entry on disk and reports its state to the interface.
 * Setting it writes or removes the entry, records the error text or clears it, and then reads the
 * entry back, so the reported state follows the file and not the request. An entry counts as
 * enabled when it is a regular file that no recognised key switches off. Change signals are sent
 * only when a value really differs.
 */
#include "Linux/LoginItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>

namespace tolvan {

namespace {

// A string value of a desktop entry: backslashes and control characters escaped.
QString escapedValue(const QString& text) {
    QString escaped;
    for (const QChar character : text) {
        switch (character.unicode()) {
        case '\\':
            escaped += QStringLiteral("\\\\");
            break;
        case '\n':
            escaped += QStringLiteral("\\n");
            break;
        case '\t':
            escaped += QStringLiteral("\\t");
            break;
        case '\r':
            escaped += QStringLiteral("\\r");
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

// One argument of an Exec line: quoted when it holds a character the launcher would otherwise
// split on or expand, and with `%` doubled so that it is not read as a field code.
QString execArgument(const QString& argument) {
    // Whitespace, quotes and shell characters call for quoting. Within the quotes only the double
    // quote, backtick, dollar sign and backslash also need a backslash. A percent sign is doubled
    // either way but does not itself cause quoting, so /opt/50% becomes /opt/50%%.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool needsQuotes = std::any_of(argument.begin(), argument.end(), [](QChar character) {
        return reserved.contains(character);
    });
    QString quoted;
    for (const QChar character : argument) {
        if (character == QLatin1Char('%')) {
            quoted += QStringLiteral("%%");
        } else if (needsQuotes && QStringLiteral("\"`$\\").contains(character)) {
            quoted += QLatin1Char('\\') + character;
        } else {
            quoted += character;
        }
    }
    return needsQuotes ? QLatin1Char('"') + quoted + QLatin1Char('"') : quoted;
}

// Desktops switch an entry off without deleting it: with Hidden (the autostart standard) or
// with their own key.
bool isSwitchedOff(const QString& entryPath) {
    QFile file(entryPath);
    // An entry that cannot be opened counts as not switched off, so isActiveEntry() then goes by
    // its presence alone.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return false;
    }
    QTextStream lines(&file);
    bool inMainGroup = false;
    QString line;
    while (lines.readLineInto(&line)) {
        if (line.startsWith(QLatin1Char('['))) {
            // Keys count only inside the main group; a Hidden line under another group, such as a
            // desktop action, is ignored.
            inMainGroup = line.trimmed() == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inMainGroup || equals < 0) {
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if ((key == QStringLiteral("Hidden") && value == QStringLiteral("true")) ||
            (key == QStringLiteral("X-GNOME-Autostart-enabled") &&
             value == QStringLiteral("false"))) {
            return true;
        }
    }
    return false;
}

bool isActiveEntry(const QString& entryPath) {
    return QFileInfo(entryPath).isFile() && !isSwitchedOff(entryPath);
}

} // namespace

QString LoginItem::defaultEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/app.tolvan.Tolvan.desktop");
}

// entryPath_ is declared before isEnabled_ and so is already set when the entry is looked at.
LoginItem::LoginItem(const QString& entryPath, const QString& executable, QObject* parent)
    : QObject(parent)
    , entryPath_(entryPath)
    , executable_(executable)
    , isEnabled_(isActiveEntry(entryPath_)) {}

void LoginItem::setEnabled(bool enabled) {
    // Both helpers return an empty string on success, which clears the message of an earlier
    // failure.
    const QString error = enabled ? writeEntry() : removeEntry();
    setErrorMessage(error);
    refresh();
}

void LoginItem::refresh() {
    const bool enabled = isActiveEntry(entryPath_);
    if (enabled != isEnabled_) {
        isEnabled_ = enabled;
        Q_EMIT isEnabledChanged();
    }
}

// Written whole and renamed into place, so a session starting meanwhile never reads half an entry.
QString LoginItem::writeEntry() const {
    const QString directory = QFileInfo(entryPath_).absolutePath();
    if (!QDir().mkpath(directory)) {
        return tr("Couldn't create the folder %1.").arg(directory);
    }
    QSaveFile file(entryPath_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return tr("Couldn't write %1: %2").arg(entryPath_, file.errorString());
    }
    QTextStream entry(&file);
    // TryExec is a plain path and gets only the value escaping. Exec is a command line, so its
    // argument is quoted first and the result escaped as a value, the reverse of how a launcher
    // undoes them. For /opt/a$b the quoting gives "/opt/a\$b" and the escaping then "/opt/a\\$b".
    entry << "[Desktop Entry]\n"
          << "Type=Application\n"
          << "Name=Tolvan\n"
          << "Comment=Starts Tolvan in the tray so that its dictation shortcut works\n"
          << "Icon=app.tolvan.Tolvan\n"
          << "TryExec=" << escapedValue(executable_) << '\n'
          << "Exec=" << escapedValue(execArgument(executable_)) << " --hidden\n"
          << "Terminal=false\n";
    // The stream buffers its text, which must reach the file before the commit renames it.
    entry.flush();
    // The commit also fails if an earlier write did, and the previous entry then stays in place.
    if (!file.commit()) {
        return tr("Couldn't write %1: %2").arg(entryPath_, file.errorString());
    }
    return {};
}

QString LoginItem::removeEntry() const {
    QFile file(entryPath_);
    // An entry that is already gone counts as removed.
    if (file.exists() && !file.remove()) {
        return tr("Couldn't remove %1: %2").arg(entryPath_, file.errorString());
    }
    return {};
}

void LoginItem::setErrorMessage(const QString& message) {
    if (message != errorMessage_) {
        errorMessage_ = message;
        Q_EMIT errorMessageChanged();
    }
}

} // namespace tolvan
