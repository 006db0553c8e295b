#pragma once

#include "Services/PlatformPreferencesStore.h"

#include <QHash>

namespace tolvan {

// A preferences store that lives only as long as the object; for tests.
class InMemoryPreferencesStore : public PlatformPreferencesStore {
public:
    std::optional<PreferenceValue> object(const QString& key) const override;
    void setObject(const QString& key, const PreferenceValue& value) override;

private:
    QHash<QString, PreferenceValue> values_;
};

} // namespace tolvan
