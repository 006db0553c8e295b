#pragma once

namespace tolvan {

// Why the history can't be written; the screens say it in words.
enum class HistoryProblem {
    none,
    // Not an SQLite database, or one that is damaged.
    damaged,
    // An SQLite database of another program.
    otherProgram,
    // A history of a later schema version than this Tolvan knows.
    newerVersion,
    // The file or its folder may not be written.
    notWritable,
    // A folder stands where the file should be.
    folderInPlace,
    // The folder can't be made: something that is not a folder is in the way.
    folderUnavailable,
    diskFull,
    // Another program holds the file's write lock.
    busy,
    // Any other failure to write.
    writeFailed,
};

} // namespace tolvan
