// Takes without speech end in no text on every real engine, through the whole-take and the live
// path, and speech between stretches of room noise gains no words at its edges.
#include "Core/TranscriptFinalizer.h"
#include "Services/AppSettings.h"
#include "Services/InMemoryPreferencesStore.h"
#include "Speech/LiveTranscriptionSession.h"
#include "Speech/SpeechTranscriber.h"
#include "Speech/WholeTakeTranscription.h"

#include "SoundFixtures.h"
#include "SpeechEngineTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace tolvan {
namespace {

using testing::settle;
using testing::SpeechBackend;

constexpr double kRate = 16000.0;

// One way of sending a take through a transcriber. The name appears in failure messages and
// decides the suffix of the test's name.
struct Path {
    const char* name;
    // The raw text of a take through this path.
    std::function<QString(SpeechTranscriber&, const std::vector<float>&)> hear;
};

// The settings sit on a new in-memory store, so silence trimming and vocabulary have their
// defaults, whatever the user of the machine has chosen.
QString wholeTake(SpeechTranscriber& transcriber, const std::vector<float>& samples) {
    InMemoryPreferencesStore preferences;
    const AppSettings settings(preferences);
    // 64000 samples at 16000 per second give 4.0 seconds.
    const double seconds = static_cast<double>(samples.size()) / kRate;
    auto outcome = settle(transcribeWholeTake(transcriber, RecordedAudio{samples, kRate, seconds},
                                              settings.trimSilence(), settings.vocabularyInUse()));
    if (const auto* result = std::get_if<TranscriptionResult>(&outcome)) {
        return QString::fromStdU16String(result->text);
    }
    // An empty string alone would look like a take in which nothing was heard, so the failure has
    // to be recorded here.
    ADD_FAILURE() << "the whole take failed";
    return QString();
}

// Creates a session, feeds it the take in pieces as a microphone would, and takes the text from
// finish(). The callback ignores what it is given, since the final text is what counts here.
QString liveTake(SpeechTranscriber& transcriber, const std::vector<float>& samples) {
    auto created = settle(LiveTranscriptionSession::create(transcriber, {}, [](const QString&) {}));
    // Points into created, which therefore has to stay alive until the session is finished.
    auto* session = std::get_if<std::unique_ptr<LiveTranscriptionSession>>(&created);
    if (session == nullptr) {
        ADD_FAILURE() << "the live session could not be created";
        return QString();
    }
    // Pieces of 2048 samples last 128 ms at 16 kHz. A take of 5000 samples goes in as 2048, 2048
    // and 904; the min() keeps the last piece within the vector.
    for (size_t start = 0; start < samples.size(); start += 2048) {
        const auto end =
            samples.begin() + static_cast<std::ptrdiff_t>(std::min(start + 2048, samples.size()));
        (*session)->feed(std::vector<float>(samples.begin() + start, end));
    }
    auto finished = settle((*session)->finish());
    if (const auto* text = std::get_if<QString>(&finished)) {
        return *text;
    }
    ADD_FAILURE() << "the live session failed";
    return QString();
}

const Path kPaths[] = {{"whole take", wholeTake}, {"live", liveTake}};

struct Case {
    SpeechBackend backend;
    Path path;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.backend.name << ", " << c.path.name;
}

// Two engines times two paths make four cases. An engine whose files are absent is still listed
// and is skipped in SetUp, so the report shows that it was not tested.
std::vector<Case> cases() {
    std::vector<Case> all;
    for (const SpeechBackend& backend : {testing::pocketSphinxBackend, testing::moonshineBackend}) {
        for (const Path& path : kPaths) {
            all.push_back({backend, path});
        }
    }
    return all;
}

// What the user would get: nothing when the finalizer finds no speech in the raw text.
std::optional<QString> delivered(const QString& raw) {
    // Engines may give stray text for a noise, so the raw text is not judged directly but goes
    // through the finalizer with default options.
    const std::optional<std::u16string> text =
        TranscriptFinalizer(TranscriptFinalizerOptions{}).finalize(raw.toStdU16String());
    return text ? std::optional(QString::fromStdU16String(*text)) : std::nullopt;
}

class NothingHeardTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        const std::shared_ptr<SpeechEngine> engine = GetParam().backend.make();
        // A null engine means its files are absent. GoogleTest does not run the test body after a
        // skip in SetUp, so the empty transcriber is never used.
        if (!engine) {
            GTEST_SKIP() << GetParam().backend.name << "'s files are not on this machine";
        }
        transcriber.emplace(engine);
    }

    // sox output options then effects, as 16 kHz mono floats.
    std::vector<float> generated(const QString& name, const QStringList& format,
                                 const QStringList& effects) {
        const QString path = testing::makeSound(dir.path(), name, format, effects);
        // ASSERT cannot be used in a function that returns a value. The callers therefore check
        // the size of the samples themselves before going on.
        EXPECT_FALSE(path.isEmpty()) << name.toStdString();
        return testing::readMono16k(path);
    }

    QTemporaryDir dir;
    // Optional because the engine it needs is known only in SetUp.
    std::optional<SpeechTranscriber> transcriber;
};

TEST_P(NothingHeardTest, SoundsWithoutSpeechEndInNoText) {
    const QStringList mono{QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"),
                           QStringLiteral("1")};
    // Three channels, so that each of the three plucked notes of a chord gets a channel of its
    // own.
    const QStringList triad{QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"),
                            QStringLiteral("3")};
    // In the effects, a colon starts a new sox chain after the one before, so the four chords
    // follow each other for 4 × 1.2 = 4.8 seconds. The padding puts silence around the cough and
    // the breath.
    const struct {
        const char* name;
        QStringList format;
        QStringList effects;
    } sounds[] = {
        {"silence at -60 dBFS", mono,
         QStringLiteral("synth 4 whitenoise vol -60dB").split(QLatin1Char(' '))},
        {"steady room noise", mono,
         QStringLiteral("synth 4 brownnoise synth 4 pinknoise mix vol -30dB")
             .split(QLatin1Char(' '))},
        {"a cough", mono,
         QStringLiteral("synth 0.35 pinknoise fade q 0.02 0.35 0.25 lowpass 3000 pad 1.5 1.5")
             .split(QLatin1Char(' '))},
        {"a breath", mono,
         QStringLiteral("synth 1 whitenoise bandpass 1500 1000h fade h 0.4 1 0.5 vol -18dB "
                        "pad 1 1")
             .split(QLatin1Char(' '))},
        {"a chord progression", triad,
         QStringLiteral("synth 1.2 pluck C4 pluck E4 pluck G4 : synth 1.2 pluck A3 pluck C4 "
                        "pluck E4 : synth 1.2 pluck F3 pluck A3 pluck C4 : synth 1.2 pluck G3 "
                        "pluck B3 pluck D4 vol -6dB")
             .split(QLatin1Char(' '))},
    };
    for (const auto& sound : sounds) {
        const std::vector<float> samples =
            generated(QString::fromLatin1(sound.name).replace(QLatin1Char(' '), QLatin1Char('-')),
                      sound.format, sound.effects);
        // A file that came out empty or cut short would pass as a take without speech. The
        // shortest sound, the breath with its padding, lasts 3 seconds or 48000 samples, well
        // above this limit.
        ASSERT_GT(samples.size(), 16000u) << sound.name;

        const QString raw = GetParam().path.hear(*transcriber, samples);

        EXPECT_EQ(delivered(raw), std::nullopt) << sound.name << ": \"" << raw.toStdString() << '"';
    }
}

TEST_P(NothingHeardTest, RoomNoiseAroundASentenceAddsNoWords) {
    const QString sentence = QStringLiteral("please send the quarterly report before friday");
    const std::vector<float> spoken =
        testing::readMono16k(testing::makeSpeech(dir.path(), QStringLiteral("sentence"), sentence));
    ASSERT_FALSE(spoken.empty());
    const std::vector<float> noise = generated(
        QStringLiteral("room"),
        {QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"), QStringLiteral("1")},
        QStringLiteral("synth 1 brownnoise synth 1 pinknoise mix vol -45dB")
            .split(QLatin1Char(' ')));
    ASSERT_FALSE(noise.empty());
    // The order is noise, sentence, noise, so there is a stretch without speech at both ends where
    // a word could be invented.
    std::vector<float> take = testing::joined(testing::joined(noise, spoken), noise);
    // The noise goes on under the speech too.
    for (size_t i = 0; i < spoken.size(); ++i) {
        // The noise is shorter than the sentence and repeats. With 16000 noise samples, sample
        // 20000 of the speech is take[36000] and gets noise[4000] added.
        take[noise.size() + i] += noise[i % noise.size()];
    }

    const QStringList heard = testing::normalizedWords(GetParam().path.hear(*transcriber, take));

    // Engines mishear words within a sentence, but none may be invented where only noise was.
    const QStringList expected = testing::normalizedWords(sentence);
    // first() and last() must not be called on an empty list, hence ASSERT.
    ASSERT_FALSE(heard.isEmpty());
    // A word invented in the leading noise would take the place of "please", and one in the
    // trailing noise that of "friday", so comparing the two ends is enough.
    EXPECT_EQ(heard.first(), expected.first()) << heard.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(heard.last(), expected.last()) << heard.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, NothingHeardTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest allows no spaces in these names, so "whole take" becomes
                             // "WholeTake". The string_view makes the comparison one of characters
                             // and not of pointers.
                             return std::string(info.param.backend.name) +
                                    (info.param.path.name == std::string_view("live")
                                         ? "Live"
                                         : "WholeTake");
                         });

} // namespace
} // namespace tolvan
