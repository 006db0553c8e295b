#pragma once

#include <string>
#include <vector>

namespace tolvan {

// Which input a take records from.
struct InputChoice {
    // The source to open; empty: the system's default.
    std::string source;
    // The user's choice is not connected, so the take falls back to the default.
    bool preferredMissing = false;
};

// The preferred input when it is among the connected ones, else the default; an empty
// preference is the default and is never missing.
InputChoice chooseInput(const std::string& preferred, const std::vector<std::string>& connected);

} // namespace tolvan
