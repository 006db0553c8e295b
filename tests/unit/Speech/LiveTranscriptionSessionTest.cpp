/*
 * Checks a live session against a fake engine whose results, failures and pace the tests control.
 * Samples are fed on the main thread or through a continuation from another thread, the decoder
 * takes them from a queue, and its results come back as updates while the event loop runs. finish
 * waits for the queue to empty and returns the final text alone; cancel drops what is still to
 * come. Since decoding runs beside the test, the tests use holdFeeds, waitForFeeds and
 * releaseFeeds to fix the moment at which something happens.
 */
#include "Speech/LiveTranscriptionSession.h"

#include "Speech/SpeechTranscriber.h"

#include "AppErrorPrinter.h"
#include "FakeSpeechEngine.h"
#include "SpeechTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <thread>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tolvan {
namespace {

using testing::failureAs;
using testing::FakeSpeechEngine;
using testing::settle;

// The flag marks a final result. A guess is replaced by the next result, while final text stays
// and is added to.
const SpeechResult guessA{QStringLiteral("A"), false};
const SpeechResult guessA2{QStringLiteral("A2"), false};
const SpeechResult finalF{QStringLiteral("F"), true};
const SpeechResult guessB{QStringLiteral("B"), false};

// Distinct values so that order and completeness can be checked.
std::vector<float> chunk(size_t index, size_t frames = 1600) {
    std::vector<float> samples(frames);
    // Chunks of equal size continue one another: chunk(2) starts at 2 * 1600 = 3200, just after
    // the last value of chunk(1). The values used stay small enough for a float to hold them
    // exactly.
    std::iota(samples.begin(), samples.end(), static_cast<float>(index * frames));
    return samples;
}

class LiveTranscriptionSessionTest : public ::testing::Test {
protected:
    // The transcriber keeps the engine it was given, so a test that puts a new one in engine must
    // call emplace again.
    void SetUp() override { transcriber.emplace(engine); }

    std::unique_ptr<LiveTranscriptionSession> start(QStringList vocabulary = {}) {
        auto created = settle(LiveTranscriptionSession::create(
            *transcriber, std::move(vocabulary),
            [this](const QString& text) { updates.push_back(text); }));
        if (auto* session = std::get_if<std::unique_ptr<LiveTranscriptionSession>>(&created)) {
            return std::move(*session);
        }
        ADD_FAILURE() << "the session could not be created";
        return nullptr;
    }

    QString finish(LiveTranscriptionSession& session) {
        auto outcome = settle(session.finish());
        EXPECT_TRUE(std::holds_alternative<QString>(outcome));
        return std::holds_alternative<QString>(outcome) ? std::get<QString>(outcome) : QString();
    }

    std::shared_ptr<FakeSpeechEngine> engine = std::make_shared<FakeSpeechEngine>();
    std::optional<SpeechTranscriber> transcriber;
    std::vector<QString> updates;
};

TEST_F(LiveTranscriptionSessionTest, EachResultShowsTheFinalTextFollowedByTheCurrentGuess) {
    const struct {
        const char* name;
        std::deque<std::vector<SpeechResult>> fed;
    } cases[] = {
        {"one result per chunk", {{guessA}, {guessA2}, {finalF}, {guessB}}},
        {"all results from one chunk", {{guessA, guessA2, finalF, guessB}}},
    };
    for (const auto& c : cases) {
        // Each outer entry answers one feed. In the second case the first feed gives all four
        // results and the later ones have none left.
        engine->feedResults = c.fed;
        updates.clear();
        auto session = start();
        for (size_t i = 0; i < 4; ++i) {
            session->feed(chunk(i));
            // Waits until the chunk is decoded before feeding the next. Chunks that queue up are
            // joined into one feed, and the count of feeds would then fall short.
            ASSERT_TRUE(engine->waitForFeeds(static_cast<int>(i) + 1, true)) << c.name;
        }

        EXPECT_EQ(finish(*session), QStringLiteral("F")) << c.name;
        // A2 takes the place of A, the final F takes the place of A2, and the guess B is shown
        // after F as "FB". finish leaves B out and returns "F".
        EXPECT_EQ(updates, (std::vector<QString>{QStringLiteral("A"), QStringLiteral("A2"),
                                                 QStringLiteral("F"), QStringLiteral("FB")}))
            << c.name;
    }
}

TEST_F(LiveTranscriptionSessionTest, FinishReturnsOnlyFinalTextTrimmed) {
    const struct {
        const char* name;
        std::deque<std::vector<SpeechResult>> fed;
        // Results the engine gives only when the stream is finished. In the last case " Hello" and
        // " world.\n" are joined and trimmed to "Hello world.", and the guess " wor" is dropped.
        std::vector<SpeechResult> finalized;
        bool isFed;
        QString text;
    } cases[] = {
        {"never fed", {}, {}, false, QString()},
        {"only guesses", {{guessA, guessA2}}, {}, true, QString()},
        {"finals joined as delivered, last guess left out",
         {{{QStringLiteral(" Hello"), true}, {QStringLiteral(" wor"), false}}},
         {{QStringLiteral(" world.\n"), true}},
         true,
         QStringLiteral("Hello world.")},
    };
    for (const auto& c : cases) {
        // The engine is shared by the cases, so both lists are set anew each time, even when
        // empty.
        engine->feedResults = c.fed;
        engine->finalResults = c.finalized;
        auto session = start();
        if (c.isFed) {
            session->feed(chunk(0));
        }

        EXPECT_EQ(finish(*session), c.text) << c.name;
    }
}

TEST_F(LiveTranscriptionSessionTest, FinishWaitsUntilEveryQueuedChunkIsDecoded) {
    // Holds the decoder so that chunks are still waiting when finish is called.
    engine->holdFeeds();
    auto session = start();
    std::vector<float> fed;
    std::thread audioThread([&, continuation = session->chunkContinuation()] {
        for (size_t i = 0; i < 20; ++i) {
            const std::vector<float> samples = chunk(i);
            fed.insert(fed.end(), samples.begin(), samples.end());
            continuation.yield(samples);
        }
    });
    // fed is written by the other thread; joining here makes sure it is complete before the main
    // thread reads it.
    audioThread.join();

    QCoro::Task<QString> finishing = session->finish();
    // Must come after finish has started and before settle, which would otherwise wait for a
    // decoder that is being held.
    engine->releaseFeeds();
    const auto outcome = settle(std::move(finishing));

    ASSERT_TRUE(std::holds_alternative<QString>(outcome));
    EXPECT_EQ(engine->received(), fed);
}

// A decoder that fell behind catches up: what queued meanwhile comes in one feed, in order.
TEST_F(LiveTranscriptionSessionTest, ChunksThatQueuedWhileTheDecoderWorkedComeInOneFeed) {
    engine->holdFeeds();
    auto session = start();
    std::vector<float> fed = chunk(0);
    session->feed(chunk(0));
    // Waits until the decoder has taken chunk 0 but is still busy with it. Otherwise that chunk
    // could be joined with the ones that follow, and one feed would be counted instead of two.
    ASSERT_TRUE(engine->waitForFeeds(1, false));
    for (size_t i = 1; i < 50; ++i) {
        const std::vector<float> samples = chunk(i);
        fed.insert(fed.end(), samples.begin(), samples.end());
        session->feed(samples);
    }

    QCoro::Task<QString> finishing = session->finish();
    engine->releaseFeeds();
    settle(std::move(finishing));

    // The first feed is chunk 0 alone, the second holds chunks 1 to 49.
    EXPECT_EQ(engine->feedCount(), 2);
    EXPECT_EQ(engine->received(), fed);
}

TEST_F(LiveTranscriptionSessionTest, NoUpdateArrivesAfterCancel) {
    const struct {
        const char* name;
        // Whether the decoder is still busy with the chunk when the session is cancelled;
        // otherwise its results are already on their way to the main thread.
        bool isDecoderBusy;
    } cases[] = {{"results on their way", false}, {"decoder busy", true}};
    for (const auto& c : cases) {
        // A new engine for each case, so that feed counts start from zero and no hold carries
        // over.
        engine = std::make_shared<FakeSpeechEngine>();
        engine->feedResults = {{guessA, finalF}};
        transcriber.emplace(engine);
        if (c.isDecoderBusy) {
            engine->holdFeeds();
        }
        updates.clear();
        auto session = start();
        session->feed(chunk(0));
        // The second argument asks for feeds that are done, not just begun: true when the results
        // should be on their way, false when the decoder is to be still at work.
        ASSERT_TRUE(engine->waitForFeeds(1, !c.isDecoderBusy)) << c.name;

        session->cancel();
        // Only after the cancel, so that the busy decoder delivers its results to a session that
        // has already been cancelled.
        engine->releaseFeeds();
        // Runs the event loop, giving a late update the chance to arrive and fail the test.
        QTest::qWait(100);

        EXPECT_TRUE(updates.empty()) << c.name;
        // Finishing a cancelled session gives an empty text, not an error, even though the engine
        // had delivered the final F.
        EXPECT_EQ(finish(*session), QString()) << c.name;
    }
}

TEST_F(LiveTranscriptionSessionTest, AnUpdateHandlerMayCancelTheSession) {
    engine->feedResults = {{guessA, finalF, guessB}};
    // The handler needs the session, which exists only once create has returned. The pointer is
    // set before the first feed, so it is not null when an update arrives.
    LiveTranscriptionSession* running = nullptr;
    auto created =
        settle(LiveTranscriptionSession::create(*transcriber, {}, [&](const QString& text) {
            updates.push_back(text);
            running->cancel();
        }));
    auto session = std::move(std::get<std::unique_ptr<LiveTranscriptionSession>>(created));
    running = session.get();

    session->feed(chunk(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !updates.empty(); }, 2000));
    QTest::qWait(50);

    // All three results come from one feed, so the cancel made during the first update must also
    // stop the "F" and "FB" that would follow from the same batch.
    EXPECT_EQ(updates, std::vector<QString>{QStringLiteral("A")});
}

TEST_F(LiveTranscriptionSessionTest, ChunksAfterFinishOrCancelHaveNoEffect) {
    const struct {
        const char* name;
        std::function<void(LiveTranscriptionSession&)> end;
    } cases[] = {
        {"finished", [this](LiveTranscriptionSession& s) { finish(s); }},
        {"cancelled", [](LiveTranscriptionSession& s) { s.cancel(); }},
    };
    for (const auto& c : cases) {
        engine = std::make_shared<FakeSpeechEngine>();
        engine->feedResults = {{guessA}, {guessB}};
        transcriber.emplace(engine);
        updates.clear();
        auto session = start();
        session->feed(chunk(0));
        ASSERT_TRUE(engine->waitForFeeds(1, true)) << c.name;
        c.end(*session);
        // Taken after the session has ended, so whatever finishing itself added is not held
        // against the later chunks.
        const size_t receivedBefore = engine->received().size();
        const size_t updatesBefore = updates.size();

        session->feed(chunk(1));
        // Obtained from an ended session and used after that session is destroyed: a continuation
        // may outlive its session, and yielding to it then must do nothing.
        const LiveChunkContinuation continuation = session->chunkContinuation();
        session.reset();
        continuation.yield(chunk(2)); // the session is gone
        QTest::qWait(100);

        EXPECT_EQ(engine->received().size(), receivedBefore) << c.name;
        EXPECT_EQ(updates.size(), updatesBefore) << c.name;
    }
}

TEST_F(LiveTranscriptionSessionTest, ChunksInAnotherRateGoThroughOneConverterForTheTake) {
    // Half the rate of the incoming audio, so each chunk of 2048 samples should come out as about
    // 1024.
    engine->format = {8000.0, 1};
    auto session = start();
    for (size_t i = 0; i < 10; ++i) {
        session->feed(chunk(i, 2048));
    }
    finish(*session);

    // A converter kept across chunks loses only its own delay once, never per chunk, and is
    // never flushed.
    const size_t received = engine->received().size();
    EXPECT_LE(received, 10u * 1024u);
    // Ten chunks give at most 10240 samples, and 64 may be missing in all. A converter made anew
    // for each chunk would lose its delay ten times over.
    EXPECT_GE(received, 10u * 1024u - 64u);
}

TEST_F(LiveTranscriptionSessionTest, CreationLoadsTheModelAndGivesTheVocabularyAsContext) {
    const QStringList vocabulary{QStringLiteral("Tolvan"), QStringLiteral("PocketSphinx")};
    auto session = start(vocabulary);
    ASSERT_TRUE(session);
    EXPECT_EQ(engine->loadCount(), 1);
    // Exactly one context is set, holding the whole vocabulary in its order.
    EXPECT_EQ(engine->contexts(), std::vector<QStringList>{vocabulary});
    EXPECT_EQ(session->vocabulary(), vocabulary);

    auto other = std::make_shared<FakeSpeechEngine>();
    const AppError missing(AppError::Kind::modelFileMissing, "/models/en-us/mdef");
    other->loadFailure = missing;
    transcriber.emplace(other);
    // A model that does not load makes the creation fail with the engine's own error, so the
    // caller gets no session to feed.
    const auto error = failureAs<AppError>(
        settle(LiveTranscriptionSession::create(*transcriber, {}, [](const QString&) {})));
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, missing);
}

TEST_F(LiveTranscriptionSessionTest, EngineFailureMakesFinishFail) {
    engine->feedFailure = "The decoder ran out of memory.";
    auto session = start();
    session->feed(chunk(0));

    // feed returns nothing, so an error during decoding is kept and reported by finish, with the
    // engine's message unchanged.
    const auto error = failureAs<AppError>(settle(session->finish()));

    ASSERT_TRUE(error);
    EXPECT_STREQ(error->what(), "The decoder ran out of memory.");
}

} // namespace
} // namespace tolvan
