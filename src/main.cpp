// The tolvan program: the desktop application, and the few commands the same binary answers.
#include "Linux/ClipboardKeeper.h"
#include "Linux/CopyLatestCommand.h"
#include "Linux/TranscribeCommand.h"
#include "tolvanApp.h"

#include <QTextStream>

#include <cstring>

namespace {

const char* const usage = R"(Usage: tolvan [COMMAND]

Without a command, starts Tolvan (one instance per desktop session).

Commands:
  copy-latest    Put the latest transcript on the clipboard.
  transcribe FILE
                 Transcribe a sound file (WAV, FLAC, Ogg) with your clean-up settings and
                 print the text.

Options:
  -h, --help     Show this help.
  --version      Show the version.
)";

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return tolvan::runTolvanApp(argc, argv);
    }
    const char* command = argv[1];
    if (std::strcmp(command, "-h") == 0 || std::strcmp(command, "--help") == 0) {
        QTextStream(stdout) << usage;
        return 0;
    }
    if (std::strcmp(command, "--version") == 0) {
        QTextStream(stdout) << "tolvan " << TOLVAN_VERSION << Qt::endl;
        return 0;
    }
    if (argc == 2 && std::strcmp(command, "copy-latest") == 0) {
        return tolvan::CopyLatestCommand::run(argc, argv);
    }
    if (argc == 3 && std::strcmp(command, "transcribe") == 0) {
        return tolvan::TranscribeCommand::run(argc, argv);
    }
    if (argc == 2 && tolvan::ClipboardKeeper::command == QLatin1String(command)) {
        return tolvan::ClipboardKeeper::serve(argc, argv);
    }
    QTextStream(stderr) << "tolvan: unknown command or option '" << command
                        << "' (see tolvan --help)" << Qt::endl;
    return 2;
}
