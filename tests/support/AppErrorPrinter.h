#pragma once

#include "Core/AppError.h"

#include <ostream>

namespace tolvan {

// How a test's failure message shows an AppError: its kind and detail.
inline void PrintTo(const AppError& error, std::ostream* out) {
    *out << error.logText();
}

} // namespace tolvan
