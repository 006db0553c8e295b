// What every real speech engine must do, each held to word error bounds of its own.
#include "Speech/SpeechTranscriber.h"

#include "SoundFixtures.h"
#include "SpeechEngineTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <ostream>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tolvan {
namespace {

using testing::decodeInChunks;
using testing::finalText;
using testing::joined;
using testing::normalizedWords;
using testing::quiet;
using testing::recording;
using testing::settle;
using testing::SpeechBackend;
using testing::speechTestData;
using testing::wordEdits;
using testing::wordErrorRate;

const QString kGoForward = QStringLiteral("go forward ten meters");

// One engine with its upper bounds, each a share of wrong words among the words of the reference.
// A result equal to the bound still passes.
struct EngineCase {
    SpeechBackend backend;
    // Each packaged recording that comes with a reference.
    double recordingWordErrors;
    // The whole read chapter.
    double readingWordErrors;
    // Each synthesized sentence, and all of them together.
    double sentenceWordErrors;
    // Stricter than the bound for one sentence, because a single sentence may go badly as long as
    // the others make up for it.
    double sentencesWordErrors;
};

void PrintTo(const EngineCase& c, std::ostream* out) {
    *out << c.backend.name;
}

// For the four words of "go forward ten meters", 0.25 allows PocketSphinx one wrong word, while
// 0.2 allows Moonshine none. In a reference of five words both may have one.
const EngineCase kEngineCases[] = {
    {testing::pocketSphinxBackend, 0.25, 0.4, 0.4, 0.2},
    {testing::moonshineBackend, 0.2, 0.15, 0.2, 0.08},
};

// Engines compare by their words: one writes "ten meters", another "Ten meters."
QString words(const QString& text) {
    return normalizedWords(text).join(QLatin1Char(' '));
}

class SpeechEngineTest : public ::testing::TestWithParam<EngineCase> {
protected:
    // Keeps the engine as well as the transcriber built on it, so that tests can either send a
    // whole take or open streams on the engine directly. Tests that do the latter call load()
    // first.
    void SetUp() override {
        engine = GetParam().backend.make();
        if (!engine) {
            GTEST_SKIP() << GetParam().backend.name << "'s files are not on this machine";
        }
        transcriber.emplace(engine);
    }

    // Sends one take through the transcriber and returns its text. A failed transcription is
    // recorded as a test failure and gives an empty string, so the caller can go on to its own
    // checks.
    QString transcribe(std::vector<float> samples, double sampleRate = 16000.0,
                       QStringList vocabulary = {}) {
        auto outcome = settle(transcriber->transcribe(
            RecordedAudio{std::move(samples), sampleRate, 1.0}, std::move(vocabulary)));
        if (const auto* result = std::get_if<TranscriptionResult>(&outcome)) {
            // Every successful take is also checked for the label of the engine under test.
            EXPECT_EQ(QString::fromStdU16String(result->engine), GetParam().backend.id);
            return QString::fromStdU16String(result->text);
        }
        ADD_FAILURE() << "transcription failed";
        return QString();
    }

    std::shared_ptr<SpeechEngine> engine;
    std::optional<SpeechTranscriber> transcriber;
};

TEST_P(SpeechEngineTest, TranscribesThePackagedRecordingsWithinAWordErrorBound) {
    const struct {
        const char* file;
        const char* reference;
    } cases[] = {
        {"goforward.raw", "go forward ten meters"},
        {"something.raw", "go somewhere and do something"},
    };
    for (const auto& c : cases) {
        const std::vector<float> samples = recording(c.file);
        ASSERT_FALSE(samples.empty()) << c.file;

        const QString text = transcribe(samples);

        EXPECT_LE(wordErrorRate(QLatin1String(c.reference), text), GetParam().recordingWordErrors)
            << c.file << ": " << text.toStdString();
    }
}

// numbers.raw comes without a reference transcript: it is someone reading numbers, so most of
// what is heard must be numbers, spelled out or in digits.
TEST_P(SpeechEngineTest, HearsNumbersInThePackagedNumbersRecording) {
    // Static, like the expression below, so that the lambda can use both without capturing them.
    static const QStringList numberWords =
        QStringLiteral(
            "zero oh one two three four five six seven eight nine ten eleven twelve thirteen "
            "fourteen fifteen sixteen seventeen eighteen nineteen twenty thirty forty fifty sixty "
            "seventy eighty ninety hundred thousand")
            .split(QLatin1Char(' '));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QStringList heard = normalizedWords(transcribe(recording("numbers.raw")));

    // Keeps the share below from resting on a handful of words, and from dividing by zero when
    // nothing was heard.
    ASSERT_GE(heard.size(), 4) << heard.join(QLatin1Char(' ')).toStdString();
    const auto numbers = std::count_if(heard.begin(), heard.end(), [](const QString& word) {
        return numberWords.contains(word) || digits.match(word).hasMatch();
    });
    // Of ten words heard, at least seven must be numbers.
    EXPECT_GE(static_cast<double>(numbers) / static_cast<double>(heard.size()), 0.7)
        << heard.join(QLatin1Char(' ')).toStdString();
}

TEST_P(SpeechEngineTest, TranscribesReadSpeechWithinAWordErrorBound) {
    QFile transcription(speechTestData + QStringLiteral("/librivox/transcription"));
    ASSERT_TRUE(transcription.open(QIODevice::ReadOnly | QIODevice::Text));
    int edits = 0;
    int referenceWords = 0;
    // Lines read "<s> words </s> (file)".
    for (const QString& line :
         QString::fromUtf8(transcription.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The last opening parenthesis starts the file name. For "<s> he was not </s> (part-1)",
        // mid() gives "part-1)" and chopped(1) drops the closing parenthesis; what stands left of
        // it, without its marks, is the reference.
        const qsizetype open = line.lastIndexOf(QLatin1Char('('));
        const QString file = line.mid(open + 1).chopped(1);
        const QString reference =
            line.left(open).remove(QStringLiteral("<s>")).remove(QStringLiteral("</s>"));
        const std::vector<float> samples = testing::readMono16k(
            speechTestData + QStringLiteral("/librivox/") + file + QStringLiteral(".wav"));
        ASSERT_FALSE(samples.empty()) << file.toStdString();

        const QString text = transcribe(samples);

        // Edits and words are summed over all lines, so a long line weighs more than a short one.
        // Two edits in 4 words and one in 16 give 3/20 = 0.15, where the mean of the two rates
        // would be about 0.28.
        edits += wordEdits(reference, text);
        referenceWords += static_cast<int>(normalizedWords(reference).size());
    }
    // A short sentence can go badly wrong on its own, so only the whole reading is bounded.
    EXPECT_LE(static_cast<double>(edits) / referenceWords, GetParam().readingWordErrors);
}

TEST_P(SpeechEngineTest, TranscribesSynthesizedSentencesInEitherRateWithinAWordErrorBound) {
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
    int referenceWords = 0;
    int index = 0;
    for (const auto& c : cases) {
        // The running index gives each sentence a file name of its own in the shared directory.
        const QString wav =
            testing::makeSpeech(dir.path(), QString::number(index++), QLatin1String(c.sentence));
        ASSERT_FALSE(wav.isEmpty()) << "flite and sox make the fixtures";
        std::vector<float> samples = testing::readMono16k(wav);
        ASSERT_FALSE(samples.empty()) << c.sentence;
        if (c.takeRate != 16000.0) {
            // A take at another rate goes through the engine's own conversion.
            const AudioFormat rate16k{16000.0, 1};
            const AudioFormat other{c.takeRate, 1};
            auto converter = SampleRateConverter::create(rate16k, other);
            // Going from 16 to 48 kHz gives about three samples for each one. All input is in this
            // single buffer, so the end of the stream is announced with it, and no later call is
            // made to fetch more.
            samples = convertBuffer({rate16k, samples}, *converter, other,
                                    ConverterInputStatus::endOfStream, 32)
                          ->samples;
        }

        // The rate has to go along with the samples: 48 kHz samples taken for 16 kHz ones would
        // sound three times as slow.
        const QString text = transcribe(samples, c.takeRate);

        edits += wordEdits(QLatin1String(c.sentence), text);
        referenceWords += static_cast<int>(normalizedWords(QLatin1String(c.sentence)).size());
        EXPECT_LE(wordErrorRate(QLatin1String(c.sentence), text), GetParam().sentenceWordErrors)
            << c.sentence << " → " << text.toStdString();
    }
    // The six sentences have 65 words if "o'clock" counts as one, so a bound of 0.2 allows 13
    // wrong words in all, and 0.08 allows 5.
    EXPECT_LE(static_cast<double>(edits) / referenceWords, GetParam().sentencesWordErrors);
}

TEST_P(SpeechEngineTest, EachUtteranceEndsInAFinalResultAndLaterTextBringsItsSpace) {
    ASSERT_EQ(engine->load(), std::nullopt);
    const std::unique_ptr<SpeechStream> stream = engine->openStream();
    ASSERT_TRUE(stream);
    const std::vector<float> goForward = recording("goforward.raw");

    // Half a second of quiet, the recording, 1.5 seconds of quiet, and the recording again. The
    // long pause has to end the first utterance, so that two final results come out.
    const std::vector<SpeechResult> results = decodeInChunks(
        *stream, joined(joined(joined(quiet(8000), goForward), quiet(24000)), goForward));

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
    // ASSERT, because the lines below index both entries.
    ASSERT_EQ(finals.size(), 2u);
    EXPECT_FALSE(finals[0].startsWith(QLatin1Char(' ')));
    EXPECT_EQ(words(finals[0]), kGoForward);
    // Exactly one space, so that final texts can be put together as they are without words running
    // into each other or double gaps.
    EXPECT_TRUE(finals[1].startsWith(QLatin1Char(' ')) &&
                !finals[1].startsWith(QStringLiteral("  ")))
        << finals[1].toStdString();
    EXPECT_EQ(words(finals[1]), kGoForward);
}

TEST_P(SpeechEngineTest, OverlappingStreamsDecodeIndependently) {
    // Loaded once before the threads start, so they share a ready engine and do not test loading
    // at the same time.
    ASSERT_EQ(engine->load(), std::nullopt);
    const std::vector<float> samples = recording("goforward.raw");
    const auto decode = [&] {
        const std::unique_ptr<SpeechStream> stream = engine->openStream();
        // A null stream gives a text that cannot equal the expected one, so a refused stream fails
        // in the comparison below and is never dereferenced on a worker thread.
        return stream ? words(finalText(decodeInChunks(*stream, samples)))
                      : QStringLiteral("no stream");
    };

    // The async policy asks for a thread of its own. With the default policy the call may be put
    // off until get(), and the two decodes would then run one after the other.
    auto first = std::async(std::launch::async, decode);
    auto second = std::async(std::launch::async, decode);

    EXPECT_EQ(first.get(), kGoForward);
    EXPECT_EQ(second.get(), kGoForward);
    // Whatever the streams held is free again.
    EXPECT_EQ(decode(), kGoForward);
}

// A take stopped right at its last word, whose end comes in a feed too short to be decoded on
// its own.
TEST_P(SpeechEngineTest, TheLastWordOfATakeIsHeardThoughItCameInTheLastShortFeed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<float> samples = testing::readMono16k(testing::makeSpeech(
        dir.path(), QStringLiteral("take"),
        QStringLiteral("please send the quarterly report to the finance team before friday")));
    // Cuts off the quiet tail, sample by sample, until one reaches 0.01. The take then ends within
    // the sound of "friday" and gives the engine no pause to detect.
    while (!samples.empty() && std::abs(samples.back()) < 0.01f) {
        samples.pop_back();
    }
    // More than a second must be left. This also keeps the subtraction of lastFeed below from
    // wrapping around, since sizes are unsigned.
    ASSERT_GT(samples.size(), 16000u);
    ASSERT_EQ(engine->load(), std::nullopt);
    const std::unique_ptr<SpeechStream> stream = engine->openStream();
    ASSERT_TRUE(stream);
    // 3000 samples at 16 kHz last 0.1875 seconds.
    const size_t lastFeed = 3000; // under 0.2 s

    std::vector<SpeechResult> results =
        stream->feed(std::span(samples).first(samples.size() - lastFeed));
    for (SpeechResult& result : stream->feed(std::span(samples).last(lastFeed))) {
        results.push_back(std::move(result));
    }
    // Has to come after the last feed: it brings out what the engine still held back because the
    // feed was too short.
    for (SpeechResult& result : stream->finalize()) {
        results.push_back(std::move(result));
    }

    const QStringList heard = normalizedWords(finalText(results));
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard.last(), QStringLiteral("friday")) << heard.join(QLatin1Char(' ')).toStdString();
}

// A take that stops in mid-word must leave nothing behind for the next one.
TEST_P(SpeechEngineTest, AStreamDroppedInMidSpeechLeavesTheNextTakeClean) {
    ASSERT_EQ(engine->load(), std::nullopt);
    const std::vector<float> goForward = recording("goforward.raw");
    {
        // The inner block destroys this stream at its closing brace, halfway through the recording
        // and without finalize(), before the next one is opened.
        const std::unique_ptr<SpeechStream> dropped = engine->openStream();
        ASSERT_TRUE(dropped);
        dropped->feed(std::span(goForward).first(goForward.size() / 2));
    }

    const std::unique_ptr<SpeechStream> next = engine->openStream();
    ASSERT_TRUE(next);

    // Words left over from the dropped half would show up as extra text in front of the expected
    // four.
    EXPECT_EQ(words(finalText(decodeInChunks(*next, goForward))), kGoForward);
}

TEST_P(SpeechEngineTest, StreamRejectsContextAndTranscriptionGoesOnWithout) {
    ASSERT_EQ(engine->load(), std::nullopt);
    // False means that the stream does not take the words. The stream is a temporary and is closed
    // at the end of this statement, before the transcription below opens its own.
    EXPECT_FALSE(engine->openStream()->setContext({QStringLiteral("Tolvan")}));

    // The same word goes in as vocabulary, and the refusal must neither fail the take nor change
    // its words.
    EXPECT_EQ(words(transcribe(recording("goforward.raw"), 16000.0, {QStringLiteral("Tolvan")})),
              kGoForward);
}

INSTANTIATE_TEST_SUITE_P(Engines, SpeechEngineTest, ::testing::ValuesIn(kEngineCases),
                         [](const ::testing::TestParamInfo<EngineCase>& info) {
                             // Names each run after its engine instead of a bare index, so a
                             // failure shows at once which engine it concerns.
                             return std::string(info.param.backend.name);
                         });

} // namespace
} // namespace tolvan
