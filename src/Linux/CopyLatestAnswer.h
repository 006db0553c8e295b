#pragma once

#include "Services/CopyLatestAction.h"

#include <QString>

namespace tolvan {

// What the command line prints and the bus returns for the copy-latest action: English
// whatever the locale, since scripts read it.
QString copyLatestAnswer(CopyLatestOutcome outcome);

} // namespace tolvan
