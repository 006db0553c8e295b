#pragma once

// `tolvan quit`: quits the running instance as its Quit menu does (a take that records is
// finished and kept first) and returns once it is gone.
namespace tolvan::QuitCommand {

int run(int argc, char** argv);

} // namespace tolvan::QuitCommand
