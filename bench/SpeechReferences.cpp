/*
 * Supplies the speech samples and expected words that the recognition benchmarks score against,
 * and the engines they run. The packaged recordings pair fixed transcripts with two raw command
 * files, then add one entry per line of a transcription file whose lines also name the audio to
 * load. The engine list starts with PocketSphinx and gains Moonshine when its model directory is
 * found.
 */
#include "SpeechReferences.h"

#include "Speech/MoonshineEngine.h"
#include "Speech/PocketSphinxEngine.h"
#include "Speech/SpeechEngineChoice.h"

#include "SoundFixtures.h"
#include "SpeechTestSupport.h"

#include <QFile>

namespace tolvan::bench {

// The extern declaration in the header gives this const array external linkage; without that
// include it would be private to this file. The size 6 must match there too.
const char* const kSentences[6] = {
    "please send the quarterly report to the finance team before friday",
    "the weather today is sunny with a light breeze from the west",
    "i would like to schedule a meeting for next tuesday afternoon",
    "can you remind me to call my mother at seven o'clock",
    "the quick brown fox jumps over the lazy dog",
    "we need to buy milk bread and eggs from the store",
};

std::vector<Reference> packagedRecordings() {
    using namespace tolvan::testing;
    // These two transcripts are written out here because the raw files carry no text of their own.
    std::vector<Reference> recordings{
        {readRawPcm16(speechTestData + QStringLiteral("/goforward.raw")),
         QStringLiteral("go forward ten meters")},
        {readRawPcm16(speechTestData + QStringLiteral("/something.raw")),
         QStringLiteral("go somewhere and do something")}};
    QFile transcription(speechTestData + QStringLiteral("/librivox/transcription"));
    // Text mode turns CRLF line ends into plain newlines, so the last character of a line is its
    // closing parenthesis, which chopped(1) below relies on.
    transcription.open(QIODevice::ReadOnly | QIODevice::Text);
    // Lines read "<s> words </s> (file)".
    for (const QString& line :
         QString::fromUtf8(transcription.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Searching from the end finds the parenthesis before the file name. For "<s> he was (x)
        // </s> (ch1)" the name becomes "ch1", and the text is what stands before that parenthesis
        // with both markers removed; the spaces around them stay.
        const qsizetype open = line.lastIndexOf(QLatin1Char('('));
        recordings.push_back(
            {readMono16k(speechTestData + QStringLiteral("/librivox/") +
                         line.mid(open + 1).chopped(1) + QStringLiteral(".wav")),
             line.left(open).remove(QStringLiteral("<s>")).remove(QStringLiteral("</s>"))});
    }
    return recordings;
}

std::vector<std::pair<std::string, std::shared_ptr<SpeechEngine>>> availableEngines() {
    std::vector<std::pair<std::string, std::shared_ptr<SpeechEngine>>> available{
        {"PocketSphinx", std::make_shared<PocketSphinxEngine>()}};
    // An empty optional means no Moonshine directory was found, and the list then holds
    // PocketSphinx alone.
    if (const std::optional<QString> directory = SpeechEngineChoice::moonshineDirectory()) {
        available.emplace_back("Moonshine", std::make_shared<MoonshineEngine>(*directory));
    }
    return available;
}

} // namespace tolvan::bench
