/*
 * Keeps a single transcript under one fixed preferences key. Saving writes the text as it is, and
 * trimming happens on each load.
 */
#include "Services/LatestTranscriptStore.h"

#include "Core/TextRules.h"

namespace tolvan {

namespace {
const QString latestTranscriptTextKey = QStringLiteral("latestTranscriptText");
}

void LatestTranscriptStore::save(const QString& text) const {
    preferences_->setString(latestTranscriptTextKey, text);
}

std::optional<QString> LatestTranscriptStore::load() const {
    const std::optional<QString> stored = preferences_->string(latestTranscriptTextKey);
    if (!stored) {
        return std::nullopt;
    }
    const std::u16string trimmed = text::trimmingWhiteSpaceAndNewlines(stored->toStdU16String());
    // A text of only spaces or line breaks is empty once trimmed, and counts as no transcript.
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return QString::fromStdU16String(trimmed);
}

} // namespace tolvan
