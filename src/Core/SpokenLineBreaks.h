#pragma once

#include <string>
#include <string_view>

namespace tolvan {

// Turns the spoken commands "new line" and "new paragraph" into a line break and an empty line.
//
// A recogniser that punctuates (Moonshine) sets a command off as a clause of its own: "Dear
// John, new line. Thanks", "Done. New paragraph. Next". There the words count as a command only
// between a punctuation mark (or the start) and a punctuation mark (or the end), so "a new line
// of products" stays as it is. A recogniser that gives no punctuation at all (PocketSphinx)
// leaves nothing to tell the two apart, and there every occurrence is a command. The command's
// own trailing punctuation goes with it; the mark before it stays with the previous sentence.
std::u16string replacingSpokenLineBreaks(std::u16string_view text);

} // namespace tolvan
