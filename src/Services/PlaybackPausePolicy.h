#pragma once

#include "Services/AudioProcessActivity.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <vector>

// Whether the sound playing now is media worth pausing for a take.
namespace tolvan::PlaybackPausePolicy {

// Programs whose sound is never a reason to pause: speech for the screen reader, event sounds.
// Matched against a stream's binary and its application id.
const QSet<QString>& systemSoundSources();
// Media roles of the desktop's own sounds, never a reason to pause.
const QSet<QString>& systemSoundRoles();

// True when some stream plays sound that another application makes, is not part of a call
// (its process does not capture at the same time) and is not a system sound.
bool isOtherAudioPlaying(const std::vector<AudioProcessActivity>& processes, std::int32_t ownPID);

} // namespace tolvan::PlaybackPausePolicy
