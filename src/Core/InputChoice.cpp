/*
 * Picks the recording source by exact string comparison with the connected ones, flagging a
 * fallback only for a non-empty preference.
 */
#include "Core/InputChoice.h"

#include <algorithm>

namespace tolvan {

InputChoice chooseInput(const std::string& preferred, const std::vector<std::string>& connected) {
    if (preferred.empty()) {
        return {};
    }
    if (std::find(connected.begin(), connected.end(), preferred) == connected.end()) {
        return {{}, true};
    }
    return {preferred, false};
}

} // namespace tolvan
