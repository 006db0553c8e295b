/*
 * Checks that a PocketSphinx engine carries nothing over from one take to the next, and how it
 * fails when its model is absent, incomplete or broken. The first test compares the full result
 * lists of a new and a used engine; the others point an engine at a nonexistent or temporary
 * directory and compare the error from load() or SpeechTranscriber. Real model files are linked
 * from PocketSphinxEngine::defaultModelDirectory, so the machine needs that model: no test here is
 * skipped without it.
 */
#include "Speech/PocketSphinxEngine.h"

#include "Speech/SpeechTranscriber.h"

#include "SoundFixtures.h"
#include "SpeechEngineTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tolvan {
namespace {

using testing::decodeInChunks;
using testing::failureAs;
using testing::settle;

TEST(PocketSphinxEngineTest, AReusedDecoderHearsATakeExactlyAsANewOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto speech = [&](const char* name, const char* text) {
        return testing::readMono16k(
            testing::makeSpeech(dir.path(), QLatin1String(name), QLatin1String(text)));
    };
    const std::vector<float> earlier =
        speech("earlier", "please send the quarterly report to the finance team before friday");
    const std::vector<float> take =
        speech("take", "can you remind me to call my mother at seven o'clock");
    ASSERT_FALSE(earlier.empty() || take.empty());
    const auto decode = [](PocketSphinxEngine& engine, const std::vector<float>& samples) {
        // The stream is a temporary that lives until the end of this statement, so it is gone
        // before the engine opens its next one.
        return decodeInChunks(*engine.openStream(), samples);
    };

    PocketSphinxEngine fresh;
    ASSERT_EQ(fresh.load(), std::nullopt);
    const std::vector<SpeechResult> heardFresh = decode(fresh, take);
    PocketSphinxEngine reused;
    ASSERT_EQ(reused.load(), std::nullopt);
    // The results are dropped: this take is there to leave its traces in the engine, if there are
    // any.
    decode(reused, earlier);
    const std::vector<SpeechResult> heardReused = decode(reused, take);

    // Compares whole result lists and not just the final words, so a difference in a guess along
    // the way shows too.
    EXPECT_EQ(heardReused, heardFresh);
}

TEST(PocketSphinxModelTest, EmptyTakeFailsEvenWithoutAModel) {
    std::optional<SpeechTranscriber> transcriber;
    transcriber.emplace(std::make_shared<PocketSphinxEngine>(QStringLiteral("/nonexistent/model")));

    // The model path does not exist, so loading first would give modelFileMissing. Getting
    // emptyAudio shows that the empty take is refused before that.
    const auto error = failureAs<AppError>(settle(transcriber->transcribe(RecordedAudio{}, {})));

    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AppError::Kind::emptyAudio);
}

TEST(PocketSphinxModelTest, MissingModelFailsWithTheReasonAndLoadsOnceTheFilesAreThere) {
    std::optional<SpeechTranscriber> transcriber;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    transcriber.emplace(std::make_shared<PocketSphinxEngine>(dir.path()));

    const auto error = failureAs<AppError>(settle(transcriber->ensureModelInstalled()));
    ASSERT_TRUE(error);
    EXPECT_EQ(*error,
              AppError(AppError::Kind::modelFileMissing,
                       QDir(dir.path()).filePath(QStringLiteral("en-us/mdef")).toStdString()));

    // The files arrive; the next call tries again.
    const QDir model(QString::fromLatin1(PocketSphinxEngine::defaultModelDirectory));
    for (const QString& name : model.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // Links the top-level entries, with en-us as one link to a whole folder.
        ASSERT_TRUE(QFile::link(model.filePath(name), QDir(dir.path()).filePath(name)));
    }
    // A null result means that there was no error.
    EXPECT_EQ(settle(transcriber->ensureModelInstalled()), nullptr);
}

TEST(PocketSphinxModelTest, UnloadableModelFailsWithTheReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir model(QString::fromLatin1(PocketSphinxEngine::defaultModelDirectory));
    // The acoustic model is real, and the two files below exist but hold no model. The check for
    // missing files passes and the loading itself has to fail.
    ASSERT_TRUE(QFile::link(model.filePath(QStringLiteral("en-us")),
                            QDir(dir.path()).filePath(QStringLiteral("en-us"))));
    for (const char* name : {"en-us.lm.bin", "cmudict-en-us.dict"}) {
        QFile broken(QDir(dir.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a model\n");
    }

    PocketSphinxEngine engine(dir.path());

    // The detail names the whole model directory, not the file that could not be read.
    EXPECT_EQ(engine.load(), AppError(AppError::Kind::modelUnloadable, dir.path().toStdString()));
}

} // namespace
} // namespace tolvan
