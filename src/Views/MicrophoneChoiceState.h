#pragma once

#include "Services/PlatformInputDevices.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tolvan {

class AppSettings;

// The Settings screen's "Microphone" row: "System default" and then the connected inputs by
// description, kept in step with the sound system; the choice goes to the settings by the
// input's name. A chosen input that is not connected stays listed, marked so. The level of the
// highlighted entry is metered only while the screen asks for it. Main thread only.
class MicrophoneChoiceState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A MicrophoneChoiceState comes from the app.")
    Q_PROPERTY(QStringList choices READ choices NOTIFY choicesChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY choicesChanged)
    // 0…1 while metering, else 0.
    Q_PROPERTY(float level READ level NOTIFY levelChanged)

public:
    MicrophoneChoiceState(AppSettings& settings, PlatformInputDevices& devices,
                          QObject* parent = nullptr);
    ~MicrophoneChoiceState() override;

    QStringList choices() const;
    int currentIndex() const;
    float level() const { return level_; }

    // The user picked the entry at `index`.
    Q_INVOKABLE void choose(int index);
    // Meters the entry at `index` (as highlighted in the list); -1 stops metering.
    Q_INVOKABLE void meter(int index);

signals:
    void choicesChanged();
    void levelChanged();

private:
    // The entries after "System default": the connected inputs, then a chosen one that is not.
    struct Entry {
        QString name;
        QString description;
        bool connected = true;
    };
    std::vector<Entry> entries() const;
    void setLevel(float value);

    AppSettings& settings_;
    PlatformInputDevices& devices_;
    std::vector<InputDevice> connected_;
    float level_ = 0.0f;
    bool metering_ = false;
};

} // namespace tolvan
