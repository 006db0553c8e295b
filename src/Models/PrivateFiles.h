#pragma once

#include <QString>

namespace tolvan {

// Transcripts and settings are the user's alone. These narrow the mode of an existing folder to
// 0700 and of an existing file to 0600, when the user owns it; anything else is left as it is.
void keepFolderPrivate(const QString& path);
void keepFilePrivate(const QString& path);

} // namespace tolvan
