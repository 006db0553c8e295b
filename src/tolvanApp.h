#pragma once

namespace tolvan {

// Whether the window opens at start. Hidden only when a tray can bring it back; a login start
// asks for hidden, since the user wants the shortcut then, not the window.
enum class StartWindow { shown, hiddenInTray };

// Runs the desktop application until it quits: one instance per desktop session, its stores,
// the hot-key dictation, the window and the tray icon. A second start brings the first
// instance's window to the front and returns at once.
int runTolvanApp(int argc, char** argv, StartWindow startWindow);

} // namespace tolvan
