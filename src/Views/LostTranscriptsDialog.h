#pragma once

#include <QStringList>

namespace tolvan {

// As Tolvan quits with transcripts that neither the history nor the recovery file could take:
// says so and shows their texts to copy, and returns once the user has seen them.
void showTranscriptsWouldBeLost(const QStringList& texts);

} // namespace tolvan
