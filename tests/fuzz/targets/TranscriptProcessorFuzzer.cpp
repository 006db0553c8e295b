// Arbitrary bytes as UTF-8 dictation, with small arbitrary vocabularies and filler lists.
#include "Core/TranscriptProcessor.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// ICU turns malformed UTF-8 into U+FFFD, so every byte string yields some text. The length is
// passed because the buffer need not end in a zero.
std::u16string fromUtf8(const std::string& bytes) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(bytes);
    return std::u16string(text.getBuffer(), static_cast<size_t>(text.length()));
}

std::vector<std::u16string> consumeList(FuzzedDataProvider& input) {
    // Zero to six entries of at most 24 bytes; empty and repeated ones are possible.
    std::vector<std::u16string> list(input.ConsumeIntegralInRange<size_t>(0, 6));
    for (auto& entry : list) {
        entry = fromUtf8(input.ConsumeRandomLengthString(24));
    }
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    tolvan::TranscriptProcessor processor;
    processor.correctVocabulary = input.ConsumeBool();
    processor.removeFillers = input.ConsumeBool();
    processor.paragraphPerSentence = input.ConsumeBool();
    processor.vocabulary = consumeList(input);
    processor.fillerWords = consumeList(input);
    // The text takes all bytes left over, so it has to be consumed last. The result is dropped: a
    // run fails only by crashing or by a sanitizer's report.
    const std::u16string text = fromUtf8(input.ConsumeRemainingBytesAsString());
    processor.process(text);
    return 0;
}
