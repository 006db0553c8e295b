/*
 * Copies the stored latest transcript to the clipboard and answers with a sentence, whether or not
 * there was one to copy.
 */
#include "Services/TolvanAppIntents.h"

#include "Services/LatestTranscriptStore.h"
#include "Services/PlatformClipboard.h"

namespace tolvan {

QString CopyLatestTolvanTranscriptIntent::title() {
    return QStringLiteral("Copy Latest Tolvan Transcript");
}

QString CopyLatestTolvanTranscriptIntent::perform(const LatestTranscriptStore& store,
                                                  PlatformClipboard& clipboard) {
    // Loaded once, so that the text checked is also the text copied.
    const std::optional<QString> latest = store.load();
    if (!latest) {
        return QStringLiteral("No Tolvan transcript yet.");
    }
    clipboard.setText(*latest);
    return QStringLiteral("Copied the latest Tolvan transcript.");
}

} // namespace tolvan
