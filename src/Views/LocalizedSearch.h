#pragma once

#include <QLocale>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvan {

// Case-insensitive containment by a locale's rules: letters compare without regard to case, as
// the locale folds them (a Turkish dotless i is not an i), while accents and other marks still
// count. Texts are compared through keys, so a long list folds each text once, not per search.
class LocalizedSearch {
public:
    explicit LocalizedSearch(const QLocale& locale);

    // The form a text is compared in: case folded and canonically composed.
    std::u16string key(QStringView text) const;

    // Whether `textKey` holds `queryKey` at a place that cuts no mark off a letter; an empty query
    // is held by every text.
    static bool contains(std::u16string_view textKey, std::u16string_view queryKey);

private:
    uint32_t foldOptions_;
};

} // namespace tolvan
