// The global shortcut's take end to end, with the services the app itself uses: a private X
// server (or, with --sway, a headless sway and our own Wayland clipboard and keyboard; with
// --kwin, a headless KWin, our Wayland clipboard and KDE's RemoteDesktop portal) with a
// focused text field in another program, a private session bus, and a private sound server whose
// virtual microphone hears a five-second sentence played in real time. For each take it measures
// the first press until the take records, and the second press until the text is in the other
// program's field; once with live text and once with the whole-take fallback (the live stream
// refused to open). Prints when each service was reached, so a slow step shows by name.
#include "Linux/DesktopAlerts.h"
#include "Linux/DesktopWorkspace.h"
#include "Linux/JsonPreferencesStore.h"
#include "Linux/PulseAudioCapture.h"
#include "Linux/PulseInputSources.h"
#include "Linux/QtClipboard.h"
#include "Linux/SystemPlayback.h"
#include "Linux/Wayland/DataControlClipboard.h"
#include "Linux/Wayland/RemoteDesktopKeyboard.h"
#include "Linux/Wayland/WaylandConnection.h"
#include "Linux/Wayland/WaylandVirtualKeyboard.h"
#include "Linux/X11HotKeyService.h"
#include "Linux/X11Keyboard.h"
#include "Models/HistoryStore.h"
#include "Models/TranscriptEntry.h"
#include "Services/AppSettings.h"
#include "Services/AudioRecorder.h"
#include "Services/DictationTake.h"
#include "Services/GlobalHotKey.h"
#include "Services/HotKeyDictationController.h"
#include "Services/InputSourceCheck.h"
#include "Services/LatestTranscriptStore.h"
#include "Services/SystemTextInjector.h"
#include "Speech/SpeechEngineChoice.h"
#include "Speech/SpeechTranscriber.h"

#include "DesktopPortals.h"
#include "HeadlessSway.h"
#include "KWinCompositor.h"
#include "PrivateSessionBus.h"
#include "SoundFixtures.h"
#include "SpeechTestSupport.h"
#include "TakeTimeline.h"
#include "TextFieldApp.h"
#include "TimedServices.h"
#include "TimedSpeechEngine.h"
#include "VirtualMicrophone.h"
#include "XvfbDisplay.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace {

// The controller's problem for the bench's report: its kind's number, detail and failure.
QString problemOf(const tolvan::HotKeyDictationController& controller) {
    const std::optional<tolvan::HotKeyProblem> problem = controller.problem();
    if (!problem) {
        return QString();
    }
    const QString failure =
        problem->failure ? QString::fromStdString(problem->failure->logText()) : QString();
    // The last two texts go into one arg() call, which fills both places in a single pass. A "%3"
    // inside the detail is therefore left as it is and not replaced by the failure.
    return QStringLiteral("problem %1 %2 %3")
        .arg(static_cast<int>(problem->kind))
        .arg(problem->detail, failure);
}

using namespace std::chrono_literals;
using tolvan::bench::DecoderWork;
using tolvan::bench::TakeEvent;
using tolvan::bench::TakeTimeline;

constexpr int kTakesPerPath = 10;
// The targets are only what the closing table compares medians with; missing one does not change
// the exit code.
constexpr double kStartTargetMs = 100.0;
constexpr double kDeliveryTargetMs = 250.0;
// How long after the last word the user presses the shortcut again.
constexpr auto kPauseBeforeSecondPress = 250ms;
// This limits each wait on its own, not the take as a whole: one take can use it for the start,
// again for the text and again for the end of finalizing.
constexpr auto kStepTimeout = 15s;

// About five seconds in flite's slt voice.
const QString kSentence = QStringLiteral(
    "Please send the quarterly report to the finance team before the meeting on Friday afternoon.");

enum class Desktop { x11, sway, kwin };

// The switch has no default, so the compiler can warn when a desktop is added without a name here.
// X11 leaves the switch and is named by the last return.
const char* desktopName(Desktop desktop) {
    switch (desktop) {
    case Desktop::sway:
        return "sway, our Wayland clipboard and keyboard";
    case Desktop::kwin:
        return "KWin, our Wayland clipboard and KDE's RemoteDesktop portal";
    case Desktop::x11:
        break;
    }
    return "X11";
}

enum class Path { live, wholeTake };
// The order is also the index into the results: takes[0] is live and takes[1] the fallback. The
// column headings and the calls in main() rely on it, so a change here has to be made there too.
constexpr std::array kPaths{Path::live, Path::wholeTake};

// Runs the main event loop until the condition holds, checking it every millisecond (it may
// consume what it checks); false when the time ran out first.
bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    // A condition that already holds returns without entering an event loop. Since a check may
    // consume what it finds, its result is kept in `met` and the condition is not asked again
    // after the loop.
    bool met = condition();
    if (met) {
        return true;
    }
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        met = condition();
        if (met) {
            loop.quit();
        }
    });
    // The loop is the timer's context object, so when the condition is met early the pending
    // timeout goes away with the loop and cannot fire later on a dead object. On a timeout `met`
    // still holds the last check's false.
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    poll.start(1);
    loop.exec();
    return met;
}

// The condition never holds, so only the timeout ends the wait. Unlike a sleep, this keeps events
// running, and recording and live decoding can go on during the pause.
void runFor(std::chrono::milliseconds duration) {
    runUntil([] { return false; }, duration);
}

// Milliseconds from the take's first or second press to each event.
using EventOffsets = std::array<std::optional<double>, static_cast<size_t>(TakeEvent::count)>;

// The result of one take, copied out of the timeline because the next take clears it. The same
// events are stored against both presses; one that did not happen stays empty.
struct Take {
    EventOffsets sinceFirstPress;
    EventOffsets sinceSecondPress;
    // Starts at zero, so a take that returns early holds zeros here. These are not measurements,
    // and the decoder table leaves such takes out.
    std::array<double, static_cast<size_t>(DecoderWork::count)> decoderMilliseconds{};
    QString text;
    // Empty when the take went through.
    QString problem;
};

EventOffsets offsetsFrom(const TakeTimeline& timeline, TakeEvent origin) {
    EventOffsets offsets;
    // The enumerator `count` sizes the array, so each index below it is a valid event. With the
    // presses at 0 and 5400 ms, a stream that opened at 80 ms is stored as 80 from the first press
    // and -5320 from the second.
    for (size_t event = 0; event < offsets.size(); ++event) {
        offsets[event] = timeline.millisecondsBetween(origin, static_cast<TakeEvent>(event));
    }
    return offsets;
}

// The app's own services, each behind a forwarding probe that marks the timeline.
class Bench {
public:
    // On X11 the shortcut is grabbed as the app grabs it; elsewhere the presses only toggle.
    Bench(const QString& scratch, Desktop desktop,
          std::unique_ptr<tolvan::PlatformClipboard> clipboard,
          std::unique_ptr<tolvan::PlatformKeyboard> keyboard,
          tolvan::testing::VirtualMicrophone& microphone, const QString& speech,
          tolvan::testing::TextFieldApp& target)
        : preferences_(std::make_unique<tolvan::JsonPreferencesStore>(
                           scratch + QStringLiteral("/config/tolvan/preferences.json")),
                       timeline_)
        , settings_(preferences_)
        , historyStore_(tolvan::HistoryStore::openOrTerminate(
              scratch + QStringLiteral("/data/tolvan/history.sqlite"),
              scratch + QStringLiteral("/state/tolvan")))
        , clipboard_(std::move(clipboard), timeline_)
        , keyboard_(std::move(keyboard), timeline_)
        , textInjector_(clipboard_, keyboard_, workspace_)
        , microphoneAccess_(std::make_unique<tolvan::PulseInputSources>(), timeline_)
        , microphone_(microphoneAccess_)
        , recorder_(std::make_unique<tolvan::bench::TimedAudioEngine>(
                        std::make_unique<tolvan::PulseAudioCapture>(), timeline_),
                    std::make_shared<tolvan::bench::TimedPlayback>(
                        std::make_unique<tolvan::SystemPlayback>(QDBusConnection::sessionBus()),
                        timeline_))
        , latest_(preferences_)
        , engine_(std::make_shared<tolvan::bench::TimedSpeechEngine>(
              tolvan::SpeechEngineChoice::preferredEngine(), timeline_))
        , transcriber_(engine_)
        , take_(settings_, historyStore_->history(),
                {recorder_, microphone_, latest_, alerts_, transcriber_})
        , controller_(settings_, take_, {textInjector_, alerts_})
        , soundServer_(microphone)
        , speech_(speech)
        , target_(target)
        , grabsKeys_(desktop == Desktop::x11) {
        // The service is made on every desktop but becomes the global one only on X11. This has to
        // happen before prepare(), which registers the shortcut through it.
        if (grabsKeys_) {
            tolvan::GlobalHotKey::setPlatformService(&hotKeyService_);
        }
        QObject::connect(
            &controller_, &tolvan::HotKeyDictationController::isDictatingChanged, [this] {
                // The signal carries no value, so the handler asks the controller for the new
                // state: true marks the start of recording, false its end.
                timeline_.markFirst(controller_.isDictating() ? TakeEvent::dictating
                                                              : TakeEvent::dictatingEnded);
            });
        QObject::connect(&controller_, &tolvan::HotKeyDictationController::deliveryCountChanged,
                         [this] { timeline_.markFirst(TakeEvent::delivered); });
    }
    ~Bench() {
        // This runs before the members are destroyed, so the controller and the key service are
        // both still there to give the shortcut up. The global pointer is cleared after that, as
        // it would otherwise outlive the service it points to.
        controller_.unregisterHotKey();
        tolvan::GlobalHotKey::setPlatformService(nullptr);
    }
    // The members refer to one another and the signal handlers hold `this`, so a copy would still
    // work on the first object's parts.
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // What the app does at start: the model loads before the first press, the shortcut is
    // registered. The error text when the model did not load.
    QString prepare() {
        // Waiting here keeps the model's loading time out of the first take. A failure comes back
        // as an exception pointer and is reported by a fixed text; the shortcut is registered
        // either way.
        const std::exception_ptr failure =
            tolvan::testing::settle(transcriber_.ensureModelInstalled());
        if (grabsKeys_) {
            controller_.registerHotKey();
        }
        return failure ? QStringLiteral("the speech model did not load") : QString();
    }

    QString engineId() const { return transcriber_.engine()->id(); }

    // Runs one whole dictation and returns its times. A press is a direct call of toggle() on
    // every desktop, X11 included, so the way of a key event to the program is not in the figures.
    // Problems are returned in the take and not thrown, so one bad take does not end the run.
    Take take(Path path) {
        Take take;
        timeline_.clear();
        if (path == Path::wholeTake) {
            // The refusal has to be in place before the first press, because that press is what
            // makes the controller ask for a live stream.
            engine_->refuseNextStream();
        }
        // The field is never emptied between takes, so its text grows. What was there before is
        // needed both to notice the new text and to compare it.
        const QString before = target_.text();

        // Marked before toggle(), since the call may reach some services before it returns and
        // their times are measured from this mark.
        timeline_.markFirst(TakeEvent::firstPress);
        controller_.toggle();
        if (!runUntil([this] { return controller_.isDictating(); }, kStepTimeout)) {
            take.problem = QStringLiteral("did not start: ") + problemOf(controller_);
            // No second press follows a failed start. The offsets stay empty, so the tables skip
            // this take and its own line prints -1.0 for the times.
            return take;
        }
        const std::unique_ptr<QProcess> player = soundServer_.startPlaying(speech_);
        // The sentence plays in real time and the second press must not cut it short. The player's
        // exit is noticed through the event loop, which runs meanwhile for the live decoder too.
        runUntil([&] { return player->state() == QProcess::NotRunning; }, 60s);
        runFor(kPauseBeforeSecondPress);

        timeline_.markFirst(TakeEvent::secondPress);
        controller_.toggle();
        const bool arrived = runUntil(
            [&] {
                // Any change of the field counts as arrival. The event is marked inside the check,
                // so the time is that of the poll that saw the text, about a millisecond exact at
                // best, and not that of leaving the loop.
                if (target_.text() == before) {
                    return false;
                }
                timeline_.markFirst(TakeEvent::textInTarget);
                return true;
            },
            kStepTimeout);
        // The text can be in the field while the take is still saving. Waiting for the end lets
        // the later events be marked, makes lastEntry() this take's entry, and keeps the next
        // toggle() from meeting an unfinished take.
        runUntil([this] { return !controller_.isFinalizing(); }, kStepTimeout);

        take.sinceFirstPress = offsetsFrom(timeline_, TakeEvent::firstPress);
        take.sinceSecondPress = offsetsFrom(timeline_, TakeEvent::secondPress);
        for (const DecoderWork work : {DecoderWork::feeding, DecoderWork::finalizing}) {
            take.decoderMilliseconds[static_cast<size_t>(work)] =
                timeline_.decoderMilliseconds(work);
        }
        take.text = controller_.lastEntry() ? controller_.lastEntry()->text() : QString();
        // The first problem found is the one reported. If the field held "A." and the entry is
        // "B.", it must now read exactly "A.B."; only a take that passes this is checked for its
        // path.
        if (!arrived) {
            take.problem = QStringLiteral("no text arrived: ") + problemOf(controller_);
        } else if (target_.text() != before + take.text) {
            take.problem = QStringLiteral("the field holds other text than the entry");
        } else if (!tookPath(take, path)) {
            take.problem = QStringLiteral("the take went the other way");
        }
        return take;
    }

private:
    // Live: the stream opened before the second press. Fallback: the live stream was refused and
    // the whole take's stream opened after it.
    bool tookPath(const Take& take, Path path) const {
        // The time is relative to the second press, so its sign tells the paths apart: -5320 means
        // the stream was open long before it, 40 means it opened afterwards. With no opened stream
        // the take matches neither path.
        const std::optional<double> opened =
            take.sinceSecondPress[static_cast<size_t>(TakeEvent::streamOpenEnd)];
        if (path == Path::live) {
            return opened && *opened < 0.0;
        }
        // Both parts are needed: a stream that merely opened late, without a refusal, is a slow
        // live take and not the fallback.
        return timeline_.at(TakeEvent::streamRefused) && opened && *opened >= 0.0;
    }

    // Members are built in this order and destroyed in reverse. The timeline comes first because
    // the probes are handed a reference to it, and the controller comes after the services it
    // uses. Moving a member above one it refers to would hand it an object that does not exist
    // yet.
    TakeTimeline timeline_;
    tolvan::bench::TimedPreferencesStore preferences_;
    tolvan::AppSettings settings_;
    std::unique_ptr<tolvan::HistoryStore> historyStore_;
    tolvan::bench::TimedClipboard clipboard_;
    tolvan::bench::TimedKeyboard keyboard_;
    tolvan::DesktopWorkspace workspace_;
    tolvan::SystemTextInjector textInjector_;
    tolvan::bench::TimedInputSources microphoneAccess_;
    tolvan::InputSourceCheck microphone_;
    tolvan::X11HotKeyService hotKeyService_;
    tolvan::DesktopAlerts alerts_;
    tolvan::AudioRecorder recorder_;
    tolvan::LatestTranscriptStore latest_;
    // Shared with the transcriber, so that take() can tell the very engine in use to refuse a
    // stream.
    std::shared_ptr<tolvan::bench::TimedSpeechEngine> engine_;
    tolvan::SpeechTranscriber transcriber_;
    tolvan::DictationTake take_;
    tolvan::HotKeyDictationController controller_;
    tolvan::testing::VirtualMicrophone& soundServer_;
    QString speech_;
    tolvan::testing::TextFieldApp& target_;
    bool grabsKeys_;
};

struct Figures {
    double median = 0.0;
    // Nine takes in ten are as fast or faster.
    double p90 = 0.0;
    double min = 0.0;
    double max = 0.0;
};

// Takes the values by copy because it sorts them. No values give no figures, which the tables
// print as a dash or as "no successful take".
std::optional<Figures> figuresOf(std::vector<double> values) {
    if (values.empty()) {
        return std::nullopt;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // For ten values this is the mean of the fifth and sixth; for an odd count it is the middle
    // one.
    const double median =
        values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
    // The nearest rank.
    const size_t p90Rank = (values.size() * 9 + 9) / 10;
    // Adding 9 before dividing by 10 rounds the rank up: ten values give (90 + 9) / 10 = 9, the
    // ninth smallest, and a single value gives 18 / 10 = 1. The rank counts from one, hence the
    // subtraction.
    return Figures{median, values[p90Rank - 1], values.front(), values.back()};
}

std::optional<Figures> figuresOf(const std::vector<Take>& takes, bool sinceSecondPress,
                                 TakeEvent event) {
    std::vector<double> values;
    for (const Take& take : takes) {
        const EventOffsets& offsets =
            sinceSecondPress ? take.sinceSecondPress : take.sinceFirstPress;
        // Failed takes are left out, and so are takes in which the event did not happen. A row's
        // median can therefore rest on fewer than ten takes, and the tables do not say on how
        // many.
        if (take.problem.isEmpty() && offsets[static_cast<size_t>(event)]) {
            values.push_back(*offsets[static_cast<size_t>(event)]);
        }
    }
    return figuresOf(std::move(values));
}

struct Row {
    TakeEvent event;
    const char* label;
    // Empty when the row is about both paths.
    std::optional<Path> onlyOn;
};

// The streams and the decoder open and run at the first press on the live path, at the second
// on the fallback.
const Row kFirstPressRows[] = {
    {TakeEvent::microphoneAnswered, "sound server: a microphone is there", {}},
    {TakeEvent::streamRefused, "live stream refused", Path::wholeTake},
    {TakeEvent::streamOpenBegin, "live stream: opening on a worker", Path::live},
    {TakeEvent::streamOpenEnd, "live stream open", Path::live},
    {TakeEvent::playbackCheckBegin, "other playback: checking", {}},
    {TakeEvent::playbackCheckEnd, "other playback checked", {}},
    {TakeEvent::inputFormatAsked, "capture: input format asked (executor)", {}},
    {TakeEvent::captureStartBegin, "capture: starting the stream", {}},
    {TakeEvent::captureStartEnd, "capture started", {}},
    {TakeEvent::dictating, "isDictating true", {}},
    {TakeEvent::firstBlock, "first captured block (audio thread)", {}},
    {TakeEvent::firstFeed, "first chunk at the live decoder", Path::live},
};

// An event can have two rows, one per path, because it means something else on each: the end of
// the last feed closes the last live chunk on one and the whole recording on the other. The live
// stream's opening is listed with the first press instead.
const Row kSecondPressRows[] = {
    {TakeEvent::captureStopBegin, "capture: stopping (executor)", {}},
    {TakeEvent::captureStopEnd, "capture stopped", {}},
    {TakeEvent::dictatingEnded, "isDictating false", {}},
    {TakeEvent::lastFeedEnd, "last chunk decoded (<0: before the press)", Path::live},
    {TakeEvent::streamOpenBegin, "whole-take stream: opening", Path::wholeTake},
    {TakeEvent::streamOpenEnd, "whole-take stream open", Path::wholeTake},
    {TakeEvent::firstFeed, "whole take: decoding", Path::wholeTake},
    {TakeEvent::lastFeedEnd, "whole take decoded", Path::wholeTake},
    {TakeEvent::finalizeBegin, "decoder: finalizing", {}},
    {TakeEvent::finalizeEnd, "decoder finalized", {}},
    {TakeEvent::clipboardSetBegin, "clipboard: setting", {}},
    {TakeEvent::clipboardSetEnd, "clipboard set", {}},
    {TakeEvent::keystrokeCheckBegin, "keystrokes: checking the event source", {}},
    {TakeEvent::pasteChordEnd, "Ctrl+V posted", {}},
    {TakeEvent::preferencesWriteBegin, "latest transcript: writing (history saved)", {}},
    {TakeEvent::preferencesWriteEnd, "latest transcript written", {}},
    {TakeEvent::delivered, "deliveryCount changed", {}},
    {TakeEvent::textInTarget, "text in the other program's field", {}},
};

// The dash means that no successful take had the event; printTimeline() leaves a cell blank where
// the row does not concern that path.
QByteArray cell(const std::optional<Figures>& figures) {
    if (!figures) {
        return QByteArrayLiteral("—");
    }
    return QStringLiteral("%1 [%2..%3]")
        .arg(figures->median, 0, 'f', 1)
        .arg(figures->min, 0, 'f', 1)
        .arg(figures->max, 0, 'f', 1)
        .toUtf8();
}

void printTimeline(const char* title, const std::array<std::vector<Take>, 2>& takes,
                   bool sinceSecondPress, std::span<const Row> rows) {
    std::printf("\n%s — ms since the press, median [min..max]\n", title);
    std::printf("  %-46s %-26s %-26s\n", "", "live text", "whole-take fallback");
    for (const Row& row : rows) {
        QByteArray cells[2];
        for (size_t p = 0; p < kPaths.size(); ++p) {
            // Without this test a row meant for one path would show the other path's times for the
            // same event under a label that does not fit them.
            cells[p] = row.onlyOn && *row.onlyOn != kPaths[p]
                           ? QByteArrayLiteral("")
                           : cell(figuresOf(takes[p], sinceSecondPress, row.event));
        }
        std::printf("  %-46s %-26s %-26s\n", row.label, cells[0].constData(), cells[1].constData());
    }
}

void printDecoderWork(const std::array<std::vector<Take>, 2>& takes) {
    std::printf(
        "\nDecoder processor time per take (other load does not count), median [min..max]\n");
    const std::pair<DecoderWork, const char*> rows[] = {
        {DecoderWork::feeding, "decoding the audio (live: while recording)"},
        {DecoderWork::finalizing, "finalizing after the second press"},
    };
    for (const auto& [work, label] : rows) {
        QByteArray cells[2];
        for (size_t p = 0; p < kPaths.size(); ++p) {
            std::vector<double> values;
            for (const Take& take : takes[p]) {
                // A take that failed to start holds zeros here, which would pull the median and
                // minimum down.
                if (take.problem.isEmpty()) {
                    values.push_back(take.decoderMilliseconds[static_cast<size_t>(work)]);
                }
            }
            cells[p] = cell(figuresOf(std::move(values)));
        }
        std::printf("  %-46s %-26s %-26s\n", label, cells[0].constData(), cells[1].constData());
    }
}

void printTakes(const char* name, const std::vector<Take>& takes) {
    for (size_t i = 0; i < takes.size(); ++i) {
        const Take& take = takes[i];
        const auto& first = take.sinceFirstPress;
        const auto& second = take.sinceSecondPress;
        // An event that did not happen prints as -1.0. The list shows failed takes too, so gaps
        // have to be printable here.
        const auto ms = [](const std::optional<double>& value) { return value.value_or(-1.0); };
        std::printf("  %s take %2zu: start %6.1f ms, first block %6.1f ms, text in field %7.1f ms, "
                    "word errors %3.0f%%%s%s\n",
                    name, i + 1, ms(first[static_cast<size_t>(TakeEvent::dictating)]),
                    ms(first[static_cast<size_t>(TakeEvent::firstBlock)]),
                    ms(second[static_cast<size_t>(TakeEvent::textInTarget)]),
                    100.0 * tolvan::testing::wordErrorRate(kSentence, take.text),
                    take.problem.isEmpty() ? "" : " — ", qPrintable(take.problem));
        if (tolvan::testing::wordEdits(kSentence, take.text) > 0) {
            std::printf("            heard: %s\n", qPrintable(take.text));
        }
    }
}

// Word errors over every take of a path, as one rate.
void printWordErrors(const char* name, const std::vector<Take>& takes) {
    // Failed takes count here, unlike in the timings, so a take without text adds errors. At 15
    // words a sentence, ten takes make 150 words, and three edits print as 2.0 %.
    int edits = 0;
    int words = 0;
    for (const Take& take : takes) {
        edits += tolvan::testing::wordEdits(kSentence, take.text);
        words += static_cast<int>(tolvan::testing::normalizedWords(kSentence).size());
    }
    std::printf("  %s word errors: %d in %d words (%.1f %%)\n", name, edits, words,
                words > 0 ? 100.0 * edits / words : 0.0);
}

void printTarget(const char* label, const std::optional<Figures>& figures, double targetMs) {
    if (!figures) {
        std::printf("  %-44s no successful take\n", label);
        return;
    }
    // The ratio is the median over the target: 150 ms against 100 ms prints 1.50×, so values above
    // one miss the target. The widths match the heading printed in main().
    std::printf("  %-44s %8.1f %8.1f %8.1f %8.1f %8.0f %7.2f×\n", label, figures->median,
                figures->p90, figures->min, figures->max, targetMs, figures->median / targetMs);
}

} // namespace

// The desktop the bench runs on: its server and a session bus, with the environment pointed at
// them.
struct Session {
    // KWin's and the portals' own files.
    QTemporaryDir home;
    std::unique_ptr<tolvan::testing::PrivateSessionBus> bus;
    std::unique_ptr<tolvan::testing::XvfbDisplay> display;
    std::unique_ptr<tolvan::testing::HeadlessSway> sway;
    std::unique_ptr<tolvan::testing::KWinCompositor> kwin;

    // Changes this process's environment, which Qt and the started programs read, so a session has
    // to be made before the application object.
    explicit Session(Desktop desktop) {
        // Our own servers only.
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("XDG_SESSION_TYPE");
        switch (desktop) {
        case Desktop::x11:
            qputenv("QT_QPA_PLATFORM", "xcb");
            display = std::make_unique<tolvan::testing::XvfbDisplay>();
            break;
        case Desktop::sway:
            // Without a DISPLAY, programs cannot fall back to an X server inherited from the
            // caller.
            qunsetenv("DISPLAY");
            qputenv("QT_QPA_PLATFORM", "wayland");
            sway = std::make_unique<tolvan::testing::HeadlessSway>();
            break;
        case Desktop::kwin:
            qunsetenv("DISPLAY");
            qputenv("QT_QPA_PLATFORM", "wayland");
            // KWin takes its names on the bus; the portals, started by hand, find it there.
            bus = std::make_unique<tolvan::testing::PrivateSessionBus>(
                tolvan::testing::PrivateSessionBus::Options{.startsInstalledServices = false});
            // The environment is computed while `kwin` is still null, so the compositor gets the
            // plain one. Later calls, as for the portals, add what KWin's clients need.
            kwin = std::make_unique<tolvan::testing::KWinCompositor>(desktopEnvironment());
            break;
        }
        // KWin's case has already made its bus. The others get one with the default options, and
        // after this line `bus` is never null, which error() relies on.
        if (!bus) {
            bus = std::make_unique<tolvan::testing::PrivateSessionBus>();
        }
    }
    ~Session() {
        // The desktop servers stop before the bus that KWin has its names on. The home directory
        // is not reset here, so it is removed after the programs that write to it have ended.
        kwin.reset();
        sway.reset();
        display.reset();
        bus.reset();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // For the desktop's own programs: KDE's, with a home of their own.
    QProcessEnvironment desktopEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home.filePath(QStringLiteral("config")));
        if (kwin) {
            environment = kwin->clientEnvironment(environment);
        }
        return environment;
    }

    // KDE's portal backend and the portal, once the application object exists.
    std::unique_ptr<tolvan::testing::DesktopPortals> startPortals() const {
        // Null means that this desktop needs no portals; main() checks only the ones it gets.
        if (!kwin) {
            return nullptr;
        }
        return std::make_unique<tolvan::testing::DesktopPortals>(
            QStringLiteral("/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde"),
            QStringLiteral("org.freedesktop.impl.portal.desktop.kde"), desktopEnvironment(),
            bus->connection(), home.path());
    }

    // Asks only the servers this desktop has made, and then the bus. The first one not ready gives
    // the text; an empty text means that all are ready.
    QString error() const {
        if (display && !display->isReady()) {
            return display->error();
        }
        if (sway && !sway->isReady()) {
            return sway->error();
        }
        if (kwin && !kwin->isReady()) {
            return kwin->error();
        }
        return bus->isReady() ? QString() : bus->error();
    }
};

int main(int argc, char** argv) {
    const char* const option = argc > 1 ? argv[1] : "";
    // Only the first argument is looked at, and anything other than the two options, a misspelt
    // one included, runs on X11.
    const Desktop desktop = std::strcmp(option, "--sway") == 0   ? Desktop::sway
                            : std::strcmp(option, "--kwin") == 0 ? Desktop::kwin
                                                                 : Desktop::x11;
    // The sound server first: the desktop's runtime directory is the one clients keep.
    tolvan::testing::VirtualMicrophone microphone;
    // Declared before the application, so the environment is in place when Qt chooses its platform
    // and the servers outlive Qt's connection to them.
    const Session session(desktop);
    if (!session.error().isEmpty() || !microphone.isReady()) {
        std::fprintf(stderr, "set-up failed: %s %s\n", qPrintable(session.error()),
                     qPrintable(microphone.error()));
        return 1;
    }
    QApplication application(argc, argv);
    const std::unique_ptr<tolvan::testing::DesktopPortals> portals = session.startPortals();
    if (portals && !portals->isReady()) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(portals->error()));
        return 1;
    }
    QTemporaryDir scratch;
    // The folders for the preferences and the history exist before the stores in Bench are opened
    // on paths inside them.
    QDir(scratch.path()).mkpath(QStringLiteral("config/tolvan"));
    QDir(scratch.path()).mkpath(QStringLiteral("data/tolvan"));
    const QString speech =
        tolvan::testing::makeSpeech(microphone.directory(), QStringLiteral("sentence"), kSentence);
    if (speech.isEmpty()) {
        std::fputs("flite or sox could not make the spoken sentence\n", stderr);
        return 1;
    }
    tolvan::testing::TextFieldApp target;
    if (!target.isReady()) {
        std::fputs("the paste target did not get the keyboard focus\n", stderr);
        return 1;
    }

    // Made as the app makes them, the Wayland keyboard some time before the first take. The
    // portal's session opens on the first take's paste, as in the app; KDE asks nothing.
    std::unique_ptr<tolvan::WaylandConnection> wayland;
    // Both are moved into the bench below and are null afterwards. The Wayland connection and the
    // portal's token store are only lent to them, so they stay here, declared earlier and
    // destroyed later than the bench.
    std::unique_ptr<tolvan::PlatformClipboard> clipboard;
    std::unique_ptr<tolvan::PlatformKeyboard> keyboard;
    tolvan::JsonPreferencesStore portalToken(scratch.filePath(QStringLiteral("portal.json")));
    switch (desktop) {
    case Desktop::sway:
        wayland = std::make_unique<tolvan::WaylandConnection>();
        clipboard = std::make_unique<tolvan::DataControlClipboard>(*wayland);
        keyboard = std::make_unique<tolvan::WaylandVirtualKeyboard>(*wayland);
        break;
    case Desktop::kwin:
        wayland = std::make_unique<tolvan::WaylandConnection>();
        clipboard = std::make_unique<tolvan::DataControlClipboard>(*wayland);
        keyboard = std::make_unique<tolvan::RemoteDesktopKeyboard>(QDBusConnection::sessionBus(),
                                                                   portalToken);
        break;
    case Desktop::x11:
        clipboard = std::make_unique<tolvan::QtClipboard>();
        keyboard = std::make_unique<tolvan::X11Keyboard>();
        break;
    }
    Bench bench(scratch.path(), desktop, std::move(clipboard), std::move(keyboard), microphone,
                speech, target);
    if (const QString failure = bench.prepare(); !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }

    // All live takes run first, then all fallback takes. With five seconds of speech and the
    // pause, twenty takes need at least 105 s, and nothing is printed until they are done.
    std::array<std::vector<Take>, 2> takes;
    for (size_t p = 0; p < kPaths.size(); ++p) {
        for (int i = 0; i < kTakesPerPath; ++i) {
            takes[p].push_back(bench.take(kPaths[p]));
        }
    }

    std::printf("Hot-key take on %s (%s), %d takes per path; the sentence lasts about 5 s, the "
                "second press comes %lld ms after it ends.\n",
                desktopName(desktop), qPrintable(bench.engineId()), kTakesPerPath,
                static_cast<long long>(kPauseBeforeSecondPress.count()));
    printTakes("live    ", takes[0]);
    printTakes("fallback", takes[1]);
    printWordErrors("live    ", takes[0]);
    printWordErrors("fallback", takes[1]);
    printTimeline("First press", takes, false, kFirstPressRows);
    printTimeline("Second press", takes, true, kSecondPressRows);
    printDecoderWork(takes);

    std::printf("\n  %-44s %8s %8s %8s %8s %8s %8s\n", "ms", "median", "p90", "min", "max",
                "target", "ratio");
    printTarget("first press → isDictating (live)",
                figuresOf(takes[0], false, TakeEvent::dictating), kStartTargetMs);
    printTarget("first press → isDictating (fallback)",
                figuresOf(takes[1], false, TakeEvent::dictating), kStartTargetMs);
    printTarget("first press → first captured block (live)",
                figuresOf(takes[0], false, TakeEvent::firstBlock), kStartTargetMs);
    printTarget("second press → text in field (live)",
                figuresOf(takes[0], true, TakeEvent::textInTarget), kDeliveryTargetMs);
    printTarget("second press → text in field (fallback)",
                figuresOf(takes[1], true, TakeEvent::textInTarget), kDeliveryTargetMs);
    // Failed takes and missed targets show only in the printed tables; the exit code is 1 just for
    // a failed set-up or a model that did not load.
    return 0;
}
