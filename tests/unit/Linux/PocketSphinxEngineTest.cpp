/*
 * Runs the speech engine on packaged recordings, synthesized sentences and incomplete model
 * folders. Whole takes go through SpeechTranscriberEngine, which uses one globally set engine: the
 * fixture sets it before each test and clears it afterwards, and tests without the fixture that
 * need it do so themselves. The stream tests call the engine directly, in the order load(),
 * openStream(), feed() and finalize(). Most accuracy checks allow a share of wrong words, while
 * the "go forward" recording must be heard exactly wherever streams or context are tested.
 */
#include "Linux/PocketSphinxEngine.h"

#include "Services/SpeechTranscriberEngine.h"

#include "SoundFixtures.h"
#include "SpeechTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <ostream>
#include <random>

// Has to stay outside namespace tolvan: the lookup by argument searches QString's own namespace,
// the global one.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tolvan {
namespace {

using testing::failureAs;
using testing::readRawPcm16;
using testing::settle;
using testing::speechTestData;
using testing::wordEdits;
using testing::wordErrorRate;

// Compared for equality, unlike the bounded references, so one word heard differently fails the
// tests that use it.
const QString kGoForward = QStringLiteral("go forward ten meters");

// Raw files have no header to state a sample rate; transcribe() takes them as 16000 Hz unless told
// otherwise.
std::vector<float> recording(const char* name) {
    return readRawPcm16(speechTestData + QLatin1Char('/') + QLatin1String(name));
}

// Room noise rather than digital silence, which no microphone delivers.
std::vector<float> quiet(size_t count) {
    // The fixed seed gives the same noise on each call and each run, which keeps the results
    // repeatable.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-0.0005f, 0.0005f);
    std::vector<float> samples(count);
    for (float& sample : samples) {
        sample = noise(random);
    }
    return samples;
}

// The left side is taken by value, so a chain of additions grows one temporary while named vectors
// stay unchanged.
std::vector<float> operator+(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Feeds in recorder-sized chunks, as the live session does.
std::vector<SpeechResult> decodeInChunks(SpeechStream& stream, const std::vector<float>& samples) {
    std::vector<SpeechResult> results;
    for (size_t start = 0; start < samples.size(); start += 2048) {
        // The last chunk may be shorter: 5000 samples are fed as 2048, 2048 and 904. An empty take
        // skips the loop and goes straight to finalize().
        const size_t count = std::min<size_t>(2048, samples.size() - start);
        for (SpeechResult& result : stream.feed(std::span(samples).subspan(start, count))) {
            results.push_back(std::move(result));
        }
    }
    // Comes after the last chunk, and its results are appended behind those of feed(), which keeps
    // the list in spoken order.
    for (SpeechResult& result : stream.finalize()) {
        results.push_back(std::move(result));
    }
    return results;
}

// Guesses are left out because a final result covers the same speech. No separator is added: the
// text of a later utterance brings its own leading space.
QString finalText(const std::vector<SpeechResult>& results) {
    QString text;
    for (const SpeechResult& result : results) {
        if (result.isFinal) {
            text += result.text;
        }
    }
    return text;
}

class PocketSphinxEngineTest : public ::testing::Test {
protected:
    void SetUp() override { SpeechTranscriberEngine::setEngine(engine); }
    void TearDown() override { SpeechTranscriberEngine::setEngine(nullptr); }

    QString transcribe(std::vector<float> samples, double sampleRate = 16000.0) {
        // The third value is the duration, which is handed through to the result. It is a fixed
        // 1.0 here, whatever the number of samples, and the tests that use this helper don't look
        // at it.
        auto outcome = settle(SpeechTranscriberEngine::transcribe(
            RecordedAudio{std::move(samples), sampleRate, 1.0}, {}));
        if (const auto* result = std::get_if<TranscriptionResult>(&outcome)) {
            EXPECT_EQ(result->engine, u"pocketsphinx-en-us");
            return QString::fromStdU16String(result->text);
        }
        // An ASSERT can't be used in a function that returns a value, so the failure is recorded
        // and the caller goes on with an empty text.
        ADD_FAILURE() << "transcription failed";
        return QString();
    }

    // GoogleTest builds a new fixture for each test, so no decoder carries over from one test to
    // the next.
    std::shared_ptr<PocketSphinxEngine> engine = std::make_shared<PocketSphinxEngine>();
};

TEST_F(PocketSphinxEngineTest, TranscribesThePackagedRecordingsWithinAWordErrorBound) {
    const struct {
        const char* file;
        const char* reference;
        // For the four words of the first reference, 0.25 allows one wrong word. The second has
        // five, so one error gives 0.2 and passes, and two give 0.4 and fail.
        double maxWordErrorRate;
    } cases[] = {
        {"goforward.raw", "go forward ten meters", 0.25},
        {"something.raw", "go somewhere and do something", 0.25},
    };
    for (const auto& c : cases) {
        const std::vector<float> samples = recording(c.file);
        ASSERT_FALSE(samples.empty()) << c.file;

        const QString text = transcribe(samples);

        EXPECT_LE(wordErrorRate(QLatin1String(c.reference), text), c.maxWordErrorRate)
            << c.file << ": " << text.toStdString();
    }
}

// numbers.raw comes without a reference transcript: it is someone reading numbers, so most of
// what is heard must be number words.
TEST_F(PocketSphinxEngineTest, HearsNumberWordsInThePackagedNumbersRecording) {
    // Static, so that the lambda below can use the list without capturing it.
    static const QStringList numberWords =
        QStringLiteral(
            "zero oh one two three four five six seven eight nine ten eleven twelve thirteen "
            "fourteen fifteen sixteen seventeen eighteen nineteen twenty thirty forty fifty sixty "
            "seventy eighty ninety hundred thousand")
            .split(QLatin1Char(' '));
    const QStringList words = testing::normalizedWords(transcribe(recording("numbers.raw")));

    // Keeps the share below meaningful: an empty transcript would divide by zero, and one or two
    // lucky words would pass.
    ASSERT_GE(words.size(), 4) << words.join(QLatin1Char(' ')).toStdString();
    const auto numbers = std::count_if(
        words.begin(), words.end(), [](const QString& word) { return numberWords.contains(word); });
    // Of ten words at least seven must be numbers; of the minimum of four, at least three.
    EXPECT_GE(static_cast<double>(numbers) / static_cast<double>(words.size()), 0.7)
        << words.join(QLatin1Char(' ')).toStdString();
}

TEST_F(PocketSphinxEngineTest, TranscribesReadSpeechWithinAWordErrorBound) {
    QFile transcription(speechTestData + QStringLiteral("/librivox/transcription"));
    ASSERT_TRUE(transcription.open(QIODevice::ReadOnly | QIODevice::Text));
    // Counted over the whole reading, so long sentences weigh more than short ones. With no lines
    // at all the ratio would be 0/0, which is not a number and fails the bound instead of passing
    // it.
    int edits = 0;
    int words = 0;
    // Lines read "<s> words </s> (file)".
    for (const QString& line :
         QString::fromUtf8(transcription.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The last parenthesis is the one before the file name, even if the sentence contains
        // others. For "(take1)", mid() gives "take1)" and chopped() drops the closing one. Text
        // mode has already removed a carriage return that would otherwise be chopped in its place.
        const qsizetype open = line.lastIndexOf(QLatin1Char('('));
        const QString file = line.mid(open + 1).chopped(1);
        const QString reference =
            line.left(open).remove(QStringLiteral("<s>")).remove(QStringLiteral("</s>"));
        const std::vector<float> samples = testing::readMono16k(
            speechTestData + QStringLiteral("/librivox/") + file + QStringLiteral(".wav"));
        ASSERT_FALSE(samples.empty()) << file.toStdString();

        const QString text = transcribe(samples);

        edits += wordEdits(reference, text);
        words += static_cast<int>(testing::normalizedWords(reference).size());
    }
    // A short sentence can go badly wrong on its own, so only the whole reading is bounded.
    EXPECT_LE(static_cast<double>(edits) / words, 0.4);
}

TEST_F(PocketSphinxEngineTest, TranscribesSynthesizedSentencesInEitherRateWithinAWordErrorBound) {
    const struct {
        const char* sentence;
        double takeRate;
    } cases[] = {
        {"please send the quarterly report to the finance team before friday", 16000.0},
        {"the weather today is sunny with a light breeze from the west", 48000.0},
        {"i would like to schedule a meeting for next tuesday afternoon", 16000.0},
        {"can you remind me to call my mother at seven o'clock", 48000.0},
        {"the quick brown fox jumps over the lazy dog", 16000.0},
        {"we need to buy milk bread and eggs from the store", 48000.0},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int edits = 0;
    int words = 0;
    // Gives each sentence its own fixture name in the shared folder.
    int index = 0;
    for (const auto& c : cases) {
        const QString wav =
            testing::makeSpeech(dir.path(), QString::number(index++), QLatin1String(c.sentence));
        ASSERT_FALSE(wav.isEmpty()) << "flite and sox make the fixtures";
        std::vector<float> samples = testing::readMono16k(wav);
        ASSERT_FALSE(samples.empty()) << c.sentence;
        // The fixture is read at 16000 Hz in either case, so a 48000 Hz take is made by converting
        // it up to three times as many samples.
        if (c.takeRate != 16000.0) {
            // A take at another rate goes through the engine's own conversion.
            const AudioFormat rate16k{16000.0, 1};
            const AudioFormat other{c.takeRate, 1};
            auto converter = SampleRateConverter::create(rate16k, other);
            samples = convertBuffer({rate16k, samples}, *converter, other,
                                    ConverterInputStatus::endOfStream, 32)
                          ->samples;
        }

        // The rate must be the one the samples now have: 48000 Hz samples declared as 16000 Hz
        // would sound three times slower.
        const QString text = transcribe(samples, c.takeRate);

        edits += wordEdits(QLatin1String(c.sentence), text);
        words += static_cast<int>(testing::normalizedWords(QLatin1String(c.sentence)).size());
        // A single sentence may go worse than the whole set, which is held to 0.2 below. For the
        // nine words about the fox, three errors give 0.33 and pass, four give 0.44 and fail.
        EXPECT_LE(wordErrorRate(QLatin1String(c.sentence), text), 0.4)
            << c.sentence << " → " << text.toStdString();
    }
    EXPECT_LE(static_cast<double>(edits) / words, 0.2);
}

TEST_F(PocketSphinxEngineTest, EachUtteranceEndsInAFinalResultAndLaterTextBringsItsSpace) {
    ASSERT_EQ(engine->load(), std::nullopt);
    const std::unique_ptr<SpeechStream> stream = engine->openStream();
    ASSERT_TRUE(stream);
    const std::vector<float> goForward = recording("goforward.raw");

    // At 16000 Hz this is half a second of noise, the sentence, one and a half seconds of noise
    // and the sentence again. The long pause has to end the first utterance, so that two final
    // results come out.
    const std::vector<SpeechResult> results =
        decodeInChunks(*stream, quiet(8000) + goForward + quiet(24000) + goForward);

    std::vector<QString> finals;
    bool hasGuesses = false;
    for (const SpeechResult& result : results) {
        if (result.isFinal) {
            finals.push_back(result.text);
        } else {
            hasGuesses = true;
            // A guess after the first final text continues it.
            EXPECT_EQ(result.text.startsWith(QLatin1Char(' ')), !finals.empty())
                << result.text.toStdString();
        }
    }
    EXPECT_TRUE(hasGuesses);
    ASSERT_EQ(finals.size(), 2u);
    EXPECT_EQ(finals[0], kGoForward);
    EXPECT_EQ(finals[1], QLatin1Char(' ') + kGoForward);
}

TEST_F(PocketSphinxEngineTest, OverlappingStreamsDecodeIndependently) {
    ASSERT_EQ(engine->load(), std::nullopt);
    const std::vector<float> samples = recording("goforward.raw");
    // The stream is destroyed when the lambda returns, which frees its decoder. A missing stream
    // yields a text that fails the comparison, instead of a null access on a worker thread.
    const auto decode = [&] {
        const std::unique_ptr<SpeechStream> stream = engine->openStream();
        return stream ? finalText(decodeInChunks(*stream, samples)) : QStringLiteral("no stream");
    };

    // Without std::launch::async the library may put off both calls until get() and run them one
    // after the other, and nothing would overlap.
    auto first = std::async(std::launch::async, decode);
    auto second = std::async(std::launch::async, decode);

    EXPECT_EQ(first.get(), kGoForward);
    EXPECT_EQ(second.get(), kGoForward);
    // Both decoders are back in the pool and reusable.
    EXPECT_EQ(decode(), kGoForward);
}

TEST_F(PocketSphinxEngineTest, AReusedDecoderHearsATakeExactlyAsANewOne) {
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
    // The temporary stream lives until decodeInChunks() has returned and is gone before the next
    // decode, so a second call on the same engine can take over its decoder.
    const auto decode = [](PocketSphinxEngine& engine, const std::vector<float>& samples) {
        return decodeInChunks(*engine.openStream(), samples);
    };

    // The baseline: an engine that has heard nothing before the take.
    PocketSphinxEngine fresh;
    ASSERT_EQ(fresh.load(), std::nullopt);
    const std::vector<SpeechResult> heardFresh = decode(fresh, take);
    ASSERT_EQ(engine->load(), std::nullopt);
    // The results don't matter; the call is there to leave behind whatever state a used decoder
    // keeps.
    decode(*engine, earlier);
    const std::vector<SpeechResult> heardReused = decode(*engine, take);

    // Compares the complete lists, guesses included, so a difference that the final text hides
    // still shows.
    EXPECT_EQ(heardReused, heardFresh);
}

TEST_F(PocketSphinxEngineTest, StreamRejectsContextAndTranscriptionGoesOnWithout) {
    ASSERT_EQ(engine->load(), std::nullopt);
    // A refused context is no error for the caller: the transcription below passes the same word
    // and still succeeds.
    EXPECT_FALSE(engine->openStream()->setContext({QStringLiteral("Tolvan")}));

    auto outcome = settle(SpeechTranscriberEngine::transcribe(
        RecordedAudio{recording("goforward.raw"), 16000.0, 2.8}, {QStringLiteral("Tolvan")}));

    ASSERT_TRUE(std::holds_alternative<TranscriptionResult>(outcome));
    EXPECT_EQ(QString::fromStdU16String(std::get<TranscriptionResult>(outcome).text), kGoForward);
    EXPECT_EQ(std::get<TranscriptionResult>(outcome).duration, 2.8);
}

// The model folder does not exist, yet the error is emptyAudio: an empty take has to be recognized
// before a missing model is reported.
TEST(PocketSphinxModelTest, EmptyTakeFailsEvenWithoutAModel) {
    SpeechTranscriberEngine::setEngine(
        std::make_shared<PocketSphinxEngine>(QStringLiteral("/nonexistent/model")));

    const auto error = failureAs<TranscriptionError>(
        settle(SpeechTranscriberEngine::transcribe(RecordedAudio{}, {})));

    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), TranscriptionError::Kind::emptyAudio);
    SpeechTranscriberEngine::setEngine(nullptr);
}

TEST(PocketSphinxModelTest, MissingModelFailsWithTheReasonAndLoadsOnceTheFilesAreThere) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder exists but is empty, so the message names en-us/mdef as missing.
    SpeechTranscriberEngine::setEngine(std::make_shared<PocketSphinxEngine>(dir.path()));

    const auto error =
        failureAs<TranscriptionError>(settle(SpeechTranscriberEngine::ensureModelInstalled()));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), TranscriptionError::Kind::modelInstallFailed);
    EXPECT_EQ(error->description(),
              QStringLiteral("Couldn't download the offline speech model. Check your internet "
                             "connection and free storage, then try again. (The speech model "
                             "file %1/en-us/mdef is missing.)")
                  .arg(dir.path()));

    // The files arrive; the next call tries again.
    const QDir model(QString::fromLatin1(PocketSphinxEngine::defaultModelDirectory));
    // Links the model's files and folders instead of copying them. The engine set above stays in
    // use, which shows that it does not hold on to its earlier failure.
    for (const QString& name : model.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        ASSERT_TRUE(QFile::link(model.filePath(name), QDir(dir.path()).filePath(name)));
    }
    EXPECT_EQ(settle(SpeechTranscriberEngine::ensureModelInstalled()), nullptr);
    SpeechTranscriberEngine::setEngine(nullptr);
}

TEST(PocketSphinxModelTest, UnloadableModelFailsWithTheReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir model(QString::fromLatin1(PocketSphinxEngine::defaultModelDirectory));
    // The acoustic model is the real one and the other two files exist, so the check for missing
    // files passes and the failure comes from loading their content.
    ASSERT_TRUE(QFile::link(model.filePath(QStringLiteral("en-us")),
                            QDir(dir.path()).filePath(QStringLiteral("en-us"))));
    for (const char* name : {"en-us.lm.bin", "cmudict-en-us.dict"}) {
        QFile broken(QDir(dir.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a model\n");
    }

    PocketSphinxEngine engine(dir.path());

    // load() returns an optional text that is empty on success, so this comparison also fails if
    // the broken model were accepted.
    EXPECT_EQ(engine.load(),
              QStringLiteral("The speech model in %1 could not be loaded.").arg(dir.path()));
}

} // namespace
} // namespace tolvan
