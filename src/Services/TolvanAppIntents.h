#pragma once

#include <QString>

namespace tolvan {

class LatestTranscriptStore;
class PlatformClipboard;

// The automation action that copies the most recent transcript, offered on the command line,
// over D-Bus and as a desktop-file action.
struct CopyLatestTolvanTranscriptIntent {
    static QString title();

    // Returns the sentence to show or speak; the clipboard is untouched when there is no text.
    static QString perform(const LatestTranscriptStore& store, PlatformClipboard& clipboard);
};

} // namespace tolvan
