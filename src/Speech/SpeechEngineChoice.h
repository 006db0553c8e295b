#pragma once

#include "Speech/SpeechEngine.h"

#include <memory>
#include <optional>

// Which speech engine the app and its commands use, decided in one place.
namespace tolvan::SpeechEngineChoice {

// The Moonshine files: the folder TOLVAN_MOONSHINE_DIR names when it is set; otherwise the
// installed data directory beside the program first, then the cache that the set-up script fills
// for development. Nothing when none of them holds the library.
std::optional<QString> moonshineDirectory();

// Moonshine when its files are there and load, otherwise PocketSphinx. TOLVAN_ENGINE in the
// environment picks one alone: "pocketsphinx" leaves Moonshine out, "moonshine" leaves
// PocketSphinx out, so that a Moonshine that fails to load says why instead of being replaced.
std::shared_ptr<SpeechEngine> preferredEngine();

} // namespace tolvan::SpeechEngineChoice
