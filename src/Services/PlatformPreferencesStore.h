#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace tolvan {

// What the per-user preferences store can hold under a key; the type is part of the value.
using PreferenceValue = std::variant<bool, qint64, QString, QStringList>;

// The per-user key–value store behind the settings and the latest transcript. Nothing is ever
// removed from it. Writes report nothing: a failed write only loses persistence.
class PlatformPreferencesStore {
public:
    virtual ~PlatformPreferencesStore() = default;

    // The stored value with its type; nothing for a missing key or a value of no known type.
    virtual std::optional<PreferenceValue> object(const QString& key) const = 0;
    virtual void setObject(const QString& key, const PreferenceValue& value) = 0;

    // False unless a bool is stored.
    bool boolValue(const QString& key) const { return objectAs<bool>(key).value_or(false); }
    std::optional<qint64> integer(const QString& key) const { return objectAs<qint64>(key); }
    std::optional<QString> string(const QString& key) const { return objectAs<QString>(key); }
    std::optional<QStringList> stringList(const QString& key) const {
        return objectAs<QStringList>(key);
    }

    void setBool(const QString& key, bool value) { setObject(key, value); }
    void setInteger(const QString& key, qint64 value) { setObject(key, value); }
    void setString(const QString& key, const QString& value) { setObject(key, value); }
    void setStringList(const QString& key, const QStringList& value) { setObject(key, value); }

private:
    template <typename T> std::optional<T> objectAs(const QString& key) const {
        const std::optional<PreferenceValue> value = object(key);
        if (!value || !std::holds_alternative<T>(*value)) {
            return std::nullopt;
        }
        return std::get<T>(*value);
    }
};

} // namespace tolvan
