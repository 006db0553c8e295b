/*
 * Turns raw recognised text into finished text in a fixed chain: vocabulary, filler removal,
 * punctuation repair, spoken line breaks, capitals, paragraphs. Each step takes the text the one
 * before it left, and the options switch some of them off. Spoken breaks travel as the private-use
 * marks U+E000 and U+E001 from the marking step until the last line of process(), so capitalizing
 * and paragraph splitting can see them. Where ICU fails, the filler, repair and splitting steps
 * pass their input on unchanged.
 */
#include "Core/TranscriptProcessor.h"

#include "Core/SpokenLineBreaks.h"
#include "Core/TextRules.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace tolvan {

namespace {

struct Replacement {
    const char16_t* pattern;
    const char16_t* replacement;
};

// Repairs what the recognizer and the filler removal leave behind, in this order.
constexpr Replacement kPunctuationRepairs[] = {
    {u"[ \\t]{2,}", u" "},
    {u"\\s+([,.!?;:])", u"$1"},
    {u"([,.!?;:]){2,}", u"$1"},
    {u"^[\\s,.;:]+", u""},
};

// A spoken line break starts a sentence too: the next line opens with a capital.
bool isSentenceEnd(const icu::UnicodeString& character) {
    return character.length() == 1 &&
           icu::UnicodeString(u".!?\uE000\uE001").indexOf(character.charAt(0)) >= 0;
}

icu::UnicodeString trimmingSpaces(const icu::UnicodeString& text) {
    int32_t start = 0;
    int32_t end = text.length();
    while (start < end && text::isSpace(text.char32At(start))) {
        start = text.moveIndex32(start, 1);
    }
    while (end > start) {
        const int32_t last = text.moveIndex32(end, -1);
        if (!text::isSpace(text.char32At(last))) {
            break;
        }
        end = last;
    }
    return icu::UnicodeString(text, start, end - start);
}

// Longest first, so that "you know" is tried before "you"; equal lengths keep the user's order.
std::vector<icu::UnicodeString> normalizedFillers(const std::vector<std::u16string>& fillers) {
    std::vector<std::pair<int32_t, icu::UnicodeString>> counted;
    for (const std::u16string& filler : fillers) {
        icu::UnicodeString trimmed = trimmingSpaces(text::toIcu(filler));
        // A blank filler would add an empty alternative to the pattern, which matches at any word
        // boundary and would swallow the spaces and comma after it.
        if (!trimmed.isEmpty()) {
            // Counting first is fine: std::move only casts, and the string is taken over inside
            // emplace_back.
            counted.emplace_back(text::characterCount(trimmed), std::move(trimmed));
        }
    }
    std::stable_sort(counted.begin(), counted.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<icu::UnicodeString> sorted;
    sorted.reserve(counted.size());
    for (auto& entry : counted) {
        sorted.push_back(std::move(entry.second));
    }
    return sorted;
}

std::unique_ptr<icu::BreakIterator> newSentenceIterator() {
    static const std::unique_ptr<icu::BreakIterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createSentenceInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    return prototype ? std::unique_ptr<icu::BreakIterator>(prototype->clone()) : nullptr;
}

// The breaks the user spoke stay as they were; only the sentences between them are split.
std::u16string splittingParagraphsBetweenSpokenBreaks(std::u16string_view text) {
    std::u16string result;
    std::u16string_view rest = text;
    while (true) {
        // On the last turn end is npos and substr takes all that is left, which is empty after a
        // closing mark. "A. B.", U+E000, "C." becomes "A.", an empty line, "B.", U+E000, "C.".
        const std::size_t end = rest.find_first_of(std::u16string_view(u"\uE000\uE001"));
        result += TranscriptProcessor::splitIntoParagraphs(rest.substr(0, end));
        if (end == std::u16string_view::npos) {
            return result;
        }
        result.push_back(rest[end]);
        rest.remove_prefix(end + 1);
    }
}

} // namespace

std::u16string TranscriptProcessor::process(std::u16string_view raw) const {
    std::u16string text = text::trimmingWhiteSpaceAndNewlines(raw);
    if (text.empty()) {
        return text;
    }
    if (correctVocabulary && !vocabulary.empty()) {
        text = applyVocabulary(text, vocabulary);
    }
    if (removeFillers && !fillerWords.empty()) {
        text = removeFillerWords(text, fillerWords);
    }
    icu::UnicodeString repaired = text::toIcu(text);
    for (const Replacement& repair : kPunctuationRepairs) {
        if (auto replaced = text::replacingMatches(repaired, icu::UnicodeString(repair.pattern),
                                                   icu::UnicodeString(repair.replacement))) {
            repaired = std::move(*replaced);
        }
    }
    text = text::fromIcu(repaired);
    // Has to come before capitalizing, which takes the marks as sentence ends, and before
    // splitting, which cuts at them.
    if (spokenLineBreaks) {
        text = markingSpokenLineBreaks(text);
    }
    text = capitalizingSentences(text);
    // The marks are not white space, so they survive this trim; the last one removes the breaks
    // they become.
    text = text::trimmingWhiteSpaceAndNewlines(text);
    if (paragraphPerSentence) {
        text = splittingParagraphsBetweenSpokenBreaks(text);
    }
    // A command at either end has no line to break.
    return text::trimmingWhiteSpaceAndNewlines(writingOutLineBreaks(text));
}

std::u16string TranscriptProcessor::removeFillerWords(std::u16string_view text,
                                                      const std::vector<std::u16string>& fillers) {
    const std::vector<icu::UnicodeString> sorted = normalizedFillers(fillers);
    if (sorted.empty()) {
        return std::u16string(text);
    }
    icu::UnicodeString alternatives;
    for (const icu::UnicodeString& filler : sorted) {
        if (!alternatives.isEmpty()) {
            alternatives.append(u'|');
        }
        alternatives.append(text::escapedPattern(filler));
    }
    // The first alternative that matches wins, hence the longest-first order. The word boundaries
    // keep "um" from matching inside "drum". "Um, yes" becomes " yes": the comma goes with the
    // filler, the space after it is left for the repairs in process().
    const icu::UnicodeString pattern =
        icu::UnicodeString(u"\\b(?:") + alternatives + icu::UnicodeString(u")\\b[ \\t]*,?");
    const auto removed = text::replacingMatches(text::toIcu(text), pattern, icu::UnicodeString(),
                                                UREGEX_CASE_INSENSITIVE);
    return removed ? text::fromIcu(*removed) : std::u16string(text);
}

std::u16string TranscriptProcessor::capitalizingSentences(std::u16string_view text) {
    icu::UnicodeString result;
    bool atSentenceStart = true;
    for (const icu::UnicodeString& character : text::characters(text::toIcu(text))) {
        const UChar32 first = character.char32At(0);
        // Spaces and quotes leave the flag set, while a digit clears it: "ok. 3 cats. "yes""
        // becomes "Ok. 3 cats. "Yes"". In "3.5 m" the 5 clears what the point set, so "m" stays
        // small.
        if (atSentenceStart && text::isLetter(first)) {
            result.append(text::uppercased(character));
            atSentenceStart = false;
            continue;
        }
        if (isSentenceEnd(character)) {
            atSentenceStart = true;
        } else if (text::isLetter(first) || text::isNumber(first)) {
            atSentenceStart = false;
        }
        result.append(character);
    }
    return text::fromIcu(result);
}

std::u16string TranscriptProcessor::splitIntoParagraphs(std::u16string_view text) {
    auto it = newSentenceIterator();
    if (!it) {
        return std::u16string(text);
    }
    const icu::UnicodeString whole = text::toIcu(text);
    // The iterator reads from whole during the loop, so the string needs a variable that lasts as
    // long.
    it->setText(whole);
    std::vector<icu::UnicodeString> sentences;
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; end = it->next()) {
        icu::UnicodeString sentence =
            text::trimmingWhiteSpaceAndNewlines(icu::UnicodeString(whole, start, end - start));
        if (!sentence.isEmpty()) {
            sentences.push_back(std::move(sentence));
        }
        start = end;
    }
    // A single sentence goes back with its outer white space; from two on, each one is trimmed and
    // an empty line is put between them.
    if (sentences.size() < 2) {
        return std::u16string(text);
    }
    icu::UnicodeString joined = sentences.front();
    for (auto sentence = std::next(sentences.begin()); sentence != sentences.end(); ++sentence) {
        joined.append(u"\n\n").append(*sentence);
    }
    return text::fromIcu(joined);
}

} // namespace tolvan
