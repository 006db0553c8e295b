/*
 * Turns the history's current problem and the path of an unreadable settings file into messages
 * for the user. The history text is worked out anew at each read, while whether the Record screen
 * shows it is a stored flag, driven by the history's problem signal and the user's dismissal. The
 * settings message lasts until it is dismissed, since nothing here sets its path again.
 */
#include "Views/StorageNotices.h"

#include "Models/TranscriptHistory.h"

#include <QFileInfo>

namespace tolvan {

StorageNotices::StorageNotices(TranscriptHistory& history, std::optional<QString> settingsKeptAs,
                               QObject* parent)
    : QObject(parent)
    , history_(history)
    , settingsKeptAs_(std::move(settingsKeptAs)) {
    connect(&history_, &TranscriptHistory::problemChanged, this,
            &StorageNotices::historyProblemChanged);
    // A problem that arose before the connection sends no signal here, so the first state is taken
    // by hand.
    historyProblemChanged();
}

QString StorageNotices::historyMessage() const {
    if (history_.problem() == HistoryProblem::none) {
        return {};
    }
    if (!history_.isRecoveryKept()) {
        // Both values go in with one arg call, so a percent sign and digit inside a path are not
        // taken for a placeholder.
        return tr("Tolvan can't save its history: %1. New transcripts can't be kept in %2 "
                  "either and are lost when Tolvan quits.")
            .arg(reason(), history_.recoveryPath());
    }
    return tr("Tolvan can't save its history: %1. New transcripts are kept in %2 until this is "
              "fixed.")
        .arg(reason(), history_.recoveryPath());
}

QString StorageNotices::settingsMessage() const {
    if (!settingsKeptAs_) {
        return {};
    }
    return tr("Tolvan couldn't read its settings and started with the defaults. Your old file is "
              "kept as %1.")
        .arg(*settingsKeptAs_);
}

void StorageNotices::appear() {
    if (history_.hasChanges()) {
        history_.save();
    }
}

void StorageNotices::dismissHistoryMessageInRecord() {
    if (showsHistoryMessageInRecord_) {
        showsHistoryMessageInRecord_ = false;
        emit showsHistoryMessageInRecordChanged();
    }
}

void StorageNotices::dismissSettingsMessage() {
    if (settingsKeptAs_) {
        settingsKeptAs_.reset();
        emit settingsMessageChanged();
    }
}

// The Record screen tells of each new problem once; the History screen for as long as it lasts.
void StorageNotices::historyProblemChanged() {
    // A dismissed notice stays away while the same problem is reported again, but a different one
    // brings it back: after diskFull is dismissed, another diskFull stays hidden and busy shows.
    // Passing through none clears the memory, so a later diskFull counts as new.
    const HistoryProblem problem = history_.problem();
    const bool shows = problem != HistoryProblem::none &&
                       (showsHistoryMessageInRecord_ || problem != toldInRecord_);
    toldInRecord_ = problem;
    if (shows != showsHistoryMessageInRecord_) {
        showsHistoryMessageInRecord_ = shows;
        emit showsHistoryMessageInRecordChanged();
    }
    // Sent even when the problem is the same, as the text also depends on the recovery state and
    // the paths.
    emit historyMessageChanged();
}

QString StorageNotices::reason() const {
    const QString path = history_.historyPath();
    switch (history_.problem()) {
    case HistoryProblem::none:
        return {};
    case HistoryProblem::damaged:
        return tr("%1 is damaged or is not a history").arg(path);
    case HistoryProblem::otherProgram:
        return tr("%1 belongs to another program").arg(path);
    case HistoryProblem::newerVersion:
        return tr("%1 was written by a newer version of Tolvan").arg(path);
    case HistoryProblem::notWritable:
        return tr("%1 or its folder may not be written").arg(path);
    case HistoryProblem::folderInPlace:
        return tr("%1 is a folder, not a file").arg(path);
    case HistoryProblem::folderUnavailable:
        return tr("its folder %1 can't be created").arg(QFileInfo(path).absolutePath());
    case HistoryProblem::diskFull:
        return tr("the disk is full");
    case HistoryProblem::busy:
        return tr("another program is using %1").arg(path);
    case HistoryProblem::writeFailed:
        return tr("writing %1 failed").arg(path);
    }
    Q_UNREACHABLE();
}

} // namespace tolvan
