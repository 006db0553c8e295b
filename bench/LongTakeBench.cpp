// A ten-minute take, sentences and pauses of several lengths over a quiet room, played in real
// time into a private sound server's virtual microphone and taken by the app's own take on each
// engine. Prints how far the live decoding trails the audio and how far the live text trails the
// words spoken, minute by minute; the resident memory over the take; the time from the press to
// the final text; how much audio reached the recogniser; and the final text's word errors beside
// those of `tolvan transcribe` on the same file.
//   LongTakeBench [--minutes N] [--engine moonshine|pocketsphinx]
#include "Linux/DesktopAlerts.h"
#include "Linux/JsonPreferencesStore.h"
#include "Linux/PulseAudioCapture.h"
#include "Linux/PulseInputSources.h"
#include "Linux/SystemPlayback.h"
#include "Models/HistoryStore.h"
#include "Services/AppSettings.h"
#include "Services/AudioRecorder.h"
#include "Services/DictationTake.h"
#include "Services/InputSourceCheck.h"
#include "Services/LatestTranscriptStore.h"
#include "Speech/MoonshineEngine.h"
#include "Speech/PocketSphinxEngine.h"
#include "Speech/SpeechEngineChoice.h"
#include "Speech/SpeechTranscriber.h"

#include "PrivateSessionBus.h"
#include "SoundFixtures.h"
#include "SpeechTestSupport.h"
#include "VirtualMicrophone.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Turns sample counts into seconds, for the sentences read back at 16 kHz and for the chunks fed
// to the engine alike: 80,000 samples are 5 s. The lag figures hold only for streams fed at this
// rate.
constexpr double kRate = 16000.0;
// `tolvan transcribe` refuses files longer than ten minutes.
constexpr double kLongestFixtureSeconds = 595.0;
// The event loop runs on for this long between the player's exit and finish(), so audio still on
// its way can reach the recorder.
constexpr auto kPauseBeforePress = 250ms;

// makeFixture goes round this list and round kPauses with the same counter. Sixteen sentences are
// a multiple of the eight pauses, so a sentence has the same pause after it on each round; adding
// a sentence or a pause changes that pairing.
const char* const kSentences[] = {
    "Please send the quarterly report to the finance team before the meeting on Friday.",
    "The meeting moved to Thursday afternoon because the projector in the big room is broken.",
    "Remind me to call the dentist tomorrow morning and to book a table for dinner on Saturday.",
    "We will need three more chairs in the conference room for the visitors from the head office.",
    "After lunch the team reviewed the budget and agreed to postpone the new website until spring.",
    "Could you check whether the invoice from the printing company has been paid yet?",
    "The train to the airport leaves every twenty minutes from the second platform.",
    "Our customers asked for a simpler way to change their delivery address online.",
    "Let us start the next sprint on Monday and review the open issues on Wednesday.",
    "The warehouse will close early on the last day of the month for the yearly inventory.",
    "Write down the names of everyone who wants to join the training in November.",
    "The new coffee machine on the third floor makes a very loud noise in the morning.",
    "Ask the landlord to repair the heating before the cold weather arrives next week.",
    "Her presentation about the market in Spain was clear, short and full of useful numbers.",
    "Please remember to lock the back door and switch off the lights when you leave.",
    "The library has extended its opening hours during the exam period in January.",
};

// Pauses between sentences, in seconds: a breath, a thought, a look at the notes.
const double kPauses[] = {0.6, 1.2, 0.4, 2.5, 0.8, 4.0, 1.5, 0.5};

// Negative when `at` comes before `start`.
double secondsSince(Clock::time_point start, Clock::time_point at) {
    return std::chrono::duration<double>(at - start).count();
}

// Blocks until the program ends, for ten minutes at most. A program that can't be started fails
// the same way as one that exits with an error.
bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess process;
    process.start(program, arguments);
    // The exit code means something only after a normal exit, so a crash is tested for first.
    if (!process.waitForFinished(600'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return false;
    }
    if (output != nullptr) {
        *output = process.readAllStandardOutput();
    }
    return true;
}

// The take's audio and when each sentence is spoken in it.
struct Fixture {
    // `end` is in seconds from the start of the file, and `words` is counted after the same
    // normalising as the recognised text, so the two counts can be compared.
    struct Sentence {
        double end = 0.0;
        int words = 0;
    };

    QString path;
    // The length worked out from the pieces, with the opening pause and the last sentence's pause
    // included.
    double seconds = 0.0;
    QString script;
    std::vector<Sentence> sentences;

    // A sentence counts in full from the moment it ends and not at all before. With a 14-word
    // sentence ending at 5.4 s, second 5.3 gives 0 and second 5.4 gives 14, so in mid-sentence the
    // live text can be ahead of this figure.
    int wordsSpokenBy(double second) const {
        int words = 0;
        for (const Sentence& sentence : sentences) {
            if (sentence.end <= second) {
                words += sentence.words;
            }
        }
        return words;
    }
};

// Sentences and pauses in turn up to the length asked for, mixed with a room's noise at about
// -60 dBFS, as one 48 kHz mono file.
std::optional<Fixture> makeFixture(const QString& dir, double seconds) {
    // Each sentence is synthesised once; later rounds name the same file again.
    std::vector<QString> spoken;
    std::vector<double> spokenSeconds;
    for (size_t i = 0; i < std::size(kSentences); ++i) {
        const QString path = tolvan::testing::makeSpeech(dir, QStringLiteral("sentence%1").arg(i),
                                                         QLatin1String(kSentences[i]));
        if (path.isEmpty()) {
            return std::nullopt;
        }
        spoken.push_back(path);
        // The length comes from the synthesised audio itself, since the end times in the fixture
        // are sums of these values.
        spokenSeconds.push_back(static_cast<double>(tolvan::testing::readMono16k(path).size()) /
                                kRate);
    }
    std::vector<QString> pauses;
    // sox joins files end to end only when their rate and channel count agree, so the pauses are
    // made as sound files with both set explicitly.
    for (size_t i = 0; i < std::size(kPauses); ++i) {
        pauses.push_back(tolvan::testing::makeSound(
            dir, QStringLiteral("pause%1").arg(i),
            {QStringLiteral("-r48000"), QStringLiteral("-c1")},
            {QStringLiteral("trim"), QStringLiteral("0"), QString::number(kPauses[i])}));
        if (pauses.back().isEmpty()) {
            return std::nullopt;
        }
    }

    Fixture fixture;
    // The take opens with the first pause, so the first sentence starts at 0.6 s and not on the
    // very first sample.
    QStringList pieces{pauses[0]};
    double at = kPauses[0];
    // No end condition is needed here: `at` grows by at least the shortest pause each time round,
    // so the length test below is reached in the end.
    for (size_t i = 0;; ++i) {
        const size_t sentence = i % std::size(kSentences);
        // One ahead of the sentence, because pause 0 has already opened the take: sentence 0 gets
        // 1.2 s, sentence 7 gets 0.6 s again.
        const double pause = kPauses[(i + 1) % std::size(kPauses)];
        // A sentence goes in only if its pause fits too, so the take never runs over the length
        // asked for. At 0.6 s, a 5 s sentence with a 1.2 s pause needs 6.8 s; a limit of 6 s would
        // leave it out and end the take there.
        if (at + spokenSeconds[sentence] + pause > seconds) {
            break;
        }
        pieces << spoken[sentence] << pauses[(i + 1) % std::size(kPauses)];
        // The sentence is added before its entry is stored and the pause after it, so the stored
        // time is the end of the speech, without the silence that follows.
        at += spokenSeconds[sentence];
        fixture.sentences.push_back(
            {at,
             static_cast<int>(
                 tolvan::testing::normalizedWords(QLatin1String(kSentences[sentence])).size())});
        fixture.script += QLatin1String(kSentences[sentence]) + QLatin1Char(' ');
        at += pause;
    }
    const QString speech = QDir(dir).filePath(QStringLiteral("speech.wav"));
    // The noise is made exactly as long as the joined pieces. A factor of 0.002 lowers it by about
    // 54 dB, since 20 × log10(0.002) is -54.
    const QString room = tolvan::testing::makeSound(
        dir, QStringLiteral("room"), {QStringLiteral("-r48000"), QStringLiteral("-c1")},
        {QStringLiteral("synth"), QString::number(at), QStringLiteral("pinknoise"),
         QStringLiteral("vol"), QStringLiteral("0.002")});
    fixture.path = QDir(dir).filePath(QStringLiteral("take.wav"));
    // The join must succeed before the mix, which reads its result. When mixing, sox by default
    // divides each input's level by the number of inputs; the explicit -v1 on both keeps speech
    // and noise at the levels they were made with.
    if (room.isEmpty() || !run(QStringLiteral("sox"), pieces + QStringList{speech}) ||
        !run(QStringLiteral("sox"), {QStringLiteral("-m"), QStringLiteral("-v1"), speech,
                                     QStringLiteral("-v1"), room, fixture.path})) {
        return std::nullopt;
    }
    fixture.seconds = at;
    return fixture;
}

// The engine with every chunk the live decoder took noted: when its decoding ended, how much
// audio had come in by then, and the processor time it cost.
class FeedLog final : public tolvan::SpeechEngine {
public:
    struct Feed {
        Clock::time_point end;
        // A running total for the stream, this chunk included, whereas the processor time below is
        // for the one chunk.
        size_t samples = 0;
        double cpuMilliseconds = 0.0;
    };

    explicit FeedLog(std::shared_ptr<tolvan::SpeechEngine> inner)
        : inner_(std::move(inner)) {}

    QString id() const override { return inner_->id(); }
    tolvan::AudioFormat audioFormat() const override { return inner_->audioFormat(); }
    std::optional<tolvan::AppError> load() override { return inner_->load(); }
    // A stream the engine could not open stays null, so the caller sees the same failure as
    // without the log.
    std::unique_ptr<tolvan::SpeechStream> openStream() override {
        std::unique_ptr<tolvan::SpeechStream> stream = inner_->openStream();
        return stream ? std::make_unique<Stream>(std::move(stream), *this) : nullptr;
    }

    // Hands over the entries and leaves the log empty, so a later take would not see them again.
    std::vector<Feed> takeFeeds() {
        std::lock_guard lock(mutex_);
        return std::exchange(feeds_, {});
    }

private:
    // Keeps a plain reference to the log, so a stream must not outlive the FeedLog that opened it.
    class Stream final : public tolvan::SpeechStream {
    public:
        Stream(std::unique_ptr<tolvan::SpeechStream> inner, FeedLog& log)
            : inner_(std::move(inner))
            , log_(log) {}

        bool setContext(const QStringList& vocabulary) override {
            return inner_->setContext(vocabulary);
        }
        std::vector<tolvan::SpeechResult> feed(std::span<const float> samples) override {
            // The clock counts the calling thread alone. Work an engine hands to threads of its
            // own does not show in the processor time, though waiting for it does show in the lag.
            const double cpuBefore = threadCpuMilliseconds();
            std::vector<tolvan::SpeechResult> results = inner_->feed(samples);
            // Counted once the engine has returned, so the entry pairs the end of decoding with
            // the audio decoded by then.
            fed_ += samples.size();
            log_.note({Clock::now(), fed_, threadCpuMilliseconds() - cpuBefore});
            return results;
        }
        // Passed on without an entry in the log, so what the engine does at the end of a take is
        // in neither the lag nor the processor figures.
        std::vector<tolvan::SpeechResult> finalize() override { return inner_->finalize(); }

    private:
        static double threadCpuMilliseconds() {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            // Seconds and nanoseconds joined as milliseconds: 2 s and 500,000,000 ns give 2500.
            return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
        }

        std::unique_ptr<tolvan::SpeechStream> inner_;
        FeedLog& log_;
        size_t fed_ = 0;
    };

    void note(Feed feed) {
        // Feeding may happen on another thread than the one that calls takeFeeds(), so both take
        // the lock.
        std::lock_guard lock(mutex_);
        feeds_.push_back(feed);
    }

    std::shared_ptr<tolvan::SpeechEngine> inner_;
    std::mutex mutex_;
    std::vector<Feed> feeds_;
};

// Gives 0 when the file can't be read.
double residentMebibytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0.0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is the resident size in pages. With 4096-byte pages, 25,600 of
    // them come to 100 MiB.
    const double pages = fields.size() > 1 ? fields[1].toDouble() : 0.0;
    return pages * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Waits in an event loop instead of sleeping, so timers, signals and the take's own queued work go
// on meanwhile.
void runFor(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// Takes its own copy, because it sorts. An empty list gives zero, which is what a minute without
// chunks prints.
template <typename T> T percentile(std::vector<T> values, double fraction) {
    if (values.empty()) {
        return T{};
    }
    std::sort(values.begin(), values.end());
    // The index is the fraction of the count, rounded down and held to the last element. With ten
    // values, 0.5 picks the sixth, 0.9 the tenth, and 1.0 would be index 10 but is held to 9, the
    // largest.
    return values[std::min(values.size() - 1,
                           static_cast<size_t>(fraction * static_cast<double>(values.size())))];
}

// The app's own take: the services the shortcut's take runs on, without the paste.
class LongTake {
public:
    LongTake(const QString& scratch, tolvan::testing::VirtualMicrophone& microphone,
             std::shared_ptr<FeedLog> engine)
        : preferences_(std::make_unique<tolvan::JsonPreferencesStore>(
              scratch + QStringLiteral("/config/tolvan/preferences.json")))
        , settings_(*preferences_)
        , historyStore_(tolvan::HistoryStore::openOrTerminate(
              scratch + QStringLiteral("/data/tolvan/history.sqlite"),
              scratch + QStringLiteral("/state/tolvan")))
        , microphone_(microphoneAccess_)
        , recorder_(std::make_unique<tolvan::PulseAudioCapture>(),
                    std::make_shared<tolvan::SystemPlayback>(QDBusConnection::sessionBus()))
        , latest_(*preferences_)
        , log_(std::move(engine))
        , transcriber_(log_)
        , take_(settings_, historyStore_->history(),
                {recorder_, microphone_, latest_, alerts_, transcriber_})
        , soundServer_(microphone) {}

    // What the app does at start: the model loads before the first press.
    bool prepare() { return !tolvan::testing::settle(transcriber_.ensureModelInstalled()); }

    // Times in the pairs are seconds since playback began. An empty `problem` means the take ran
    // to its end, and only then does `outcome` hold a result.
    struct Figures {
        std::vector<FeedLog::Feed> feeds;
        Clock::time_point firstChunk;
        std::vector<std::pair<double, int>> liveWords;
        std::vector<std::pair<double, double>> resident;
        double residentBefore = 0.0;
        double pressToText = 0.0;
        double recordedSeconds = 0.0;
        tolvan::TakeOutcome outcome;
        QString problem;
    };

    // Starts the take, plays the file into the microphone, waits for the player to end, then
    // finishes the take and gathers the figures. Call prepare() first, or loading the model would
    // fall within the take.
    Figures run(const Fixture& fixture) {
        Figures figures;
        figures.residentBefore = residentMebibytes();
        Clock::time_point playing;
        const auto started = tolvan::testing::settle(
            take_.start(tolvan::TakeOrigin::shortcut, [&](const QString& text) {
                // The text is counted as the whole live text so far, not as an addition to it:
                // printFigures shows the latest count and never adds them up.
                figures.liveWords.emplace_back(
                    secondsSince(playing, Clock::now()),
                    static_cast<int>(tolvan::testing::normalizedWords(text).size()));
            }));
        const auto* start = std::get_if<tolvan::TakeStart>(&started);
        // Two cases end here: an error in place of a start, and a start whose kind says that no
        // recording began.
        if (start == nullptr || start->kind != tolvan::TakeStart::Kind::started) {
            figures.problem = QStringLiteral("the take did not start");
            return figures;
        }
        // Set just before the player starts and after the recorder is running, so the start of the
        // file is not lost and the sentence times can be compared with this clock.
        playing = Clock::now();
        const std::unique_ptr<QProcess> player = soundServer_.startPlaying(fixture.path);
        QEventLoop loop;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            figures.resident.emplace_back(secondsSince(playing, Clock::now()), residentMebibytes());
        });
        QObject::connect(player.get(), &QProcess::finished, &loop, &QEventLoop::quit);
        sampler.start(1000);
        // A player that had already ended would have sent its signal before the connection above,
        // and the loop would then never quit.
        if (player->state() != QProcess::NotRunning) {
            loop.exec();
        }
        sampler.stop();
        runFor(kPauseBeforePress);

        // Read after the short wait, so the wait is not part of the time from press to text.
        const Clock::time_point press = Clock::now();
        auto finished = tolvan::testing::settle(take_.finish());
        figures.pressToText = secondsSince(press, Clock::now());
        // One more sample once the text is there. printFigures reads the last entry as the memory
        // after the text, and this line ensures there is one even when the timer never fired.
        figures.resident.emplace_back(secondsSince(playing, Clock::now()), residentMebibytes());
        // Taken after the finish, so chunks decoded between the press and the final text are in it
        // as well.
        figures.feeds = log_->takeFeeds();
        if (auto* outcome = std::get_if<tolvan::TakeOutcome>(&finished)) {
            figures.outcome = std::move(*outcome);
        } else {
            figures.problem = QStringLiteral("the take failed");
        }
        return figures;
    }

private:
    // The order of these members matters: they are built from top to bottom, later ones from
    // earlier ones, and destroyed in reverse. The take must stay below the services it is given.
    std::unique_ptr<tolvan::JsonPreferencesStore> preferences_;
    tolvan::AppSettings settings_;
    std::unique_ptr<tolvan::HistoryStore> historyStore_;
    tolvan::PulseInputSources microphoneAccess_;
    tolvan::InputSourceCheck microphone_;
    tolvan::AudioRecorder recorder_;
    tolvan::DesktopAlerts alerts_;
    tolvan::LatestTranscriptStore latest_;
    // Shared with the transcriber, so that run() can read the log of the very engine the take
    // decodes with.
    std::shared_ptr<FeedLog> log_;
    tolvan::SpeechTranscriber transcriber_;
    tolvan::DictationTake take_;
    tolvan::testing::VirtualMicrophone& soundServer_;
};

// The same file through `tolvan transcribe`, on the same engine alone, and its wall time.
std::optional<std::pair<QString, double>> transcribeFile(const char* engine, const QString& path,
                                                         const QString& scratch) {
    QProcess process;
    // Starts from this process's environment and changes two entries: the engine to use, and a
    // settings directory under the scratch one, apart from the user's and from the live take's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TOLVAN_ENGINE"), QLatin1String(engine));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch + QStringLiteral("/transcribe"));
    process.setProcessEnvironment(environment);
    const Clock::time_point start = Clock::now();
    process.start(QStringLiteral(TOLVAN_BINARY), {QStringLiteral("transcribe"), path});
    if (!process.waitForFinished(1'200'000) || process.exitCode() != 0) {
        std::fprintf(stderr, "tolvan transcribe failed: %s\n",
                     process.readAllStandardError().constData());
        return std::nullopt;
    }
    // The time covers the whole process, its start included, so it is not the decoding time alone.
    return std::pair{QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
                     secondsSince(start, Clock::now())};
}

// Prints a row for each minute, then the figures for the whole take. Without a result in `whole`,
// the comparison with the file's transcription is left out.
void printFigures(const char* engine, const Fixture& fixture, const LongTake::Figures& figures,
                  const std::optional<std::pair<QString, double>>& whole) {
    std::printf("\n%s — a %.1f-minute take, %zu sentences\n", engine, fixture.seconds / 60.0,
                fixture.sentences.size());
    // The code below reads the first and last chunk, so it needs at least one.
    if (!figures.problem.isEmpty() || figures.feeds.empty()) {
        std::printf("  failed: %s\n", qPrintable(figures.problem));
        return;
    }
    // A chunk's lag: how long after its last sample was captured its decoding ended, counted
    // from the first chunk, whose audio began as the take started.
    const Clock::time_point origin =
        figures.feeds.front().end -
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
            static_cast<double>(figures.feeds.front().samples) / kRate));
    // Rounded up, so a part minute has its own row: 595 s make ten rows, the last covering 55 s.
    const int minutes = static_cast<int>(std::ceil(fixture.seconds / 60.0));
    std::printf("  %-8s %-26s %-18s %-22s %s\n", "minute", "decoder lag ms p50/p90/max",
                "decoder cpu ms", "live words / spoken", "RSS MiB at end");
    std::vector<double> allLags;
    for (int minute = 0; minute < minutes; ++minute) {
        std::vector<double> lags;
        double cpu = 0.0;
        for (const FeedLog::Feed& feed : figures.feeds) {
            const double audio = static_cast<double>(feed.samples) / kRate;
            // A chunk belongs to the minute its audio ends in, however late it was decoded. The
            // upper bound is open, so a chunk ending at exactly 60 s counts in minute 2.
            if (audio >= minute * 60.0 && audio < (minute + 1) * 60.0) {
                // A chunk that brings the total to 160,000 samples ends 10 s into the audio; if
                // its decoding ended 10.25 s after the origin, its lag is 250 ms. The first
                // chunk's lag is zero by definition, so the others are relative to it.
                lags.push_back(1000.0 * (secondsSince(origin, feed.end) - audio));
                // In a full minute, 6000 ms is a tenth of one core.
                cpu += feed.cpuMilliseconds;
            }
        }
        allLags.insert(allLags.end(), lags.begin(), lags.end());
        // The last row ends with the file, not with the full minute.
        const double end = std::min((minute + 1) * 60.0, fixture.seconds);
        int shown = 0;
        // Entries are in order of time, so the last one that passes the test is the text on show
        // at the end of the minute.
        for (const auto& [at, words] : figures.liveWords) {
            if (at <= end) {
                shown = words;
            }
        }
        // Stays at zero if no sample had been taken by then.
        double resident = 0.0;
        for (const auto& [at, mebibytes] : figures.resident) {
            if (at <= end) {
                resident = mebibytes;
            }
        }
        std::printf("  %-8d %6.0f %6.0f %6.0f        %8.0f          %5d / %-5d         %6.1f\n",
                    minute + 1, percentile(lags, 0.5), percentile(lags, 0.9), percentile(lags, 1.0),
                    cpu, shown, fixture.wordsSpokenBy(end), resident);
    }
    // The highest of the samples, which are a second apart during playback; a shorter rise between
    // two of them is not seen.
    double peak = figures.residentBefore;
    for (const auto& [at, mebibytes] : figures.resident) {
        peak = std::max(peak, mebibytes);
    }
    // The last entry's running total is all the audio fed to the stream.
    const double captured = static_cast<double>(figures.feeds.back().samples) / kRate;
    std::printf("  decoder lag over the take: p50 %.0f ms, p90 %.0f ms, max %.0f ms\n",
                percentile(allLags, 0.5), percentile(allLags, 0.9), percentile(allLags, 1.0));
    std::printf("  RSS: %.1f MiB before the take, %.1f MiB peak, %.1f MiB after the text\n",
                figures.residentBefore, peak, figures.resident.back().second);
    std::printf("  press → final text: %.0f ms\n", 1000.0 * figures.pressToText);
    std::printf("  audio at the recogniser: %.2f s of a %.2f s file (recorded %.2f s)\n", captured,
                fixture.seconds, figures.outcome.duration);
    const QString& live = figures.outcome.text;
    // The script is the reference and the live text is measured against it. The rate is a
    // fraction, printed here as a percentage.
    std::printf("  live take: %d words, word errors %.1f %%\n",
                static_cast<int>(tolvan::testing::normalizedWords(live).size()),
                100.0 * tolvan::testing::wordErrorRate(fixture.script, live));
    if (whole) {
        // The last figure takes the file's transcription as the reference in place of the script,
        // so it shows how far live decoding departs from it whether or not either has the words
        // right.
        std::printf("  tolvan transcribe: %d words, word errors %.1f %%, %.1f s; live vs it: "
                    "%.1f %% of its words differ\n",
                    static_cast<int>(tolvan::testing::normalizedWords(whole->first).size()),
                    100.0 * tolvan::testing::wordErrorRate(fixture.script, whole->first),
                    whole->second, 100.0 * tolvan::testing::wordErrorRate(whole->first, live));
    }
}

} // namespace

int main(int argc, char** argv) {
    double minutes = 10.0;
    const char* only = nullptr;
    // Options are read in pairs of name and value. A last argument without a partner is ignored,
    // and so is a pair with an unknown name.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--minutes") == 0) {
            minutes = std::atof(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--engine") == 0) {
            only = argv[i + 1];
        }
    }
    // Microphone and bus come up before anything connects to them. Qt opens its session bus
    // connection on first use and keeps it, so the private bus has to be there before the first
    // LongTake asks for it.
    tolvan::testing::VirtualMicrophone microphone;
    const tolvan::testing::PrivateSessionBus bus;
    if (!bus.isReady() || !microphone.isReady()) {
        std::fprintf(stderr, "set-up failed: %s %s\n", qPrintable(bus.error()),
                     qPrintable(microphone.error()));
        return 1;
    }
    QCoreApplication application(argc, argv);
    QTemporaryDir scratch;
    // Ten minutes asked for give 595 s, because the shorter of the two lengths is used.
    const std::optional<Fixture> fixture =
        makeFixture(microphone.directory(), std::min(minutes * 60.0, kLongestFixtureSeconds));
    if (!fixture) {
        std::fputs("flite or sox could not make the take\n", stderr);
        return 1;
    }
    const std::optional<QString> moonshine = tolvan::SpeechEngineChoice::moonshineDirectory();
    // This array holds the engines until the program ends. When both are run, the second one's
    // memory before the take includes whatever the first still holds; --engine measures one by
    // itself.
    const struct {
        const char* name;
        std::shared_ptr<tolvan::SpeechEngine> made;
    } engines[] = {
        {"pocketsphinx", std::make_shared<tolvan::PocketSphinxEngine>()},
        {"moonshine", moonshine ? std::make_shared<tolvan::MoonshineEngine>(*moonshine) : nullptr},
    };
    for (const auto& [name, made] : engines) {
        if (only != nullptr && std::strcmp(only, name) != 0) {
            continue;
        }
        // A null engine stands for model files that were not found; the other engine still gets
        // its turn.
        if (!made) {
            std::printf("\n%s: its files are not on this machine\n", name);
            continue;
        }
        // Each engine's take keeps its own settings and history.
        const QString home = scratch.filePath(QLatin1String(name));
        // Makes the parent directories of the settings and history files that LongTake opens, and
        // the engine's own directory with them.
        QDir(home).mkpath(QStringLiteral("config/tolvan"));
        QDir(home).mkpath(QStringLiteral("data/tolvan"));
        // Lives for one turn of the loop, so one engine's recorder and take are gone before the
        // next engine's are made.
        LongTake take(home, microphone, std::make_shared<FeedLog>(made));
        if (!take.prepare()) {
            std::printf("\n%s: the model did not load\n", name);
            continue;
        }
        const LongTake::Figures figures = take.run(*fixture);
        // The file is transcribed only after the live take has ended, so the two don't compete for
        // the processor.
        printFigures(name, *fixture, figures, transcribeFile(name, fixture->path, scratch.path()));
        // Output to a pipe or a file is buffered; this brings out one engine's figures before the
        // next long take starts.
        std::fflush(stdout);
    }
    return 0;
}
