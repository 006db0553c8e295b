#pragma once

#include "Services/AudioProcessActivity.h"

#include <chrono>
#include <vector>

// Who plays sound now, asked of the user's sound server.
namespace tolvan::PulseAudioProcesses {

// One entry per stream that plays (is not corked), in the server's order; streams of the
// server's own modules, which belong to no client, are left out. A process captures when one
// of its record streams runs. Blocks the calling thread for at most `timeout` (connection
// included) and gives an empty list when the server is missing or slower than that.
std::vector<AudioProcessActivity> audioOutputProcesses(std::chrono::milliseconds timeout);

} // namespace tolvan::PulseAudioProcesses
