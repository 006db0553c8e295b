/*
 * Keeps history changes as lines of JSON in an append-only file, beside the history or, when that
 * fails, in a fallback folder. append() stamps a batch with one write time and syncs it to disk
 * before reporting success. read() merges both files in order of that time, and latestStates()
 * reduces such a list to the last record for each createdAt, so later lines override earlier ones.
 * Records stay in the files until remove() is called.
 */
#include "Models/RecoveryFile.h"

#include "Models/HistoryLog.h"
#include "Models/PrivateFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvan {

namespace {

const auto fileName = QStringLiteral("history-recovery.jsonl");

// An error outside these groups, such as EIO, comes back as writeFailed.
HistoryProblem problemOfErrno(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return HistoryProblem::diskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return HistoryProblem::notWritable;
    case EISDIR:
        return HistoryProblem::folderInPlace;
    case ENOTDIR:
    case EEXIST:
        return HistoryProblem::folderUnavailable;
    default:
        return HistoryProblem::writeFailed;
    }
}

// The row's id is not written: createdAt is what identifies an entry here. A deletion needs only
// that and the write time, so the other fields are left out and read back as their defaults.
QByteArray lineOf(const RecoveryRecord& record, qint64 writtenAt) {
    QJsonObject object{{QStringLiteral("createdAt"), record.row.createdAt},
                       {QStringLiteral("writtenAt"), writtenAt}};
    if (record.deleted) {
        object.insert(QStringLiteral("deleted"), true);
    } else {
        object.insert(QStringLiteral("text"), record.row.text);
        object.insert(QStringLiteral("duration"), record.row.duration);
        object.insert(QStringLiteral("source"), record.row.source);
        object.insert(QStringLiteral("copiedToClipboard"), record.row.copiedToClipboard);
        object.insert(QStringLiteral("favorite"), record.row.favorite);
    }
    // Compact JSON escapes every line break inside the text: one record, one line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// Pairs a record with its write time, which read() sorts by and then drops.
struct ReadRecord {
    qint64 writtenAt;
    RecoveryRecord record;
};

// A line torn by a crash, or anything else that is not a record, is skipped.
void readFile(const QString& path, std::vector<ReadRecord>& into) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        const QJsonValue createdAt = object.value(QStringLiteral("createdAt"));
        // A failed parse gives an empty object, so createdAt is missing and the line is skipped.
        // The empty piece after the final line break goes the same way. Other missing fields don't
        // reject a record; they become empty, zero or false.
        if (!createdAt.isDouble()) {
            continue;
        }
        RecoveryRecord record;
        record.row.createdAt = createdAt.toInteger();
        record.deleted = object.value(QStringLiteral("deleted")).toBool();
        record.row.text = object.value(QStringLiteral("text")).toString();
        record.row.duration = object.value(QStringLiteral("duration")).toDouble();
        record.row.source = object.value(QStringLiteral("source")).toString();
        record.row.copiedToClipboard = object.value(QStringLiteral("copiedToClipboard")).toBool();
        record.row.favorite = object.value(QStringLiteral("favorite")).toBool();
        into.push_back({object.value(QStringLiteral("writtenAt")).toInteger(), record});
    }
}

// A single write may take only part of the bytes: if 60 of 100 are taken, the next round starts at
// offset 60 with 40 left. A call interrupted by a signal is repeated.
bool writeAll(int descriptor, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count =
            ::write(descriptor, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        written += count;
    }
    return true;
}

// Failure is not reported: by now the records themselves are written and synced.
void syncFolder(const QString& folder) {
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        ::close(descriptor);
    }
}

// Appends whole lines and syncs them; on failure the file is cut back to what it held.
HistoryProblem appendTo(const QString& path, QByteArray lines) {
    const QString folder = QFileInfo(path).absolutePath();
    // If a regular file has the folder's name, mkpath fails while the path exists, which gives
    // folderUnavailable.
    if (!QDir().mkpath(folder)) {
        return QFileInfo(folder).exists() ? HistoryProblem::folderUnavailable
                                          : HistoryProblem::notWritable;
    }
    keepFolderPrivate(folder);
    // Read access is needed for the pread of the last byte below. The mode applies only to a file
    // created here; keepFilePrivate narrows one that already existed.
    const int descriptor = ::open(QFile::encodeName(path).constData(),
                                  O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        return problemOfErrno(errno);
    }
    keepFilePrivate(path);
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        const int error = errno;
        ::close(descriptor);
        return problemOfErrno(error);
    }
    char last = '\n';
    // An empty file counts as ending in a line break. If the file ends in a torn {"crea, the first
    // new record would otherwise be joined to it and both would be skipped on reading. Only this
    // function's copy of the lines gets the extra break, so a second attempt elsewhere starts from
    // the plain lines.
    bool ok = status.st_size == 0 || pread(descriptor, &last, 1, status.st_size - 1) == 1;
    // After a torn last line the new records start on a line of their own.
    if (ok && last != '\n') {
        lines.prepend('\n');
    }
    ok = ok && writeAll(descriptor, lines) && fsync(descriptor) == 0;
    // Kept before the cleanup calls, which may overwrite errno.
    const int error = errno;
    if (!ok && ftruncate(descriptor, status.st_size) == 0) {
        fsync(descriptor);
    }
    ::close(descriptor);
    if (!ok) {
        qCWarning(lcHistory, "Cannot append to %s: %s", qUtf8Printable(path), std::strerror(error));
        return problemOfErrno(error);
    }
    // A file that was empty may have just been created, and syncing the file alone does not ensure
    // that its name in the folder survives a crash.
    if (status.st_size == 0) {
        syncFolder(folder);
    }
    return HistoryProblem::none;
}

} // namespace

RecoveryFile::RecoveryFile(const QString& historyPath, const QString& fallbackFolder)
    : besideHistory_(QFileInfo(historyPath).absoluteDir().filePath(fileName))
    , inFallbackFolder_(QDir(fallbackFolder).filePath(fileName)) {}

std::vector<RecoveryRecord> RecoveryFile::read() const {
    std::vector<ReadRecord> read;
    readFile(besideHistory_, read);
    if (inFallbackFolder_ != besideHistory_) {
        readFile(inFallbackFolder_, read);
    }
    // The fallback may hold older records than the file beside the history: times 200 there and
    // 100 in the fallback come out as 100, 200. The sort must be stable because records of one
    // append share a time, and their order decides which state is the latest.
    std::stable_sort(read.begin(), read.end(), [](const ReadRecord& left, const ReadRecord& right) {
        return left.writtenAt < right.writtenAt;
    });
    std::vector<RecoveryRecord> records;
    records.reserve(read.size());
    for (ReadRecord& each : read) {
        records.push_back(std::move(each.record));
    }
    return records;
}

HistoryProblem RecoveryFile::append(const std::vector<RecoveryRecord>& records) {
    if (records.empty()) {
        return HistoryProblem::none;
    }
    const qint64 writtenAt = QDateTime::currentMSecsSinceEpoch();
    QByteArray lines;
    for (const RecoveryRecord& record : records) {
        lines += lineOf(record, writtenAt);
    }
    // A failure here is not returned: the caller sees only the fallback's result. If both fail,
    // usesFallback_ stays false and the next append tries beside the history again.
    if (!usesFallback_ && appendTo(besideHistory_, lines) == HistoryProblem::none) {
        return HistoryProblem::none;
    }
    // Once beside the history failed, this run keeps to the fallback: one place, in order.
    const HistoryProblem problem = appendTo(inFallbackFolder_, lines);
    if (problem == HistoryProblem::none) {
        usesFallback_ = true;
    }
    return problem;
}

// Names the place of the last successful append, or the file beside the history when there has
// been none.
QString RecoveryFile::path() const {
    return usesFallback_ ? inFallbackFolder_ : besideHistory_;
}

// Both go, since read() takes records from both and one left behind would be brought in again.
void RecoveryFile::remove() {
    QFile::remove(besideHistory_);
    QFile::remove(inFallbackFolder_);
}

// Expects records oldest first, as read() returns them. An entry keeps the position where it was
// first seen but takes its last state: createdAt 5, 7, then 5 deleted gives 5 deleted, then 7.
// Deletions stay in the result, so the caller can apply them.
std::vector<RecoveryRecord> latestStates(const std::vector<RecoveryRecord>& records) {
    std::vector<RecoveryRecord> latest;
    QHash<qint64, size_t> positions;
    for (const RecoveryRecord& record : records) {
        const auto found = positions.constFind(record.row.createdAt);
        if (found == positions.constEnd()) {
            positions.insert(record.row.createdAt, latest.size());
            latest.push_back(record);
        } else {
            latest[*found] = record;
        }
    }
    return latest;
}

} // namespace tolvan
