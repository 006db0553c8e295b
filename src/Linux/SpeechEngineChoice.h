#pragma once

#include "Services/PlatformSpeechEngine.h"

#include <memory>
#include <optional>

// Which speech engine the app and its commands use, decided in one place.
namespace tolvan::SpeechEngineChoice {

// The Moonshine files: the installed data directory beside the program first, then the cache
// that the set-up script fills for development. Nothing when neither holds the library.
std::optional<QString> moonshineDirectory();

// Moonshine when its files are there and load, otherwise PocketSphinx. TOLVAN_ENGINE=pocketsphinx
// in the environment leaves Moonshine out.
std::shared_ptr<PlatformSpeechEngine> preferredEngine();

} // namespace tolvan::SpeechEngineChoice
