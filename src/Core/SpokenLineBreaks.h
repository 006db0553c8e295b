#pragma once

#include <string>
#include <string_view>

namespace tolvan {

// The spoken commands "new line" and "new paragraph" become two private-use marks, which the
// later clean-up steps treat as sentence ends and, at the very end, turn into a line break and
// an empty line. Marks of their own keep them apart from any line break the recogniser gave.
//
// A recogniser that punctuates (Moonshine) sets a command off as a clause of its own: "Dear
// John, new line. Thanks", "Done. New paragraph. Next". There the words count as a command only
// between a punctuation mark (or the start) and a punctuation mark (or the end), so "a new line
// of products" stays as it is. A recogniser that gives no punctuation at all (PocketSphinx)
// leaves nothing to tell the two apart, and there every occurrence is a command. The command's
// own trailing punctuation goes with it; the mark before it stays with the previous sentence.
std::u16string markingSpokenLineBreaks(std::u16string_view text);

// The marks as the line breaks they stand for.
std::u16string writingOutLineBreaks(std::u16string_view text);

constexpr char16_t kSpokenLineBreak = u'\uE000';
constexpr char16_t kSpokenParagraph = u'\uE001';

} // namespace tolvan
