#pragma once

#include <QString>

#include <cstdint>

namespace tolvan {

// One stream that plays sound now, and the process behind it, as the sound server reports them.
struct AudioProcessActivity {
    // 0 when the server did not report it.
    std::int32_t pid = 0;
    // The application's id, else its name; "" when it reported neither.
    QString bundleID;
    // The executable's file name; "" when not reported.
    QString binary;
    // What the sound is for ("music", "event", "a11y", …); "" when the stream did not say.
    QString mediaRole;
    bool isRunningOutput = false;
    // The same process also captures sound now.
    bool isRunningInput = false;

    bool operator==(const AudioProcessActivity&) const = default;
};

} // namespace tolvan
