// The tolvan program: the desktop application, and the few commands the same binary answers.
#include "Linux/ClipboardKeeper.h"
#include "Linux/CopyLatestCommand.h"
#include "Linux/QuitCommand.h"
#include "Linux/ToggleCommand.h"
#include "Linux/TranscribeCommand.h"
#include "tolvanApp.h"

#include <QStringList>
#include <QTextStream>

#include <cstring>

namespace {

const char* const usage = R"(Usage: tolvan [--hidden | COMMAND]

Without a command, starts Tolvan (one instance per desktop session).

Commands:
  copy-latest    Put the latest transcript on the clipboard.
  quit           Quit the running Tolvan; a take that records is finished and kept first.
  toggle         Start or stop dictation in the running Tolvan; starts Tolvan first when it
                 is not running.
  transcribe [--] FILE
                 Transcribe a sound file (WAV, FLAC, Ogg; up to 10 minutes) with your clean-up
                 settings and print the text. Put -- before a FILE whose name starts with -.

Options:
  --hidden       Start with the window hidden in the tray (shown anyway when there is no tray).
  -h, --help     Show this help.
  --version      Show the version.
)";

// Why no command took this command line, in a few words.
QString usageProblem(const char* first) {
    const QString command = QString::fromLocal8Bit(first);
    if (command == QStringLiteral("transcribe")) {
        return QStringLiteral("transcribe takes one FILE");
    }
    static const QStringList takingNoArguments = {
        QStringLiteral("copy-latest"), QStringLiteral("quit"), QStringLiteral("toggle"),
        QStringLiteral("--hidden"),    QStringLiteral("-h"),   QStringLiteral("--help"),
        QStringLiteral("--version")};
    if (takingNoArguments.contains(command)) {
        return command + QStringLiteral(" takes no arguments");
    }
    return QStringLiteral("unknown command or option '%1'").arg(command);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return tolvan::runTolvanApp(argc, argv, tolvan::StartWindow::shown);
    }
    const char* command = argv[1];
    if (argc == 2 && (std::strcmp(command, "-h") == 0 || std::strcmp(command, "--help") == 0)) {
        QTextStream(stdout) << usage;
        return 0;
    }
    if (argc == 2 && std::strcmp(command, "--version") == 0) {
        QTextStream(stdout) << "tolvan " << TOLVAN_VERSION << Qt::endl;
        return 0;
    }
    if (argc == 2 && std::strcmp(command, "--hidden") == 0) {
        return tolvan::runTolvanApp(argc, argv, tolvan::StartWindow::hiddenInTray);
    }
    if (argc == 2 && std::strcmp(command, "copy-latest") == 0) {
        return tolvan::CopyLatestCommand::run(argc, argv);
    }
    if (argc == 2 && std::strcmp(command, "quit") == 0) {
        return tolvan::QuitCommand::run(argc, argv);
    }
    if (argc == 2 && std::strcmp(command, "toggle") == 0) {
        return tolvan::ToggleCommand::run(argc, argv);
    }
    if (std::strcmp(command, "transcribe") == 0) {
        if (argc == 3 && std::strcmp(argv[2], "--") != 0) {
            return tolvan::TranscribeCommand::run(argc, argv, argv[2]);
        }
        if (argc == 4 && std::strcmp(argv[2], "--") == 0) {
            return tolvan::TranscribeCommand::run(argc, argv, argv[3]);
        }
    }
    if (argc == 2 && tolvan::ClipboardKeeper::command == QLatin1String(command)) {
        return tolvan::ClipboardKeeper::serve(argc, argv);
    }
    QTextStream(stderr) << "tolvan: " << usageProblem(command) << " (see tolvan --help)"
                        << Qt::endl;
    return 2;
}
