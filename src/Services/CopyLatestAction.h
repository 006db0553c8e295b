#pragma once

namespace tolvan {

class LatestTranscriptStore;
class PlatformClipboard;

// How the copy-latest action went; whoever asked words it.
enum class CopyLatestOutcome { copied, nothingYet };

// The automation action that copies the most recent transcript, offered on the command line,
// over D-Bus and as a desktop-file action.
struct CopyLatestAction {
    // The clipboard is untouched when there is no text.
    static CopyLatestOutcome perform(const LatestTranscriptStore& store,
                                     PlatformClipboard& clipboard);
};

} // namespace tolvan
