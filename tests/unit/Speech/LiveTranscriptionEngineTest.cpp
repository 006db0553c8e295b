// Live takes on every real speech engine.
#include "Speech/LiveTranscriptionSession.h"
#include "Speech/SpeechTranscriber.h"

#include "SoundFixtures.h"
#include "SpeechEngineTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <thread>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tolvan {
namespace {

using testing::settle;
using testing::SpeechBackend;
using testing::wordErrorRate;

const QString kGoForward = QStringLiteral("go forward ten meters");

struct LiveCase {
    SpeechBackend backend;
    // For a take fed at full speed.
    double wordErrors;
};

void PrintTo(const LiveCase& c, std::ostream* out) {
    *out << c.backend.name;
}

const LiveCase kLiveCases[] = {
    {testing::pocketSphinxBackend, 0.25},
    {testing::moonshineBackend, 0.0},
};

// Engines compare by their words: one writes "ten meters", another "Ten meters."
QString words(const QString& text) {
    return testing::normalizedWords(text).join(QLatin1Char(' '));
}

class LiveTranscriptionEngineTest : public ::testing::TestWithParam<LiveCase> {
protected:
    void SetUp() override {
        const std::shared_ptr<SpeechEngine> engine = GetParam().backend.make();
        if (!engine) {
            // Skipping in SetUp keeps the test body from running, so no test uses transcriber
            // while it is empty.
            GTEST_SKIP() << GetParam().backend.name << "'s files are not on this machine";
        }
        transcriber.emplace(engine);
    }

    // Kept on the heap, because the update callback holds the address of updates and that must not
    // change when start returns.
    struct Live {
        std::unique_ptr<LiveTranscriptionSession> session;
        std::vector<QString> updates;
    };

    std::unique_ptr<Live> start() {
        auto live = std::make_unique<Live>();
        // Gives either the session or an error. ASSERT macros cannot be used in a function that
        // returns a value, so a failure is recorded here and callers check for null.
        auto created = settle(LiveTranscriptionSession::create(
            *transcriber, {},
            [updates = &live->updates](const QString& text) { updates->push_back(text); }));
        if (auto* session = std::get_if<std::unique_ptr<LiveTranscriptionSession>>(&created)) {
            live->session = std::move(*session);
            return live;
        }
        ADD_FAILURE() << "the session could not be created";
        return nullptr;
    }

    // Recorder-sized chunks from a thread of their own, as fast as it can go.
    static void feedFromAudioThread(const LiveTranscriptionSession& session,
                                    const std::vector<float>& samples) {
        // The continuation is copied into the thread, while samples is only referenced; the join
        // below keeps that reference valid for as long as the thread runs.
        std::thread audioThread([continuation = session.chunkContinuation(), &samples] {
            for (size_t start = 0; start < samples.size(); start += 2048) {
                // The last chunk may be shorter: 5000 samples go out as 2048, 2048 and 904.
                const auto end = samples.begin() + static_cast<std::ptrdiff_t>(
                                                       std::min(start + 2048, samples.size()));
                continuation.yield(std::vector<float>(samples.begin() + start, end));
            }
        });
        // After the join all chunks have been handed over, but not necessarily decoded. Finishing
        // the session has to take care of the rest.
        audioThread.join();
    }

    static QString finish(LiveTranscriptionSession& session) {
        auto outcome = settle(session.finish());
        EXPECT_TRUE(std::holds_alternative<QString>(outcome));
        // A failed outcome has already been recorded by the expectation above; the empty string
        // just lets the test go on.
        return std::holds_alternative<QString>(outcome) ? std::get<QString>(outcome) : QString();
    }

    const std::vector<float> goForward =
        testing::readRawPcm16(testing::speechTestData + QStringLiteral("/goforward.raw"));
    std::optional<SpeechTranscriber> transcriber;
};

TEST_P(LiveTranscriptionEngineTest, ChunksFedJustBeforeFinishAreInTheText) {
    auto live = start();
    ASSERT_TRUE(live);

    feedFromAudioThread(*live->session, goForward);
    const QString text = finish(*live->session);

    EXPECT_LE(wordErrorRate(kGoForward, text), GetParam().wordErrors) << text.toStdString();
    ASSERT_FALSE(live->updates.empty());
    // The last update has to show the whole final text, so nothing may be added at the finish
    // without an update.
    EXPECT_EQ(live->updates.back().trimmed(), text);
}

TEST_P(LiveTranscriptionEngineTest, AnIdleSessionStillTranscribesOrFinishesEmpty) {
    const struct {
        const char* name;
        bool isFed;
        QString text;
    } cases[] = {{"never fed", false, QString()}, {"fed after idling", true, kGoForward}};
    for (const auto& c : cases) {
        auto live = start();
        ASSERT_TRUE(live);
        // Keeps the event loop running while the session gets no audio.
        QTest::qWait(500);
        if (c.isFed) {
            feedFromAudioThread(*live->session, goForward);
        }

        // A session that was never fed must finish with empty text and not with an error. The
        // comparison is exact for both engines, without the allowance of the table.
        EXPECT_EQ(words(finish(*live->session)), c.text) << c.name;
    }
}

TEST_P(LiveTranscriptionEngineTest, TwoSessionsAtOnceEachGetTheirOwnText) {
    auto standby = start();
    // Opened second but fed and finished first, so a session that relied on the order of creation
    // would be caught. Both hold undecoded or decoded audio of their own before either is
    // finished.
    auto take = start();
    ASSERT_TRUE(standby && take);

    feedFromAudioThread(*take->session, goForward);
    feedFromAudioThread(*standby->session, goForward);

    EXPECT_EQ(words(finish(*take->session)), kGoForward);
    EXPECT_EQ(words(finish(*standby->session)), kGoForward);
}

// Read speech with pauses of several lengths: the live decoder's choices of when to decode (at
// pauses, while speech goes on, not at all in quiet) lose and change no word against decoding
// the whole take at once.
TEST_P(LiveTranscriptionEngineTest, ALongTakeWithPausesGetsTheWholeTakesWords) {
    const char* const names[] = {"0870", "0880", "0890", "0920", "0930"};
    // Samples of quiet after the recording with the same index. At 16000 samples a second these
    // are 0.3, 1, 2, 0.5 and 1.5 seconds. Both arrays must have the same length, as the loop runs
    // over names only.
    const size_t pauses[] = {4800, 16000, 32000, 8000, 24000};
    std::vector<float> samples = testing::quiet(8000);
    for (size_t i = 0; i < std::size(names); ++i) {
        const std::vector<float> spoken = testing::readMono16k(
            testing::speechTestData +
            QStringLiteral("/librivox/sense_and_sensibility_01_austen_64kb-%1.wav").arg(names[i]));
        ASSERT_FALSE(spoken.empty()) << names[i];
        samples =
            testing::joined(testing::joined(std::move(samples), spoken), testing::quiet(pauses[i]));
    }
    // The reference comes from the same engine, so the test measures what live decoding changes
    // and not how well the engine hears. The last number is the length in seconds.
    auto whole = settle(transcriber->transcribe(
        RecordedAudio{samples, 16000.0, static_cast<double>(samples.size()) / 16000.0}, {}));
    ASSERT_TRUE(std::holds_alternative<TranscriptionResult>(whole));
    const QString wholeText = QString::fromStdU16String(std::get<TranscriptionResult>(whole).text);
    auto live = start();
    ASSERT_TRUE(live);

    feedFromAudioThread(*live->session, samples);
    const QString liveText = finish(*live->session);

    // Without this, two empty or very short texts would compare equal and the test would pass
    // without showing anything.
    EXPECT_GE(testing::normalizedWords(wholeText).size(), 60) << wholeText.toStdString();
    EXPECT_EQ(words(liveText), words(wholeText));
}

INSTANTIATE_TEST_SUITE_P(Engines, LiveTranscriptionEngineTest, ::testing::ValuesIn(kLiveCases),
                         [](const ::testing::TestParamInfo<LiveCase>& info) {
                             return std::string(info.param.backend.name);
                         });

} // namespace
} // namespace tolvan
