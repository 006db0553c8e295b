/*
 * Holds preferences in a hash in memory, where setting a key again replaces its value and an unset
 * key reads as nothing.
 */
#include "Services/InMemoryPreferencesStore.h"

namespace tolvan {

std::optional<PreferenceValue> InMemoryPreferencesStore::object(const QString& key) const {
    const auto found = values_.constFind(key);
    if (found == values_.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

void InMemoryPreferencesStore::setObject(const QString& key, const PreferenceValue& value) {
    values_.insert(key, value);
}

} // namespace tolvan
