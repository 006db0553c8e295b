/*
 * Checks an engine that wraps a list of speech engines and serves with the first one that loads.
 * Each test builds two fakes, lets chosen ones fail to load, and then reads the load counts, the
 * id and the samples received to see which engine was tried and which one serves. A successful
 * load is kept for later calls, while after a failure the next call tries the list again from the
 * start.
 */
#include "Speech/FallbackSpeechEngine.h"

#include "FakeSpeechEngine.h"

#include <gtest/gtest.h>

#include <ostream>

// QString lives in the global namespace, so GoogleTest finds this only if it is defined there too.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tolvan {
namespace {

using testing::FakeSpeechEngine;

// Returns the concrete fake rather than the interface, so that tests can change loadFailure later
// and read the counters.
std::shared_ptr<FakeSpeechEngine> fake(const char* id, std::optional<AppError> loadFailure) {
    auto engine = std::make_shared<FakeSpeechEngine>();
    engine->engineId = QLatin1String(id);
    engine->loadFailure = std::move(loadFailure);
    return engine;
}

const AppError noLibrary(AppError::Kind::speechLibraryUnloadable, "libmoonshine.so: not found");
const AppError noModel(AppError::Kind::modelFileMissing, "/models/en-us/mdef");

TEST(FallbackSpeechEngineTest, ServesWithTheFirstEngineThatLoads) {
    const struct {
        const char* name;
        std::optional<AppError> preferredFailure;
        std::optional<AppError> otherFailure;
        std::optional<AppError> loaded;
        const char* id;
        // 0 means the second engine must not be tried at all once the first has loaded.
        int otherLoads;
    } cases[] = {
        {"both load", std::nullopt, std::nullopt, std::nullopt, "preferred", 0},
        {"preferred fails", noLibrary, std::nullopt, std::nullopt, "other", 1},
        // The last engine is the one every installation has: its failure is the one to mend.
        {"both fail", noLibrary, noModel, noModel, "preferred", 1},
    };
    for (const auto& c : cases) {
        const auto preferred = fake("preferred", c.preferredFailure);
        const auto other = fake("other", c.otherFailure);
        FallbackSpeechEngine engine({preferred, other});
        // Before any load the id is that of the first engine. It changes only when another one
        // loads, so it is still "preferred" after both fail.
        EXPECT_EQ(engine.id(), QStringLiteral("preferred")) << c.name;

        EXPECT_EQ(engine.load(), c.loaded) << c.name;

        EXPECT_EQ(engine.id(), QLatin1String(c.id)) << c.name;
        EXPECT_EQ(preferred->loadCount(), 1) << c.name;
        EXPECT_EQ(other->loadCount(), c.otherLoads) << c.name;
    }
}

TEST(FallbackSpeechEngineTest, OnceOneHasLoadedItServesEveryStreamWithoutLoadingAgain) {
    const auto preferred = fake("preferred", noLibrary);
    const auto other = fake("other", std::nullopt);
    // A rate set on this fake alone, which shows below that audioFormat comes from the engine that
    // loaded.
    other->format = {48000.0, 1};
    FallbackSpeechEngine engine({preferred, other});

    // Opening a stream loads by itself; the later load() must find that done and leave both counts
    // at 1.
    const std::unique_ptr<SpeechStream> stream = engine.openStream();
    ASSERT_TRUE(stream);
    stream->feed(std::vector<float>{0.5f, -0.5f});

    EXPECT_EQ(engine.load(), std::nullopt);
    EXPECT_EQ(preferred->loadCount(), 1);
    EXPECT_EQ(other->loadCount(), 1);
    EXPECT_EQ(other->received(), (std::vector<float>{0.5f, -0.5f}));
    EXPECT_EQ(engine.audioFormat().sampleRate, 48000.0);
}

TEST(FallbackSpeechEngineTest, AFailureIsNotRememberedAndNoStreamOpens) {
    const auto preferred = fake("preferred", noLibrary);
    const auto other = fake("other", noModel);
    FallbackSpeechEngine engine({preferred, other});

    EXPECT_EQ(engine.openStream(), nullptr);
    other->loadFailure.reset();

    EXPECT_EQ(engine.load(), std::nullopt);
    EXPECT_EQ(engine.id(), QStringLiteral("other"));
    // One attempt from openStream and one from load: the retry starts with the preferred engine
    // again, not with the one that failed last.
    EXPECT_EQ(preferred->loadCount(), 2);
}

} // namespace
} // namespace tolvan
