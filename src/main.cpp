// The tolvan program: the desktop application, and the few commands the same binary answers.
#include "Linux/ClipboardKeeper.h"
#include "Linux/CopyLatestCommand.h"
#include "Linux/QuitCommand.h"
#include "Linux/ToggleCommand.h"
#include "Linux/TranscribeCommand.h"
#include "Views/FailureTexts.h"
#include "Views/Translations.h"
#include "tolvanApp.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <variant>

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

// What the command line asks for.
struct Invocation {
    enum class Kind {
        startShown,
        startHidden,
        help,
        version,
        copyLatest,
        quit,
        toggle,
        transcribe,
        keepClipboard,
    };
    Kind kind;
};

// Why no command took this command line, in a few words.
struct UsageProblem {
    QString text;
};

// Named after the first argument, as the user typed it.
UsageProblem usageProblem(const QString& first) {
    if (first == QStringLiteral("transcribe")) {
        return {QStringLiteral("transcribe takes one FILE")};
    }
    static const QStringList takingNoArguments = {
        QStringLiteral("copy-latest"), QStringLiteral("quit"), QStringLiteral("toggle"),
        QStringLiteral("--hidden"),    QStringLiteral("-h"),   QStringLiteral("--help"),
        QStringLiteral("--version")};
    if (takingNoArguments.contains(first)) {
        return {first + QStringLiteral(" takes no arguments")};
    }
    return {QStringLiteral("unknown command or option '%1'").arg(first)};
}

// The options stand alone; a command is the first word and only transcribe takes more after it,
// where a leading -- marks a FILE that starts with -.
std::variant<Invocation, UsageProblem> parse(const QStringList& arguments) {
    using Kind = Invocation::Kind;
    if (arguments.size() < 2) {
        return Invocation{Kind::startShown};
    }
    QCommandLineParser parser;
    // Everything after the command word is the command's.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption hidden(QStringLiteral("hidden"));
    parser.addOptions({help, version, hidden});

    const QString& first = arguments.at(1);
    if (!parser.parse(arguments)) {
        return usageProblem(first);
    }
    const bool alone = arguments.size() == 2;
    const QStringList words = parser.positionalArguments();
    const QString command = words.value(0);
    if (command == QStringLiteral("transcribe") && first == command) {
        const QStringList rest = words.mid(1);
        const bool oneFile = rest.size() == 1 && rest.first() != QStringLiteral("--");
        const bool oneMarkedFile = rest.size() == 2 && rest.first() == QStringLiteral("--");
        if (oneFile || oneMarkedFile) {
            return Invocation{Kind::transcribe};
        }
        return usageProblem(first);
    }
    if (!alone) {
        return usageProblem(first);
    }
    if (parser.isSet(help)) {
        return Invocation{Kind::help};
    }
    if (parser.isSet(version)) {
        return Invocation{Kind::version};
    }
    if (parser.isSet(hidden)) {
        return Invocation{Kind::startHidden};
    }
    static const std::pair<QString, Kind> commands[] = {
        {QStringLiteral("copy-latest"), Kind::copyLatest},
        {QStringLiteral("quit"), Kind::quit},
        {QStringLiteral("toggle"), Kind::toggle},
        // The clipboard keeper that a short-lived command starts; not for users.
        {tolvan::ClipboardKeeper::command, Kind::keepClipboard},
    };
    for (const auto& [name, kind] : commands) {
        if (command == name) {
            return Invocation{kind};
        }
    }
    return usageProblem(first);
}

// The commands make their own application object; each answers in the user's language once it
// is there.
void answerInUsersLanguage() {
    qAddPreRoutine([] { tolvan::Translations::install(*QCoreApplication::instance()); });
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const std::variant<Invocation, UsageProblem> parsed = parse(arguments);
    if (const auto* problem = std::get_if<UsageProblem>(&parsed)) {
        QTextStream(stderr) << "tolvan: " << problem->text << " (see tolvan --help)" << Qt::endl;
        return 2;
    }
    using Kind = Invocation::Kind;
    switch (std::get<Invocation>(parsed).kind) {
    case Kind::startShown:
        return tolvan::runTolvanApp(argc, argv, tolvan::StartWindow::shown);
    case Kind::startHidden:
        return tolvan::runTolvanApp(argc, argv, tolvan::StartWindow::hiddenInTray);
    case Kind::help:
        QTextStream(stdout) << usage;
        return 0;
    case Kind::version:
        QTextStream(stdout) << "tolvan " << TOLVAN_VERSION << Qt::endl;
        return 0;
    case Kind::copyLatest:
        answerInUsersLanguage();
        return tolvan::CopyLatestCommand::run(argc, argv);
    case Kind::quit:
        answerInUsersLanguage();
        return tolvan::QuitCommand::run(argc, argv);
    case Kind::toggle:
        answerInUsersLanguage();
        return tolvan::ToggleCommand::run(argc, argv);
    case Kind::transcribe:
        // FILE is the last argument either way, passed on as the bytes the user gave.
        return tolvan::TranscribeCommand::run(
            argc, argv, argv[argc - 1],
            {tolvan::Translations::install, tolvan::FailureTexts::noWords});
    case Kind::keepClipboard:
        return tolvan::ClipboardKeeper::serve(argc, argv);
    }
    return 2;
}
