#include "Views/LocalizedSearch.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

namespace tolvan {

namespace {

// The case rules of these languages map I and İ differently from all others.
bool foldsTurkic(const QLocale& locale) {
    return locale.language() == QLocale::Turkish || locale.language() == QLocale::Azerbaijani;
}

// A mark here belongs to the letter before it, so a match ending just before it would find
// a plain letter inside an accented one.
bool startsWithMark(std::u16string_view text) {
    if (text.empty()) {
        return false;
    }
    UChar32 c = 0;
    size_t at = 0;
    U16_NEXT(text.data(), at, text.size(), c);
    return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
}

} // namespace

LocalizedSearch::LocalizedSearch(const QLocale& locale)
    : foldOptions_(foldsTurkic(locale) ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT) {}

std::u16string LocalizedSearch::key(QStringView text) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* composition = icu::Normalizer2::getNFCInstance(status);
    const icu::UnicodeString original(false, reinterpret_cast<const char16_t*>(text.utf16()),
                                      int32_t(text.size()));
    // Composed before folding, every spelling of an accented letter gets the same key, and the
    // Turkish rules see a dotted capital I as one letter; folding may decompose, so the result is
    // composed again.
    icu::UnicodeString folded = composition->normalize(original, status);
    folded.foldCase(foldOptions_);
    const icu::UnicodeString composed = composition->normalize(folded, status);
    return {composed.getBuffer(), size_t(composed.length())};
}

bool LocalizedSearch::contains(std::u16string_view textKey, std::u16string_view queryKey) {
    if (queryKey.empty()) {
        return true;
    }
    for (size_t at = textKey.find(queryKey); at != std::u16string_view::npos;
         at = textKey.find(queryKey, at + 1)) {
        if (!startsWithMark(textKey.substr(at + queryKey.size()))) {
            return true;
        }
    }
    return false;
}

} // namespace tolvan
