/*
 * Asks the running instance first and prints its answer; without one, it reads the stored
 * transcript and copies it through KeeperClipboard. Having no transcript yet still exits with 0,
 * while a clipboard failure exits with 1.
 */
#include "Linux/CopyLatestCommand.h"

#include "Linux/CopyLatestAnswer.h"
#include "Linux/JsonPreferencesStore.h"
#include "Linux/KeeperClipboard.h"
#include "Linux/RunningInstance.h"
#include "Services/CopyLatestAction.h"
#include "Services/LatestTranscriptStore.h"

#include <QCoreApplication>
#include <QTextStream>

namespace tolvan::CopyLatestCommand {

int run(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);

    if (const std::optional<QString> answer = RunningInstance::copyLatestTranscript()) {
        out << *answer << Qt::endl;
        return 0;
    }

    JsonPreferencesStore preferences(JsonPreferencesStore::defaultFilePath());
    const LatestTranscriptStore latestTranscript(preferences);
    KeeperClipboard clipboard;
    const CopyLatestOutcome outcome = CopyLatestAction::perform(latestTranscript, clipboard);
    // Checked before the outcome is printed, so that a failed clipboard isn't reported as a
    // successful copy.
    if (clipboard.failed()) {
        QTextStream(stderr)
            << "tolvan: could not reach the clipboard (is a desktop session running?)" << Qt::endl;
        return 1;
    }
    out << copyLatestAnswer(outcome) << Qt::endl;
    return 0;
}

} // namespace tolvan::CopyLatestCommand
