// Trimming a take to its speech costs no words on any real engine.
#include "Services/AppSettings.h"
#include "Services/InMemoryPreferencesStore.h"
#include "Speech/SpeechTranscriber.h"
#include "Speech/WholeTakeTranscription.h"

#include "SoundFixtures.h"
#include "SpeechEngineTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tolvan {
namespace {

using testing::SpeechBackend;

// Has to match the rate of the samples from readMono16k, since heard labels the take with it and
// derives the duration from it.
constexpr double kRate = 16000.0;

class TrimmedTakeTest : public ::testing::TestWithParam<SpeechBackend> {
protected:
    void SetUp() override {
        const std::shared_ptr<SpeechEngine> engine = GetParam().make();
        // Skipping in SetUp keeps the test body from running, so a body may use transcriber
        // without checking that it holds a value.
        if (!engine) {
            GTEST_SKIP() << GetParam().name << "'s files are not on this machine";
        }
        transcriber.emplace(engine);
    }

    // The take's words as the settings transcribe it, trimmed or not.
    QStringList heard(const std::vector<float>& samples, bool trimSilence) {
        // New preferences for each call, so two calls on the same samples differ only in the trim
        // setting.
        InMemoryPreferencesStore preferences;
        AppSettings settings(preferences);
        settings.setTrimSilence(trimSilence);
        const double seconds = static_cast<double>(samples.size()) / kRate;
        auto outcome = testing::settle(
            transcribeWholeTake(*transcriber, RecordedAudio{samples, kRate, seconds},
                                settings.trimSilence(), settings.vocabularyInUse()));
        const auto* result = std::get_if<TranscriptionResult>(&outcome);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one
        // to return. The empty list then stands for the failed take.
        EXPECT_NE(result, nullptr) << "the take failed";
        return result == nullptr
                   ? QStringList()
                   : testing::normalizedWords(QString::fromStdU16String(result->text));
    }

    std::optional<SpeechTranscriber> transcriber;
};

TEST_P(TrimmedTakeTest, ALastWordTwentyDecibelsSofterComesOutWhole) {
    const QString sentence =
        QStringLiteral("please send the quarterly report to the finance team before friday");
    QTemporaryDir dir;
    const std::vector<float> spoken = testing::readMono16k(
        testing::makeSpeechWithSoftLastWord(dir.path(), QStringLiteral("soft"), sentence, 20.0));
    ASSERT_FALSE(spoken.empty());
    // A second of a quiet room before and after, for the trimmer to cut.
    const std::vector<float> room = testing::quiet(static_cast<size_t>(kRate));
    std::vector<float> take = testing::joined(testing::joined(room, spoken), room);
    // Lays the room's noise under the speech as well, so the take has one noise floor throughout.
    // The second of noise repeats: spoken sample 16000 gets room[0] again.
    for (size_t i = 0; i < spoken.size(); ++i) {
        take[room.size() + i] += room[i % room.size()];
    }

    const QStringList trimmed = heard(take, true);

    // Equality alone would also hold if both runs lost the last word, hence the check for it
    // below.
    EXPECT_EQ(trimmed, heard(take, false));
    // On an empty list the index is -1, for which value returns an empty string, so the test fails
    // with a message instead of reading out of range.
    EXPECT_EQ(trimmed.value(trimmed.size() - 1), QStringLiteral("friday"))
        << trimmed.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, TrimmedTakeTest,
                         ::testing::Values(testing::pocketSphinxBackend, testing::moonshineBackend),
                         [](const ::testing::TestParamInfo<SpeechBackend>& info) {
                             // The name becomes part of the test's name, so it may hold only
                             // letters, digits and underscores and must differ between engines.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace tolvan
