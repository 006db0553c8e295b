#include "Linux/JsonPreferencesStore.h"

#include "Models/PrivateFiles.h"
#include "Services/SettingsLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <type_traits>

namespace tolvan {

namespace {

constexpr QFile::Permissions fileMode = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions directoryMode = fileMode | QFile::ExeOwner;

// JSON has only numbers; one with an integral value within 64 bits is an integer.
// toInteger() gives 0 for a number that is fractional or out of range, which then differs.
std::optional<qint64> integralValue(const QJsonValue& value) {
    const qint64 integer = value.toInteger();
    if (static_cast<double>(integer) != value.toDouble()) {
        return std::nullopt;
    }
    return integer;
}

std::optional<QStringList> stringList(const QJsonArray& array) {
    QStringList list;
    for (const QJsonValue& item : array) {
        if (!item.isString()) {
            return std::nullopt;
        }
        list.append(item.toString());
    }
    return list;
}

std::optional<PreferenceValue> preferenceValue(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return integralValue(value);
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array:
        return stringList(value.toArray());
    default:
        return std::nullopt;
    }
}

QJsonValue jsonValue(const PreferenceValue& value) {
    return std::visit(
        [](const auto& typed) {
            if constexpr (std::is_same_v<std::decay_t<decltype(typed)>, QStringList>) {
                return QJsonValue(QJsonArray::fromStringList(typed));
            } else {
                return QJsonValue(typed);
            }
        },
        value);
}

} // namespace

QString JsonPreferencesStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tolvan/preferences.json");
}

JsonPreferencesStore::JsonPreferencesStore(const QString& filePath)
    : filePath_(filePath) {
    keepFolderPrivate(QFileInfo(filePath_).absolutePath());
    keepFilePrivate(filePath_);
    read();
    // Set aside now, so the user can be told where it is.
    if (fileIsUnreadable_) {
        unreadableFileKeptAs_ = filePath_;
        moveUnreadableFileAside();
    }
}

std::optional<PreferenceValue> JsonPreferencesStore::object(const QString& key) const {
    const auto found = values_.constFind(key);
    if (found == values_.constEnd()) {
        return std::nullopt;
    }
    return preferenceValue(*found);
}

void JsonPreferencesStore::setObject(const QString& key, const PreferenceValue& value) {
    values_.insert(key, jsonValue(value));
    write();
}

void JsonPreferencesStore::read() {
    if (!QFileInfo::exists(filePath_)) {
        return;
    }
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings, "Cannot read %s: %s; using the defaults", qUtf8Printable(filePath_),
                  qUtf8Printable(file.errorString()));
        fileIsUnreadable_ = true;
        return;
    }
    const QByteArray bytes = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (file.error() != QFile::NoError || error.error != QJsonParseError::NoError ||
        !document.isObject()) {
        qCWarning(lcSettings, "%s is not a preferences object (%s); using the defaults",
                  qUtf8Printable(filePath_), qUtf8Printable(error.errorString()));
        fileIsUnreadable_ = true;
        return;
    }
    values_ = document.object();
}

// Write the whole object to a temporary file, flush it to disk and rename it over the old one,
// so that a crash at any moment leaves either the previous file or the new one.
void JsonPreferencesStore::write() {
    if (fileIsUnreadable_ && !moveUnreadableFileAside()) {
        return;
    }
    const QString directory = QFileInfo(filePath_).absolutePath();
    if (!QFileInfo::exists(directory)) {
        if (!QDir().mkpath(directory)) {
            return;
        }
        QFile::setPermissions(directory, directoryMode);
    }
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(fileMode)) {
        qCWarning(lcSettings, "Cannot write %s: %s", qUtf8Printable(filePath_),
                  qUtf8Printable(file.errorString()));
        return;
    }
    file.write(QJsonDocument(values_).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        qCWarning(lcSettings, "Cannot save %s: %s", qUtf8Printable(filePath_),
                  qUtf8Printable(file.errorString()));
    }
}

// The file may still hold the user's preferences in a form we cannot read, so it is renamed,
// never replaced. Earlier copies are kept too: the first free name is taken.
bool JsonPreferencesStore::moveUnreadableFileAside() {
    if (!QFileInfo::exists(filePath_)) {
        fileIsUnreadable_ = false;
        return true;
    }
    const QString base = filePath_ + QStringLiteral(".corrupt");
    QString target = base;
    for (int number = 1; QFileInfo::exists(target); ++number) {
        target = base + QLatin1Char('.') + QString::number(number);
    }
    if (!QFile::rename(filePath_, target)) {
        qCWarning(lcSettings, "Cannot move the unreadable %s aside", qUtf8Printable(filePath_));
        return false;
    }
    unreadableFileKeptAs_ = target;
    fileIsUnreadable_ = false;
    return true;
}

} // namespace tolvan
