// Draws every screen of the app in the moments the documentation shows, in the light and the dark
// appearance, and writes each picture as <screen>-<moment>-<light|dark>.png into the directory
// given, in the language of the locale given (American English without one). The screens run on
// their real state (ScreenStates) filled with a few days' use; only the Record screen's state,
// which needs a microphone, stands in.
#include "ScreenStates.h"
#include "Views/Translations.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QQuickView>
#include <QStyleHints>
#include <QTextStream>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Tolvan_DesignSystemPlugin)
Q_IMPORT_QML_PLUGIN(Tolvan_ViewsPlugin)

namespace tolvan {
namespace {

// Long enough for every card, spring, page push and sheet to come to rest.
constexpr int kSettleMs = 1500;
// The pictures go into the repository: the strongest compression.
constexpr int kSmallestPng = 0;

// A scene of this directory, and its properties for the state its screen shows.
struct Scene {
    const char* file;
    QVariantMap (*state)(ScreenStates&);
};

QVariantMap noState(ScreenStates&) {
    return {};
}

QVariantMap historyState(ScreenStates& states) {
    return {{QStringLiteral("historyState"), QVariant::fromValue(&states.history())}};
}

QVariantMap detailState(ScreenStates& states) {
    return {{QStringLiteral("detailState"), QVariant::fromValue(states.history().detail())}};
}

QVariantMap settingsState(ScreenStates& states) {
    return {{QStringLiteral("settingsState"), QVariant::fromValue(&states.settingsView())}};
}

const Scene recordScene{"RecordScene.qml", noState};
const Scene historyScene{"HistoryScene.qml", historyState};
const Scene transcriptScene{"TranscriptScene.qml", detailState};
const Scene settingsScene{"SettingsScene.qml", settingsState};

QDateTime march2025(int day, int hour, int minute) {
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute), Qt::UTC);
}

// The week's takes, oldest first; returns the favourite.
TranscriptEntry* addWeekOfTakes(ScreenStates& states) {
    states.addTranscript(QStringLiteral("Note for the release: the settings page explains keyboard "
                                        "control now, and searching the history ignores accents."),
                         march2025(10, 14, 12), 8.3);
    states.addTranscript(QStringLiteral("Reminder to call the dentist tomorrow morning and move "
                                        "the cleaning to the week after next."),
                         march2025(11, 8, 30), 5.2);
    states.addTranscript(QStringLiteral("Grocery list: oat milk, two lemons, coffee beans, rye "
                                        "bread and something for Saturday's dinner."),
                         march2025(11, 17, 22), 6.1);
    states.addTranscript(QStringLiteral("Quick reply to Jonas: thanks for the draft, the numbers "
                                        "look right to me. Let's send it to the design team on "
                                        "Thursday once Marta has seen the charts."),
                         march2025(12, 11, 5), 9.6);
    TranscriptEntry* favorite = states.addTranscript(
        QStringLiteral("Ideas for the offsite: a walk along the harbour in the morning, lunch at "
                       "the market hall, and a short retrospective in the afternoon. Ask Priya "
                       "whether the boat tour still runs in March, and book a table for twelve "
                       "somewhere near the station so nobody has to rush for the last train."),
        march2025(12, 16, 10), 21.4, true);
    states.addTranscript(QStringLiteral("So the plan for Thursday is to meet the design team at "
                                        "ten. Bring the sketches for the new onboarding flow."),
                         march2025(13, 9, 41), 7.8);
    return favorite;
}

void withHistory(ScreenStates& states) {
    addWeekOfTakes(states);
}

void withFavoriteOpened(ScreenStates& states) {
    states.history().openDetail(addWeekOfTakes(states));
}

// Settings as a user has made them their own.
void withSettings(ScreenStates& states) {
    states.settings().setCustomVocabulary(
        {QStringLiteral("Tolvan"), QStringLiteral("Priya Raman"), QStringLiteral("Kubernetes"),
         QStringLiteral("PostgreSQL"), QStringLiteral("Søderberg & Co")});
    states.settings().setParagraphPerSentence(false);
    states.settings().setTerminalWindowClasses({QStringLiteral("cool-retro-term-nightly")});
    states.settings().setKeepClipboard(true);
    states.settings().setMicrophone(QStringLiteral("alsa_input.usb-headset.mono-fallback"),
                                    QStringLiteral("USB Headset Mono"));
    states.settings().setHoldToTalk(true);
}

// One picture: <screen>-<moment>. The scene gets the moment and does what the user would have
// done on the screen to reach it; `prepare` gives the states their contents first.
struct Shot {
    const char* name;
    const Scene& scene;
    void (*prepare)(ScreenStates&);
};

void asInstalled(ScreenStates&) {}

const Shot shots[] = {
    {"record-idle", recordScene, asInstalled},
    {"record-recording", recordScene, asInstalled},
    {"record-latest", recordScene, asInstalled},
    {"permission-primer", recordScene, asInstalled},
    {"history-list", historyScene, withHistory},
    {"history-search", historyScene, withHistory},
    {"history-empty", historyScene, asInstalled},
    {"transcript-reading", transcriptScene, withFavoriteOpened},
    {"transcript-editing", transcriptScene, withFavoriteOpened},
    {"settings-top", settingsScene, withSettings},
    {"settings-output", settingsScene, withSettings},
    {"settings-bottom", settingsScene, withSettings},
    {"settings-paste", settingsScene, withSettings},
    {"shortcut-recording", settingsScene, withSettings},
    {"settings-choosing", settingsScene, withSettings},
    {"wordlist-vocabulary", settingsScene, withSettings},
    {"wordlist-terminals", settingsScene, withSettings},
    {"accessibility-primer", settingsScene, withSettings},
    {"accessibility-relaunch", settingsScene, withSettings},
};

void letAnimationsSettle() {
    QEventLoop loop;
    QTimer::singleShot(kSettleMs, &loop, &QEventLoop::quit);
    loop.exec();
}

bool take(const Shot& shot, bool dark, const QDir& directory) {
    ScreenStates states;
    shot.prepare(states);
    const QString name = QString::fromLatin1(shot.name);
    QVariantMap properties = shot.scene.state(states);
    properties.insert(QStringLiteral("moment"), name.section(QLatin1Char('-'), 1));
    properties.insert(QStringLiteral("dark"), dark);

    QQuickView view;
    view.setInitialProperties(properties);
    view.setSource(QUrl::fromLocalFile(
        QDir(QStringLiteral(SCENE_DIR)).filePath(QString::fromLatin1(shot.scene.file))));
    if (view.status() != QQuickView::Ready) {
        return false;
    }
    view.show();
    letAnimationsSettle();
    const QString file =
        directory.filePath(QStringLiteral("%1-%2.png")
                               .arg(name, dark ? QStringLiteral("dark") : QStringLiteral("light")));
    if (!view.grabWindow().save(file, "PNG", kSmallestPng)) {
        QTextStream(stderr) << "could not write " << file << Qt::endl;
        return false;
    }
    QTextStream(stdout) << file << Qt::endl;
    return true;
}

} // namespace
} // namespace tolvan

int main(int argc, char** argv) {
    // The same dates, in the same words, on every machine.
    qputenv("TZ", "UTC");
    QLocale::setDefault(argc == 3 ? QLocale(QString::fromLocal8Bit(argv[2]))
                                  : QLocale(QLocale::English, QLocale::UnitedStates));
    QGuiApplication application(argc, argv);
    tolvan::Translations::install(application);
    // A caret that blinks would be in some pictures and not in others.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    if (argc != 2 && argc != 3) {
        QTextStream(stderr) << "usage: tolvan_screenshots DIRECTORY [LOCALE]" << Qt::endl;
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    for (const bool dark : {false, true}) {
        for (const tolvan::Shot& shot : tolvan::shots) {
            if (!tolvan::take(shot, dark, directory)) {
                return 1;
            }
        }
    }
    return 0;
}
