#pragma once

// `tolvan transcribe FILE`: a take from a sound file through the same trimming, recognition and
// clean-up as a spoken one, printed on standard output.
namespace tolvan::TranscribeCommand {

int run(int argc, char** argv);

} // namespace tolvan::TranscribeCommand
