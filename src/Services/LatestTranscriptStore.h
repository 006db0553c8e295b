#pragma once

#include "Services/PlatformPreferencesStore.h"

#include <QString>

#include <optional>

namespace tolvan {

// The last delivered or committed transcript, kept in the per-user preferences store so that
// the copy-latest action can read it from another process and after a restart.
class LatestTranscriptStore {
public:
    explicit LatestTranscriptStore(PlatformPreferencesStore& preferences)
        : preferences_(&preferences) {}

    // Stored unchanged, trailing space included.
    void save(const QString& text) const;
    // The stored text without surrounding white space and line breaks; nothing when there is no
    // stored text or it is blank.
    std::optional<QString> load() const;

private:
    PlatformPreferencesStore* preferences_;
};

} // namespace tolvan
