#pragma once

// What the speech benchmarks transcribe, with the words that were said, and the engines they
// measure.

#include "Speech/SpeechEngine.h"

#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tolvan::bench {

struct Reference {
    // 16 kHz mono.
    std::vector<float> samples;
    QString text;
};

// Six everyday sentences for flite to speak.
extern const char* const kSentences[6];

// The packaged real recordings that come with a reference: two commands and a read chapter.
std::vector<Reference> packagedRecordings();

// Every engine whose files are on this machine, by name.
std::vector<std::pair<std::string, std::shared_ptr<SpeechEngine>>> availableEngines();

} // namespace tolvan::bench
