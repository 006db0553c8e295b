#pragma once

#include <QString>

#include <optional>

// The single running Tolvan of a desktop session: whoever owns the bus name. Calls into it when
// there is one.
namespace tolvan::RunningInstance {

enum class Claim { claimed, heldByAnother, noSessionBus };

// Takes the bus name for this process.
Claim claim();

bool exists();

// The instance's answer, or nothing when no instance answered.
std::optional<QString> copyLatestTranscript();

// Asks the instance to bring its window to the front; false when none answered.
bool show();

} // namespace tolvan::RunningInstance
