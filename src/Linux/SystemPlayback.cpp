/*
 * Pauses other media players when another process is playing audio, and later resumes just those
 * it paused. The list of paused players links the two calls.
 */
#include "Linux/SystemPlayback.h"

#include "Linux/PulseAudioProcesses.h"
#include "Services/PlaybackPausePolicy.h"

#include <QCoreApplication>

#include <utility>

namespace tolvan {

namespace {

constexpr std::chrono::milliseconds kSoundServerTimeout{500};
constexpr std::chrono::milliseconds kPlayerTimeout{500};

} // namespace

SystemPlayback::SystemPlayback(QDBusConnection sessionBus)
    : players_(std::move(sessionBus), kPlayerTimeout) {}

bool SystemPlayback::pauseOtherPlayback() {
    // Forgets the previous pause, so that a call returning early leaves nothing to resume.
    pausedPlayers_.clear();
    const auto ownPID = static_cast<std::int32_t>(QCoreApplication::applicationPid());
    if (!PlaybackPausePolicy::isOtherAudioPlaying(
            PulseAudioProcesses::audioOutputProcesses(kSoundServerTimeout), ownPID)) {
        return false;
    }
    pausedPlayers_ = players_.pausePlaying();
    return !pausedPlayers_.isEmpty();
}

void SystemPlayback::resumePausedPlayback() {
    // The exchange empties the list, so a second resume gets no players.
    players_.playPaused(std::exchange(pausedPlayers_, {}));
}

} // namespace tolvan
