/*
 * Runs the transcriber against a fake engine that records what it is fed, so model loading,
 * conversion, error reporting and the joining of results are checked without a real model. The
 * test and the transcriber share one engine: a test scripts the engine's fields, sends a take
 * through the fixture's transcribe, which returns once the task has settled, and then reads the
 * engine's counters. A test that needs fresh counters or another engine replaces the pointer and
 * must then emplace the transcriber again, because the existing one was built on the previous
 * engine.
 */
#include "Speech/SpeechTranscriber.h"

#include "AppErrorPrinter.h"
#include "FakeSpeechEngine.h"
#include "SpeechTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// beside QString. Moved into tolvan, it would no longer be picked up when a comparison fails.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tolvan {
namespace {

using testing::failureAs;
using testing::FakeSpeechEngine;
using testing::settle;

// A 440 Hz tone at the given rate.
std::vector<float> tone(double sampleRate, size_t count) {
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        // The phase is worked out from i in double for each sample, so no rounding error builds up
        // over a long tone. At 16000 Hz one period spans 16000 / 440, about 36.4 samples, and the
        // 0.3 keeps the peaks well inside full scale.
        samples[i] = static_cast<float>(
            0.3 * std::sin(2.0 * std::numbers::pi * 440.0 * double(i) / sampleRate));
    }
    return samples;
}

// The duration is not derived from the samples: 1600 samples at 16000 Hz last 0.1 s, yet the take
// says 1.0 unless told otherwise. A test can thus tell a duration that was passed through from one
// that was recomputed.
RecordedAudio takeOf(std::vector<float> samples, double sampleRate = 16000.0,
                     double duration = 1.0) {
    return RecordedAudio{std::move(samples), sampleRate, duration};
}

class SpeechTranscriberTest : public ::testing::Test {
protected:
    void SetUp() override { transcriber.emplace(engine); }

    // A failure comes back as the exception_ptr alternative instead of being thrown, so a test can
    // inspect it with failureAs or ask which alternative it got.
    std::variant<TranscriptionResult, std::exception_ptr> transcribe(RecordedAudio take,
                                                                     QStringList vocabulary = {}) {
        return settle(transcriber->transcribe(std::move(take), std::move(vocabulary)));
    }

    std::shared_ptr<FakeSpeechEngine> engine = std::make_shared<FakeSpeechEngine>();
    // Optional so that a test can rebuild it in place with emplace after swapping the engine.
    std::optional<SpeechTranscriber> transcriber;
};

TEST_F(SpeechTranscriberTest, EmptyTakeFailsBeforeAnyModelWork) {
    // With a load failure armed, two errors compete. If the model were loaded before the take was
    // looked at, noSpeechEngine would come out in place of emptyAudio.
    engine->loadFailure = AppError(AppError::Kind::noSpeechEngine);

    const auto outcome = transcribe(takeOf({}));

    const auto error = failureAs<AppError>(outcome);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AppError::Kind::emptyAudio);
    EXPECT_EQ(engine->loadCount(), 0);
}

TEST_F(SpeechTranscriberTest, FailedModelLoadCarriesTheEnginesFailureAndIsTriedAgainNextTime) {
    const AppError missing(AppError::Kind::modelFileMissing, "/models/en-us/mdef");
    engine->loadFailure = missing;

    const auto error = failureAs<AppError>(settle(transcriber->ensureModelInstalled()));
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, missing);

    // A take loads the model on its own account, so this second attempt brings the count to 2 and
    // shows that the first failure was not remembered.
    const auto failedTake = failureAs<AppError>(transcribe(takeOf(tone(16000, 1600))));
    ASSERT_TRUE(failedTake);
    EXPECT_EQ(*failedTake, missing);
    EXPECT_EQ(engine->loadCount(), 2);

    // The same transcriber has to recover once the engine can load: the third attempt succeeds
    // without anything being rebuilt.
    engine->loadFailure.reset();
    EXPECT_EQ(settle(transcriber->ensureModelInstalled()), nullptr);
    EXPECT_EQ(engine->loadCount(), 3);
}

TEST_F(SpeechTranscriberTest, AfterOneSuccessTheModelCheckCostsNothing) {
    ASSERT_EQ(settle(transcriber->ensureModelInstalled()), nullptr);
    ASSERT_EQ(engine->loadCount(), 1);

    // Done before the event loop runs again: no worker thread, no load.
    QCoro::Task<void> again = transcriber->ensureModelInstalled();
    EXPECT_TRUE(again.isReady());
    // A take goes through the same model check, so it too must leave the count at 1.
    ASSERT_TRUE(std::holds_alternative<TranscriptionResult>(transcribe(takeOf(tone(16000, 160)))));
    EXPECT_EQ(engine->loadCount(), 1);

    // A new engine has its own model to load.
    auto replacement = std::make_shared<FakeSpeechEngine>();
    transcriber.emplace(replacement);
    ASSERT_EQ(settle(transcriber->ensureModelInstalled()), nullptr);
    EXPECT_EQ(replacement->loadCount(), 1);
}

TEST_F(SpeechTranscriberTest, TakeInTheEngineFormatReachesItUnconverted) {
    const std::vector<float> samples = tone(16000, 16000);

    ASSERT_TRUE(std::holds_alternative<TranscriptionResult>(transcribe(takeOf(samples))));

    // Exact equality of floats is fair here only because no resampling may touch them. It relies
    // on the fake's default format being the take's own, 16000 Hz mono.
    EXPECT_EQ(engine->received(), samples);
    EXPECT_EQ(engine->feedCount(), 1);
}

TEST_F(SpeechTranscriberTest, TakeInAnotherRateIsConvertedWholeWithItsTailFlushed) {
    const struct {
        const char* name;
        double takeRate;
        AudioFormat engineFormat;
    } cases[] = {
        {"48 kHz take, 16 kHz engine", 48000.0, {16000.0, 1}},
        {"16 kHz take, 8 kHz engine", 16000.0, {8000.0, 1}},
        {"22.05 kHz take, 16 kHz engine", 22050.0, {16000.0, 1}},
    };
    for (const auto& c : cases) {
        engine = std::make_shared<FakeSpeechEngine>();
        engine->format = c.engineFormat;
        transcriber.emplace(engine);
        // As many frames as the rate makes the take one second long, so the engine should receive
        // about as many samples as its own rate: 22050 in, 16000 out.
        const auto frames = static_cast<size_t>(c.takeRate); // one second

        ASSERT_TRUE(std::holds_alternative<TranscriptionResult>(
            transcribe(takeOf(tone(c.takeRate, frames), c.takeRate))))
            << c.name;

        // One feed of the whole second, nothing held back in the converter.
        EXPECT_EQ(engine->feedCount(), 1) << c.name;
        // The margin of 2 allows for rounding at the ends when the ratio is not whole, as with
        // 16000 / 22050. Samples left behind in the resampler would show as a shortfall here.
        EXPECT_NEAR(static_cast<double>(engine->received().size()), c.engineFormat.sampleRate, 2.0)
            << c.name;
    }
}

TEST_F(SpeechTranscriberTest, FailsWithTheMatchingErrorWhenTheTakeCannotBePrepared) {
    const struct {
        const char* name;
        // Runs on a new engine before the transcriber is built on it, so no row sees another row's
        // settings.
        std::function<void(FakeSpeechEngine&)> setUp;
        RecordedAudio take;
        AppError failure;
    } cases[] = {
        {"engine asks for two channels",
         [](auto& e) {
             e.format = {16000.0, 2};
         },
         takeOf(tone(16000, 1600)),
         AppError(AppError::Kind::noConverter, "16000 Hz, 2 ch, 32-bit float")},
        {"a single frame converts to nothing",
         [](auto& e) {
             // One frame at 48000 Hz is worth 8000 / 48000, a sixth of a frame, at the engine's
             // rate. The take is not empty, so it passes the emptyAudio check and fails only after
             // conversion.
             e.format = {8000.0, 1};
         },
         takeOf({0.5f}, 48000.0), AppError(AppError::Kind::conversionEmpty)},
        {"take without a sample rate", [](auto&) {}, takeOf(tone(16000, 1600), 0.0),
         AppError(AppError::Kind::bufferAllocationFailed)},
        {"engine without a usable format",
         [](auto& e) {
             e.format = {0.0, 1};
         },
         takeOf(tone(16000, 1600)), AppError(AppError::Kind::audioFormatUnavailable)},
        {"engine can't open a stream", [](auto& e) { e.canOpenStream = false; },
         takeOf(tone(16000, 1600)), AppError(AppError::Kind::streamUnavailable)},
    };
    for (const auto& c : cases) {
        engine = std::make_shared<FakeSpeechEngine>();
        c.setUp(*engine);
        transcriber.emplace(engine);

        const auto error = failureAs<AppError>(transcribe(c.take));

        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(*error, c.failure) << c.name;
        // Each of these failures has to come before the engine hears any audio.
        EXPECT_EQ(engine->feedCount(), 0) << c.name;
    }
}

TEST_F(SpeechTranscriberTest, NoEngineSetUpFailsAsSuch) {
    // Building a transcriber on a null engine is allowed; the failure appears only when a take is
    // sent.
    transcriber.emplace(nullptr);

    const auto error = failureAs<AppError>(transcribe(takeOf(tone(16000, 160))));

    ASSERT_TRUE(error);
    EXPECT_EQ(*error, AppError(AppError::Kind::noSpeechEngine));
}

TEST_F(SpeechTranscriberTest, JoinsFinalResultsAsDeliveredAndTrimsTheEnds) {
    const struct {
        const char* name;
        // Results are grouped in batches, which the fake hands out while being fed; those in
        // finalized come when the stream is closed. The expected text needs both, in that order.
        std::deque<std::vector<SpeechResult>> fed;
        std::vector<SpeechResult> finalized;
        QString text;
    } cases[] = {
        {"finals joined with nothing between, guesses ignored",
         {{{QStringLiteral("\n Hello"), true},
           {QStringLiteral(" thr"), false},
           {QStringLiteral(" there"), true}}},
         {{QStringLiteral(" world.\t\n"), true}},
         QStringLiteral("Hello there world.")},
        {"no space added between results",
         {{{QStringLiteral("one"), true}, {QStringLiteral("two"), true}}},
         {},
         QStringLiteral("onetwo")},
        {"only guesses", {{{QStringLiteral("maybe"), false}}}, {}, QString()},
        {"no results at all", {}, {}, QString()},
    };
    for (const auto& c : cases) {
        // The engine is kept from row to row, so both scripts are overwritten each time. In the
        // first row the finals join to "\n Hello there world.\t\n", the guess " thr" is skipped,
        // and trimming only the two ends gives "Hello there world.".
        engine->feedResults = c.fed;
        engine->finalResults = c.finalized;

        const auto outcome = transcribe(takeOf(tone(16000, 1600), 16000.0, 2.5));

        ASSERT_TRUE(std::holds_alternative<TranscriptionResult>(outcome)) << c.name;
        const auto& result = std::get<TranscriptionResult>(outcome);
        EXPECT_EQ(QString::fromStdU16String(result.text), c.text) << c.name;
        EXPECT_EQ(result.engine, u"fake-engine") << c.name;
        // The 1600 samples last 0.1 s, so 2.5 can only have come from the take's own duration.
        EXPECT_EQ(result.duration, 2.5) << c.name;
    }
}

TEST_F(SpeechTranscriberTest, VocabularyIsGivenWholeAsContextAndARejectionIsIgnored) {
    const QStringList vocabulary{QStringLiteral("Tolvan"), QStringLiteral("Kubernetes"),
                                 QStringLiteral("Ada Lovelace")};
    const struct {
        const char* name;
        QStringList vocabulary;
        bool accepted;
        // One entry for each time a context was set. A single entry equal to the vocabulary means
        // it went over in one call, and no entries means the call was not made.
        std::vector<QStringList> contexts;
    } cases[] = {
        {"empty vocabulary sets no context", {}, true, {}},
        {"accepted", vocabulary, true, {vocabulary}},
        {"rejected", vocabulary, false, {vocabulary}},
    };
    for (const auto& c : cases) {
        engine = std::make_shared<FakeSpeechEngine>();
        engine->acceptsContext = c.accepted;
        engine->finalResults = {{QStringLiteral("heard"), true}};
        transcriber.emplace(engine);

        const auto outcome = transcribe(takeOf(tone(16000, 1600)), c.vocabulary);

        ASSERT_TRUE(std::holds_alternative<TranscriptionResult>(outcome)) << c.name;
        // The rejected row must still yield its text: a vocabulary is a help to the engine, not a
        // condition for transcribing.
        EXPECT_EQ(std::get<TranscriptionResult>(outcome).text, u"heard") << c.name;
        EXPECT_EQ(engine->contexts(), c.contexts) << c.name;
    }
}

TEST_F(SpeechTranscriberTest, EngineFailurePassesUpUnchanged) {
    engine->feedFailure = "The decoder ran out of memory.";

    const auto outcome = transcribe(takeOf(tone(16000, 1600)));

    const auto error = failureAs<AppError>(outcome);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AppError::Kind::decodingFailed);
    // The wording is compared in full, so a layer that added a prefix or put its own message in
    // place of the engine's would fail here.
    EXPECT_STREQ(error->what(), "The decoder ran out of memory.");
}

TEST(MakeSourceBufferTest, HoldsExactlyTheSamplesAsMonoOrFailsWithoutARate) {
    const std::vector<float> samples{0.25f, -0.5f, 1.0f};
    const AudioBuffer buffer = SpeechTranscriber::makeSourceBuffer(samples, 44100.0);
    EXPECT_EQ(buffer.samples, samples);
    EXPECT_EQ(buffer.format.sampleRate, 44100.0);
    EXPECT_EQ(buffer.format.channelCount, 1u);

    // NaN and infinity need rows of their own: NaN makes the test rate <= 0 false, and infinity is
    // greater than 0, so a plain sign check would let both through.
    for (const double rate : {0.0, -16000.0, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()}) {
        try {
            SpeechTranscriber::makeSourceBuffer(samples, rate);
            // Reached only when the call returned normally, which is the failure being looked for.
            ADD_FAILURE() << rate;
        } catch (const AppError& error) {
            EXPECT_EQ(error.kind(), AppError::Kind::bufferAllocationFailed) << rate;
        }
    }
}

} // namespace
} // namespace tolvan
