/*
 * Decides from a list of audio streams whether another program's media is playing, with two fixed
 * name sets as exclusions.
 */
#include "Services/PlaybackPausePolicy.h"

#include <algorithm>

namespace tolvan::PlaybackPausePolicy {

const QSet<QString>& systemSoundSources() {
    static const QSet<QString> sources{
        QStringLiteral("speech-dispatcher"),
        QStringLiteral("orca"),
        QStringLiteral("canberra-gtk-play"),
    };
    return sources;
}

const QSet<QString>& systemSoundRoles() {
    static const QSet<QString> roles{QStringLiteral("event"), QStringLiteral("a11y")};
    return roles;
}

bool isOtherAudioPlaying(const std::vector<AudioProcessActivity>& processes, std::int32_t ownPID) {
    return std::any_of(processes.begin(), processes.end(), [ownPID](const auto& process) {
        // One stream has to pass all the tests by itself: with a call that captures and plays next
        // to a player that only plays, the player alone makes the answer true. An empty list gives
        // false.
        return process.isRunningOutput && process.pid != ownPID && !process.isRunningInput &&
               !systemSoundSources().contains(process.binary) &&
               !systemSoundSources().contains(process.bundleID) &&
               !systemSoundRoles().contains(process.mediaRole);
    });
}

} // namespace tolvan::PlaybackPausePolicy
