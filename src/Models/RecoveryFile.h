#pragma once

#include "Models/HistoryDatabase.h"
#include "Models/HistoryProblem.h"

#include <QString>

#include <vector>

namespace tolvan {

// One change kept for the history: an entry as it now is, or its deletion. An entry is known by
// its creation time in milliseconds, which never changes and which two takes never share.
struct RecoveryRecord {
    TranscriptRow row;
    bool deleted = false;
};

// Where transcripts are kept while the history can't be written, until it opens cleanly again:
// a text file of one JSON object per line, only ever appended to and synced after each append.
// A crash can tear only the last line, which reading skips; any text survives JSON's escaping,
// and the user can read the file in any editor. The file is beside the history, or in the
// fallback folder when that one can't be written.
class RecoveryFile {
public:
    RecoveryFile(const QString& historyPath, const QString& fallbackFolder);

    // Every record of both places, in the order they were written.
    std::vector<RecoveryRecord> read() const;
    // All or nothing: on failure neither place holds any of the records.
    HistoryProblem append(const std::vector<RecoveryRecord>& records);
    // Where records go: the place last written to, or the first choice.
    QString path() const;
    // Both places are emptied once the history holds what they kept.
    void remove();

private:
    QString besideHistory_;
    QString inFallbackFolder_;
    bool usesFallback_ = false;
};

// The last state of every entry the records speak of, in the order each first appears.
std::vector<RecoveryRecord> latestStates(const std::vector<RecoveryRecord>& records);

} // namespace tolvan
