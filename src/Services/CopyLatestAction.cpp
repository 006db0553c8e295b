/*
 * Loads the stored transcript and puts it on the clipboard, returning early when the store gives
 * none, so existing clipboard contents are not replaced by nothing.
 */
#include "Services/CopyLatestAction.h"

#include "Services/LatestTranscriptStore.h"
#include "Services/PlatformClipboard.h"

namespace tolvan {

CopyLatestOutcome CopyLatestAction::perform(const LatestTranscriptStore& store,
                                            PlatformClipboard& clipboard) {
    const std::optional<QString> latest = store.load();
    if (!latest) {
        return CopyLatestOutcome::nothingYet;
    }
    clipboard.setText(*latest);
    return CopyLatestOutcome::copied;
}

} // namespace tolvan
