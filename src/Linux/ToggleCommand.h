#pragma once

// `tolvan toggle`: starts or stops a take in the running instance, as the dictation shortcut
// does, and says which. When no instance runs, the session bus starts one first.
namespace tolvan::ToggleCommand {

int run(int argc, char** argv);

} // namespace tolvan::ToggleCommand
