#pragma once

namespace tolvan {

// Runs the desktop application until it quits: one instance per desktop session, its stores,
// the hot-key dictation, the window and the tray icon. A second start brings the first
// instance's window to the front and returns at once.
int runTolvanApp(int argc, char** argv);

} // namespace tolvan
