#pragma once

#include <QString>

// Neither X11 nor Wayland keeps clipboard contents of its own: the process that set them must
// stay alive to serve them. A short-lived command hands its text to a detached keeper process that
// serves it until another program takes the clipboard over.
namespace tolvan::ClipboardKeeper {

// The hidden command line that starts the keeper side.
inline const QString command = QStringLiteral("keep-clipboard");

// Starts a keeper with the text; true once it owns the clipboard.
bool handOver(const QString& text);

// The keeper process: reads the text from standard input, takes the clipboard (through
// data-control where the Wayland compositor offers it, else Qt's), reports "ready"
// on standard output, then serves until the clipboard changes hands.
int serve(int argc, char** argv);

} // namespace tolvan::ClipboardKeeper
