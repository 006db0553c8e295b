#pragma once

#include <QString>

namespace tolvan {

// Transcripts and settings are the user's alone. These take away what the group and others may
// do with an existing folder or file that the user owns (at most 0700 and 0600 remain); anything
// else is left as it is.
void keepFolderPrivate(const QString& path);
void keepFilePrivate(const QString& path);

} // namespace tolvan
