/*
 * Turns a failure's kind and detail into a sentence. One table pairs each kind with its English
 * source text and says whether the detail goes into it. The user's wording is translated first and
 * the bus's is used as it stands; both then take in the detail the same way.
 */
#include "Views/FailureTexts.h"

#include <QCoreApplication>

namespace tolvan::FailureTexts {

namespace {

// The context for the lookup at run time. It must equal the literal in the QT_TRANSLATE_NOOP
// calls, which lupdate reads from the source; a mismatch would leave the texts untranslated.
constexpr char kContext[] = "FailureTexts";

struct Wording {
    const char* text;
    // The text has a place (%1) for the failure's detail.
    bool takesDetail = false;
};

// QT_TRANSLATE_NOOP only marks a literal for extraction and yields it unchanged, so the result is
// still English. A text with %1 must come with `true`, or the user would see the bare marker; one
// without it must not, as arg() would find no place to fill.
Wording wordingOf(AppError::Kind kind) {
    using Kind = AppError::Kind;
    switch (kind) {
    case Kind::missingInput:
        return {QT_TRANSLATE_NOOP("FailureTexts", "No microphone input was found.")};
    case Kind::converterUnavailable:
        return {QT_TRANSLATE_NOOP("FailureTexts", "Unable to prepare the 16 kHz audio converter.")};
    case Kind::soundSystemRefused:
        return {QT_TRANSLATE_NOOP("FailureTexts", "The sound server refused to record: %1"), true};
    case Kind::noConverter:
        return {QT_TRANSLATE_NOOP("FailureTexts", "Audio conversion failed: no converter for %1."),
                true};
    case Kind::conversionEmpty:
        return {QT_TRANSLATE_NOOP("FailureTexts",
                                  "Audio conversion failed: the converter produced no output.")};
    case Kind::emptyAudio:
        return {QT_TRANSLATE_NOOP("FailureTexts", "No speech audio was captured.")};
    case Kind::audioFormatUnavailable:
        return {QT_TRANSLATE_NOOP(
            "FailureTexts", "No compatible audio format is available for the speech engine.")};
    case Kind::bufferAllocationFailed:
        return {
            QT_TRANSLATE_NOOP("FailureTexts", "Unable to allocate the audio buffer for analysis.")};
    case Kind::noSpeechEngine:
        return {QT_TRANSLATE_NOOP("FailureTexts", "No speech engine is set up.")};
    case Kind::modelFileMissing:
        return {QT_TRANSLATE_NOOP("FailureTexts", "The speech model file %1 is missing."), true};
    case Kind::modelUnloadable:
        return {QT_TRANSLATE_NOOP("FailureTexts", "The speech model in %1 could not be loaded."),
                true};
    case Kind::speechLibraryUnloadable:
        return {QT_TRANSLATE_NOOP("FailureTexts", "The speech library could not be loaded: %1"),
                true};
    case Kind::speechLibraryIncomplete:
        return {QT_TRANSLATE_NOOP("FailureTexts", "The speech library lacks an entry point: %1"),
                true};
    case Kind::speechLibraryWrongVersion:
        return {QT_TRANSLATE_NOOP("FailureTexts",
                                  "The speech library %1 is of a version Tolvan can't use."),
                true};
    case Kind::streamUnavailable:
        return {
            QT_TRANSLATE_NOOP("FailureTexts", "The speech engine could not open another stream.")};
    // Leaves the switch for the return below. With no default, the compiler can warn when a new
    // kind has no case.
    case Kind::decodingFailed:
        break;
    }
    return {QT_TRANSLATE_NOOP("FailureTexts", "Speech recognition failed: %1"), true};
}

// The detail goes in after translation, so a translation may put %1 elsewhere in the sentence. For
// modelFileMissing with the detail a.bin, the English text becomes "The speech model file a.bin is
// missing."
QString withDetail(const QString& text, const Wording& wording, const AppError& failure) {
    return wording.takesDetail ? text.arg(QString::fromStdString(failure.detail())) : text;
}

} // namespace

QString describe(const AppError& failure) {
    const Wording wording = wordingOf(failure.kind());
    // translate() gives back the source text when it finds no translation, so the sentence is then
    // in English.
    return withDetail(QCoreApplication::translate(kContext, wording.text), wording, failure);
}

QString describeInEnglish(const AppError& failure) {
    const Wording wording = wordingOf(failure.kind());
    return withDetail(QString::fromUtf8(wording.text), wording, failure);
}

QString noWords(const std::optional<AppError>& failure) {
    return failure ? describe(*failure)
                   : QCoreApplication::translate("FailureTexts", "No speech was detected.");
}

} // namespace tolvan::FailureTexts
