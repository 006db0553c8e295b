#pragma once

#include <QString>

#include <optional>

// Calls into the Tolvan instance that owns the bus name, when there is one.
namespace tolvan::RunningInstance {

bool exists();

// The instance's answer, or nothing when no instance answered.
std::optional<QString> copyLatestTranscript();

} // namespace tolvan::RunningInstance
