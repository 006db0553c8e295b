#pragma once

#include "Models/TranscriptEntry.h"
#include "Services/AppSettings.h"

#include <QtQml/qqml.h>

namespace tolvan {

// The models' and services' types the screens name, registered with the screens' module: they
// know nothing of QML.

struct TranscriptEntryForeign {
    Q_GADGET
    QML_FOREIGN(tolvan::TranscriptEntry)
    QML_NAMED_ELEMENT(TranscriptEntry)
    QML_UNCREATABLE("A TranscriptEntry comes from the history.")
};

struct AppSettingsForeign {
    Q_GADGET
    QML_FOREIGN(tolvan::AppSettings)
    QML_NAMED_ELEMENT(AppSettings)
    QML_UNCREATABLE("The AppSettings come from the app.")
};

} // namespace tolvan
