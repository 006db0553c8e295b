#pragma once

#include "Services/PlatformPreferencesStore.h"

#include <QJsonObject>
#include <QString>

namespace tolvan {

// The per-user preferences store as one JSON object in a file, read once when the store is
// made and rewritten atomically on every write. Values of types the store does not know are
// kept in the file untouched. A file that cannot be read or is not a JSON object reads as empty
// and is moved aside at once, never overwritten. The folder and the file are made the user's
// alone when the store is made.
class JsonPreferencesStore final : public PlatformPreferencesStore {
public:
    // $XDG_CONFIG_HOME/tolvan/preferences.json (~/.config when the variable is unset).
    static QString defaultFilePath();

    explicit JsonPreferencesStore(const QString& filePath = defaultFilePath());

    // Where the file that could not be read now is; nothing when it was read, or was not there.
    std::optional<QString> unreadableFileKeptAs() const { return unreadableFileKeptAs_; }

    std::optional<PreferenceValue> object(const QString& key) const override;
    void setObject(const QString& key, const PreferenceValue& value) override;

private:
    void read();
    void write();
    bool moveUnreadableFileAside();

    QString filePath_;
    QJsonObject values_;
    bool fileIsUnreadable_ = false;
    std::optional<QString> unreadableFileKeptAs_;
};

} // namespace tolvan
