#pragma once

#include "Models/TranscriptEntry.h"
#include "Services/AppSettings.h"
#include "Services/HotKeyDictationController.h"

#include <QtQml/qqmlregistration.h>

namespace tolvan {

// The models' and services' types the screens name, registered with the screens' module: those
// libraries know nothing of QML.

struct AppSettingsForeign {
    Q_GADGET
    QML_FOREIGN(tolvan::AppSettings)
    QML_NAMED_ELEMENT(AppSettings)
    QML_UNCREATABLE("AppSettings come from the app.")
};

struct TranscriptEntryForeign {
    Q_GADGET
    QML_FOREIGN(tolvan::TranscriptEntry)
    QML_NAMED_ELEMENT(TranscriptEntry)
    QML_UNCREATABLE("A TranscriptEntry comes from the history.")
};

struct HotKeyDictationControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvan::HotKeyDictationController)
    QML_NAMED_ELEMENT(HotKeyDictationController)
    QML_UNCREATABLE("The HotKeyDictationController comes from the app.")
};

} // namespace tolvan
