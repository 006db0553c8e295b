// A long dictation through every clean-up step, with a realistic vocabulary and filler list.
#include "Core/TranscriptProcessor.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

const std::vector<std::u16string> commonWords = {
    u"the",     u"meeting", u"we",     u"should", u"really", u"think",  u"about",  u"moving",
    u"deploy",  u"to",      u"server", u"today",  u"and",    u"then",   u"maybe",  u"check",
    u"logs",    u"because", u"it",     u"was",    u"slow",   u"again",  u"so",     u"I",
    u"will",    u"send",    u"notes",  u"after",  u"lunch",  u"with",   u"team",   u"new",
    u"release", u"plan",    u"is",     u"ready",  u"for",    u"review", u"please", u"call"};

// Used both to build the dictation and as the processor's filler list, so the fillers in the text
// are ones it is told about.
const std::vector<std::u16string> defaultFillers = {u"um", u"uh", u"umm", u"uhh", u"erm",
                                                    u"er", u"ah", u"hmm", u"mm"};

std::vector<std::u16string> makeVocabulary() {
    const std::vector<std::u16string> stems = {u"Kubernetes", u"Postgres", u"Grafana",  u"Keeley",
                                               u"Xcode",      u"Notebook", u"Database", u"Tolvan",
                                               u"Prometheus", u"Ansible"};
    std::vector<std::u16string> vocabulary;
    for (int i = 0; i < 100; ++i) {
        // The remainder picks the stem and the quotient the suffix letter, a to j, which makes 100
        // distinct terms from ten stems. For i = 37 that is stem 7 and letter d, "Tolvand". The
        // bare stems are not in the list.
        vocabulary.push_back(stems[i % stems.size()] + std::u16string(1, u'a' + i / 10));
    }
    return vocabulary;
}

// About 1,000 words: ordinary words, misheard terms, fillers and sentence ends.
std::u16string makeDictation() {
    // A fixed seed and plain remainders give the same text on each run, so timings stay
    // comparable. Adding or reordering draws changes everything after them.
    std::mt19937 random(7);
    const std::vector<std::u16string> misheard = {u"cubernetes", u"postgress", u"data base",
                                                  u"x code", u"kaylee"};
    std::u16string text;
    for (int word = 0; word < 1000; ++word) {
        // Out of 100 values, 0 to 5 give a misheard term, 6 to 11 a filler with a comma, and the
        // other 88 an ordinary word.
        const unsigned pick = random() % 100;
        if (pick < 6) {
            text += misheard[random() % misheard.size()];
        } else if (pick < 12) {
            text += defaultFillers[random() % defaultFillers.size()] + u",";
        } else {
            text += commonWords[random() % commonWords.size()];
        }
        // Ends a sentence after about one entry in twelve.
        text += (random() % 12 == 0) ? u". " : u" ";
    }
    return text;
}

void processLongDictation(benchmark::State& state) {
    tolvan::TranscriptProcessor processor;
    processor.vocabulary = makeVocabulary();
    processor.fillerWords = defaultFillers;
    // Built before the loop, so only process() is timed.
    const std::u16string text = makeDictation();
    for (auto _ : state) {
        benchmark::DoNotOptimize(processor.process(text));
    }
}
BENCHMARK(processLongDictation)->Unit(benchmark::kMillisecond);

} // namespace
