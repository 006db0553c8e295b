// Pausing media for a take against a private sound server, a private session bus and real
// media players (mpv with its MPRIS plugin) that play into a sink of their own, away from the
// microphone.
#include "Linux/SystemPlayback.h"
#include "Linux/PulseAudioCapture.h"
#include "Linux/PulseAudioProcesses.h"
#include "Services/AudioRecorder.h"
#include "Services/PlaybackPausePolicy.h"

#include "MediaPlayer.h"
#include "PrivateSessionBus.h"
#include "RecorderSteps.h"
#include "SoundFixtures.h"
#include "VirtualMicrophone.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <ostream>

namespace tolvan {

// Checks SystemPlayback, on its own and through AudioRecorder, by asking each player over D-Bus
// what state it ended up in. The fixture first brings up the sound server, the bus and a sink for
// music; each test then starts its players and waits until the server lists their streams, because
// a pause is expected only while such a stream is reported. PULSE_SERVER in this process's
// environment decides which server gets asked, so a case that redirects it does so after that
// wait. The table at the end holds the situations in which no player may be touched.
void PrintTo(const AudioProcessActivity& process, std::ostream* out) {
    *out << "{pid " << process.pid << ", " << process.bundleID.toStdString() << ", "
         << process.binary.toStdString() << ", role " << process.mediaRole.toStdString()
         << (process.isRunningOutput ? ", plays" : "")
         << (process.isRunningInput ? ", captures" : "") << "}";
}

namespace {

using testing::MediaPlayer;
using testing::PrivateSessionBus;
using testing::startRecording;
using testing::stopRecording;
using ::testing::UnorderedElementsAre;
using testing::VirtualMicrophone;

// Bound on one query of the sound server; waitUntilHeard can make many of them within its own 5 s.
constexpr std::chrono::milliseconds kTimeout{500};
// SetUp creates the sink under this name, and both the players and the call's sox play into it.
const QString kMusicSink = QStringLiteral("music");
// Spelled as MPRIS spells its PlaybackStatus values, case included, because the tests compare
// whole strings.
const QString kPlaying = QStringLiteral("Playing");
const QString kPaused = QStringLiteral("Paused");

// Runs a command line tool to its end, quietly; its exit code.
int run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    process.waitForFinished(10000);
    // A crash gives -1, so a caller that compares with 0 sees a failure whatever code was left
    // behind.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Long enough for a wrongly sent toggle to reach a player and take effect.
void giveAnyStrayCommandTime() {
    // Unlike a sleep, qWait keeps handling events, so D-Bus messages to this process still get
    // through.
    QTest::qWait(500);
}

// A call: one process that captures the microphone and plays into the music sink.
class Call {
public:
    // sox takes an input type and device, then an output type and device: it reads from vmic and
    // writes to the music sink, so both streams belong to one pid.
    Call() {
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(QStringLiteral("sox"),
                       {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("pulseaudio"),
                        QStringLiteral("vmic"), QStringLiteral("-t"), QStringLiteral("pulseaudio"),
                        kMusicSink});
        // Started means only that pid() is valid. The streams appear later, which is why tests
        // hand the pid to waitUntilHeard.
        process_.waitForStarted(5000);
    }
    // Runs at the end of the test body, before the fixture takes down the sound server sox is
    // connected to.
    ~Call() {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    qint64 pid() const { return process_.processId(); }

private:
    QProcess process_;
};

// gtest builds a new fixture for each test, so no player, stream or sink is left over from the one
// before.
class SystemPlaybackTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests can rely on the server,
    // the bus, the sink and the sound file.
    void SetUp() override {
        ASSERT_TRUE(sound.isReady()) << sound.error().toStdString();
        ASSERT_TRUE(bus.isReady()) << bus.error().toStdString();
        ASSERT_TRUE(connection.isConnected());
        ASSERT_EQ(run(QStringLiteral("pactl"),
                      {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                       QStringLiteral("sink_name=") + kMusicSink}),
                  0);
        // A three second 440 Hz sine at 0.3 of its full volume, kept in the sound server's own
        // directory.
        music = tolvan::testing::makeSound(sound.directory(), QStringLiteral("music"),
                                           {QStringLiteral("-r"), QStringLiteral("44100"),
                                            QStringLiteral("-c"), QStringLiteral("2")},
                                           {QStringLiteral("synth"), QStringLiteral("3"),
                                            QStringLiteral("sine"), QStringLiteral("440"),
                                            QStringLiteral("vol"), QStringLiteral("0.3")});
        ASSERT_FALSE(music.isEmpty());
    }

    // A player on the music sink (unless options say otherwise), on the bus when it speaks
    // MPRIS, in the state it was asked to start in.
    std::unique_ptr<MediaPlayer> startPlayer(MediaPlayer::Options options) {
        auto player = std::make_unique<MediaPlayer>(music, options);
        // A player without MPRIS has no status to ask for; its caller can learn that it plays only
        // from waitUntilHeard.
        if (options.speaksMpris) {
            // EXPECT, since gtest's ASSERT macros return without a value and don't compile in a
            // function that returns a pointer. The failure is recorded and the test goes on.
            EXPECT_TRUE(player->waitUntilOnBus(connection)) << "not on the bus";
            EXPECT_TRUE(
                player->waitForStatus(connection, options.startsPaused ? kPaused : kPlaying));
        }
        return player;
    }

    // Waits until the sound server reports a playing stream of each process.
    bool waitUntilHeard(const std::vector<qint64>& pids) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            const auto processes = PulseAudioProcesses::audioOutputProcesses(kTimeout);
            // Streams of other processes are ignored, and an empty list of pids counts as heard
            // after the first query.
            if (std::all_of(pids.begin(), pids.end(), [&](qint64 pid) {
                    return std::any_of(processes.begin(), processes.end(),
                                       [&](const auto& process) { return process.pid == pid; });
                })) {
                return true;
            }
            // Checked after the query, so the server is asked at least once, even if that query
            // alone takes long.
            if (clock.elapsed() > 5000) {
                return false;
            }
            QTest::qWait(50);
        }
    }

    // The order matters: connection is initialised from bus and has to follow it. Destruction runs
    // the other way, so the bus goes before the sound server.
    VirtualMicrophone sound;
    PrivateSessionBus bus;
    QDBusConnection connection = bus.connection();
    QString music;
};

// The entry expected for a process that plays: output flag set, role empty. Whole entries are
// compared, so a stream with a role would not match.
AudioProcessActivity playingStream(qint64 pid, const char* name, const char* binary,
                                   bool captures) {
    // The cast is explicit because braces refuse to narrow the 64-bit pid.
    return {static_cast<std::int32_t>(pid), name, binary, "", true, captures};
}

TEST_F(SystemPlaybackTest, TheSoundServerReportsWhoPlaysAndWhetherTheyAlsoCapture) {
    const auto player = startPlayer({.sink = kMusicSink});
    const auto pausedPlayer = startPlayer({.sink = kMusicSink, .startsPaused = true});
    const Call call;
    ASSERT_TRUE(waitUntilHeard({player->pid(), call.pid()}));

    // The paused player and the server's own loopback stream of the microphone are not there.
    const auto processes = PulseAudioProcesses::audioOutputProcesses(kTimeout);
    // Matches exactly these two entries in either order; a third stream fails the test.
    EXPECT_THAT(processes, UnorderedElementsAre(playingStream(player->pid(), "mpv", "mpv", false),
                                                playingStream(call.pid(), "SoX", "sox", true)));
    // The call in the list doesn't hide the music: one ordinary player beside it is enough for a
    // yes.
    EXPECT_TRUE(PlaybackPausePolicy::isOtherAudioPlaying(processes, getpid()));
}

// The second player guards both ends of the take: a toggle sent in place of a pause or a play
// would start it.
TEST_F(SystemPlaybackTest, ATakePausesThePlayersThatPlayAndResumesOnlyThose) {
    const auto player = startPlayer({.sink = kMusicSink});
    const auto pausedBefore = startPlayer({.sink = kMusicSink, .startsPaused = true});
    // Only the playing one is awaited. The paused player has no playing stream, so waiting for it
    // would run into the 5 s limit.
    ASSERT_TRUE(waitUntilHeard({player->pid()}));
    AudioRecorder recorder(std::make_unique<PulseAudioCapture>(),
                           std::make_shared<SystemPlayback>(connection));

    ASSERT_EQ(startRecording(recorder, true), std::nullopt);
    EXPECT_TRUE(player->waitForStatus(connection, kPaused));
    // The wait above ends as soon as the first player has paused, while a command to the other
    // could still be on its way.
    giveAnyStrayCommandTime();
    EXPECT_EQ(pausedBefore->status(connection), kPaused);

    stopRecording(recorder);
    EXPECT_TRUE(player->waitForStatus(connection, kPlaying));
    giveAnyStrayCommandTime();
    EXPECT_EQ(pausedBefore->status(connection), kPaused) << "started at the end of the take";
    // Asked again after the pause for stray commands, since a second toggle would have stopped it
    // by now.
    EXPECT_EQ(player->status(connection), kPlaying);
}

TEST_F(SystemPlaybackTest, MediaTheUserPlaysAgainDuringTheTakeKeepsPlayingAfterIt) {
    const auto player = startPlayer({.sink = kMusicSink});
    ASSERT_TRUE(waitUntilHeard({player->pid()}));
    AudioRecorder recorder(std::make_unique<PulseAudioCapture>(),
                           std::make_shared<SystemPlayback>(connection));
    ASSERT_EQ(startRecording(recorder, true), std::nullopt);
    // The pause has to arrive first; a play pressed before it would change nothing and leave the
    // case untested.
    ASSERT_TRUE(player->waitForStatus(connection, kPaused));

    // The user presses play on the desktop.
    ASSERT_EQ(
        run(QStringLiteral("playerctl"), {QStringLiteral("--player=mpv"), QStringLiteral("play")}),
        0);
    // Makes sure the user's play took effect before the take ends. Otherwise the resume could
    // start the player and the test would pass for the wrong reason.
    ASSERT_TRUE(player->waitForStatus(connection, kPlaying));

    stopRecording(recorder);
    // The player should stay as it is, so there is no change to wait for, only time for a wrong
    // command to show.
    giveAnyStrayCommandTime();
    EXPECT_EQ(player->status(connection), kPlaying);
}

TEST_F(SystemPlaybackTest, APlayerThatDoesNotAnswerKeepsNoOtherPlayerFromPausing) {
    const auto player = startPlayer({.sink = kMusicSink});
    const auto hung = startPlayer({.sink = kMusicSink});
    ASSERT_TRUE(waitUntilHeard({player->pid(), hung->pid()}));
    hung->freeze();
    // Used without a recorder, so the clock measures pausing alone and not the start of a capture.
    SystemPlayback playback(connection);
    QElapsedTimer clock;
    clock.start();

    // One player paused is enough for true, even though the other gave no answer.
    EXPECT_TRUE(playback.pauseOtherPlayback());

    // The bus itself would wait 25 s for the answer.
    EXPECT_LT(clock.elapsed(), 5000) << "the take waited for an answer that never came";
    EXPECT_TRUE(player->waitForStatus(connection, kPaused));
    playback.resumePausedPlayback();
    EXPECT_TRUE(player->waitForStatus(connection, kPlaying));

    // Never asked to pause, since it never said it played.
    hung->thaw();
    // Thawed first, because a frozen player could not report its status. Any command queued while
    // it was frozen takes effect during this wait.
    giveAnyStrayCommandTime();
    EXPECT_EQ(hung->status(connection), kPlaying);
}

// music and eventSound both go to the music sink and differ only in the stream's media.role.
// unheard gets an empty sink name and is not looked for among the server's streams.
enum class PlayerSound { music, eventSound, unheard };
// missing is a socket path where nobody listens, so connecting fails; silent lets the connection
// succeed and then never replies, so only a time limit ends the wait.
enum class SoundServer { ours, missing, silent };

// Music, MPRIS, no call, our server and a bus would lead to a pause. Each case changes one of
// these, except onlyACallPlays, which changes two: the player is unheard and a call runs.
struct QuietCase {
    const char* name;
    PlayerSound playerSound;
    bool speaksMpris;
    bool callRuns;
    SoundServer soundServer;
    bool hasSessionBus;
};

void PrintTo(const QuietCase& c, std::ostream* out) {
    *out << c.name;
}

// SystemPlaybackTest is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class NothingIsPaused : public SystemPlaybackTest, public ::testing::WithParamInterface<QuietCase> {
protected:
    // Accepts connections (the kernel does that for a listening socket) but never says a word.
    QString openSilentServer() {
        const QByteArray path = sound.directory().toUtf8() + "/silent";
        // Kept in a member because the socket must stay open until the test is over; once closed,
        // it would refuse connections instead of staying silent.
        silent_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The struct is zeroed and at most size - 1 bytes are copied, so the path stays ended by a
        // zero.
        path.toStdString().copy(address.sun_path, sizeof(address.sun_path) - 1);
        bind(silent_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(silent_, 4);
        return QStringLiteral("unix:") + QString::fromUtf8(path);
    }
    void TearDown() override {
        if (silent_ >= 0) {
            close(silent_);
        }
    }

private:
    // Stays -1 unless the case opens the silent server, which tells TearDown whether there is
    // anything to close.
    int silent_ = -1;
};

TEST_P(NothingIsPaused, AndThePlayerPlaysOn) {
    const QuietCase& c = GetParam();
    const auto player = startPlayer({
        .sink = c.playerSound == PlayerSound::unheard ? QString() : kMusicSink,
        .speaksMpris = c.speaksMpris,
        .streamProperties = c.playerSound == PlayerSound::eventSound ? "media.role=event" : "",
    });
    // Optional because constructing a Call already starts sox.
    std::optional<Call> call;
    std::vector<qint64> heard;
    if (c.callRuns) {
        call.emplace();
        heard.push_back(call->pid());
    }
    // For an unheard player, startPlayer has already seen the status Playing on the bus.
    if (c.playerSound != PlayerSound::unheard) {
        heard.push_back(player->pid());
    }
    // Has to come before PULSE_SERVER is changed: this check needs the real server, which alone
    // knows these streams.
    ASSERT_TRUE(waitUntilHeard(heard));
    if (c.soundServer == SoundServer::missing) {
        qputenv("PULSE_SERVER", "unix:" + sound.directory().toUtf8() + "/nobody-here");
    } else if (c.soundServer == SoundServer::silent) {
        qputenv("PULSE_SERVER", openSilentServer().toUtf8());
    }
    // The failed connectToBus yields a connection that isn't connected. The player itself stays on
    // the private bus, so its status can still be read through the fixture's connection.
    SystemPlayback playback(
        c.hasSessionBus ? connection
                        : QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"),
                                                        QStringLiteral("tolvan-no-bus")));

    QElapsedTimer clock;
    clock.start();

    EXPECT_FALSE(playback.pauseOtherPlayback());
    // With nothing paused there is nothing to resume; a play or toggle sent anyway would count as
    // a stray command below.
    playback.resumePausedPlayback();

    // Left to itself, libpulse would wait 30 s for a server that never answers.
    EXPECT_LT(clock.elapsed(), 5000) << "the take waited for an answer that never came";

    // A player without MPRIS can't be asked, so for that case the false from pauseOtherPlayback is
    // the evidence.
    if (c.speaksMpris) {
        giveAnyStrayCommandTime();
        EXPECT_EQ(player->status(connection), kPlaying);
    }
}

// The names become part of the test names, where gtest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NothingIsPaused,
    ::testing::Values(
        QuietCase{"onlyAnEventSoundPlays", PlayerSound::eventSound, true, false, SoundServer::ours,
                  true},
        QuietCase{"onlyACallPlays", PlayerSound::unheard, true, true, SoundServer::ours, true},
        QuietCase{"noPlayerTakesCommands", PlayerSound::music, false, false, SoundServer::ours,
                  true},
        QuietCase{"noSessionBus", PlayerSound::music, true, false, SoundServer::ours, false},
        QuietCase{"noSoundServer", PlayerSound::music, true, false, SoundServer::missing, true},
        QuietCase{"aSoundServerThatNeverAnswers", PlayerSound::music, true, false,
                  SoundServer::silent, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tolvan
