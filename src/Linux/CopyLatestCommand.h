#pragma once

// `tolvan copy-latest`: puts the latest transcript on the clipboard and says what it did.
// The running instance does the work when there is one, since it already serves the clipboard.
namespace tolvan::CopyLatestCommand {

int run(int argc, char** argv);

} // namespace tolvan::CopyLatestCommand
