#pragma once

// `tolvan transcribe FILE`: a take from a sound file through the same trimming, recognition and
// clean-up as a spoken one, printed on standard output.
namespace tolvan::TranscribeCommand {

// `file` is the sound file's name as given, which may start with a dash.
int run(int argc, char** argv, const char* file);

} // namespace tolvan::TranscribeCommand
