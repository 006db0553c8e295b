#include "Linux/TranscribeCommand.h"

#include "Core/TranscriptFinalizer.h"
#include "Linux/AudioFileReader.h"
#include "Linux/JsonPreferencesStore.h"
#include "Services/AppSettings.h"
#include "Speech/SpeechEngineChoice.h"
#include "Speech/SpeechTranscriber.h"
#include "Speech/WholeTakeTranscription.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <qcorotask.h>

namespace tolvan::TranscribeCommand {

namespace {

// Files are read whole into memory, so their length is capped; a dictated take is far shorter.
const AudioFileReader::Limits kFileLimits{std::chrono::minutes(10), std::chrono::seconds(10)};

void printError(const QString& message) {
    QTextStream(stderr) << "tolvan: " << message << Qt::endl;
}

RecordedAudio takeFrom(AudioBuffer audio) {
    RecordedAudio take;
    take.sampleRate = audio.format.sampleRate;
    // A file has no wall clock; its own length stands in for the take's duration.
    take.duration = static_cast<double>(audio.samples.size()) / audio.format.sampleRate;
    take.samples = std::move(audio.samples);
    return take;
}

// The speech library's whole-take path, as the app runs it after a take without live text.
// Never throws: every failure becomes a message and an exit status.
QCoro::Task<int> transcribe(SpeechTranscriber& speech, RecordedAudio take,
                            const AppSettings& settings, const Words& words) {
    TranscriptionResult result;
    std::optional<AppError> failure;
    try {
        QCoro::Task<TranscriptionResult> transcribing =
            transcribeWholeTake(speech, take, settings.trimSilence(), settings.vocabularyInUse());
        result = co_await transcribing;
    } catch (const AppError& error) {
        failure = error;
    } catch (const std::exception& error) {
        failure = AppError(AppError::Kind::decodingFailed, error.what());
    }
    if (failure) {
        printError(words.noWords(failure));
        co_return 1;
    }
    const std::optional<std::u16string> text =
        TranscriptFinalizer(settings.finalizerOptions()).finalize(result.text);
    if (!text) {
        printError(words.noWords(std::nullopt));
        co_return 1;
    }
    QTextStream(stdout) << QString::fromStdU16String(*text) << Qt::endl;
    co_return 0;
}

} // namespace

int run(int argc, char** argv, const char* file, const Words& words) {
    QCoreApplication application(argc, argv);
    words.install(application);
    const QString path = QFile::decodeName(file);
    auto audio = AudioFileReader::readAs16kMono(path, kFileLimits);
    if (const auto* error = std::get_if<AudioFileReader::ReadError>(&audio)) {
        printError(error->message);
        return 1;
    }

    JsonPreferencesStore preferences;
    const AppSettings settings(preferences);
    SpeechTranscriber speech(SpeechEngineChoice::preferredEngine());
    return QCoro::waitFor(
        transcribe(speech, takeFrom(std::move(std::get<AudioBuffer>(audio))), settings, words));
}

} // namespace tolvan::TranscribeCommand
