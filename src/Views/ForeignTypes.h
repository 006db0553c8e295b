#pragma once

#include "Models/TranscriptEntry.h"

#include <QtQml/qqml.h>

namespace tolvan {

// The models' types the screens name, registered with the screens' module: the models know
// nothing of QML.

struct TranscriptEntryForeign {
    Q_GADGET
    QML_FOREIGN(tolvan::TranscriptEntry)
    QML_NAMED_ELEMENT(TranscriptEntry)
    QML_UNCREATABLE("A TranscriptEntry comes from the history.")
};

} // namespace tolvan
