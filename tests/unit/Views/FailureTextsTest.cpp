#include "Views/FailureTexts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tolvan {
namespace {

using Kind = AppError::Kind;

// Every failure has words of its own, and those of a failure that comes with a detail (a file,
// the sound server's or an engine's own words) carry it; the others have nothing to carry.
TEST(FailureTextsTest, EveryFailureHasWordsOfItsOwnThatCarryItsDetail) {
    const struct {
        Kind kind;
        bool carriesDetail;
    } cases[] = {
        {Kind::missingInput, false},           {Kind::converterUnavailable, false},
        {Kind::soundSystemRefused, true},      {Kind::noConverter, true},
        {Kind::conversionEmpty, false},        {Kind::emptyAudio, false},
        {Kind::audioFormatUnavailable, false}, {Kind::bufferAllocationFailed, false},
        {Kind::noSpeechEngine, false},         {Kind::modelFileMissing, true},
        {Kind::modelUnloadable, true},         {Kind::speechLibraryUnloadable, true},
        {Kind::speechLibraryIncomplete, true}, {Kind::speechLibraryWrongVersion, true},
        {Kind::streamUnavailable, false},      {Kind::decodingFailed, true},
    };
    std::set<QString> seen{FailureTexts::noWords(std::nullopt)};
    for (const auto& c : cases) {
        const AppError failure(c.kind, "«detail»");
        const QString text = FailureTexts::describe(failure);
        SCOPED_TRACE(failure.logText());

        EXPECT_FALSE(text.isEmpty());
        EXPECT_EQ(text.contains(QStringLiteral("«detail»")), c.carriesDetail) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('%'))) << text.toStdString();
        EXPECT_TRUE(seen.insert(text).second)
            << "said of another failure too: " << text.toStdString();
        // A failed take says what its failure says.
        EXPECT_EQ(FailureTexts::noWords(failure), text);
        // No translation is loaded here: the bus's English is the same.
        EXPECT_EQ(FailureTexts::describeInEnglish(failure), text);
    }
}

} // namespace
} // namespace tolvan
