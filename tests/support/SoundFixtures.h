#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Sound files made at test time with flite and sox.
namespace tolvan::testing {

// `text` spoken by flite's slt voice, as a 48 kHz mono WAV in `dir`; empty on failure.
QString makeSpeech(const QString& dir, const QString& name, const QString& text);
// `text` spoken as makeSpeech does, its last word `softerDb` quieter than the rest (spoken on its
// own and appended); empty on failure.
QString makeSpeechWithSoftLastWord(const QString& dir, const QString& name, const QString& text,
                                   double softerDb);
// A WAV that sox generates from nothing: `format` options (rate, channels), then `effects`
// (`synth …` first); empty on failure.
QString makeSound(const QString& dir, const QString& name, const QStringList& format,
                  const QStringList& effects);
// A sound file's samples as 16 kHz mono floats.
std::vector<float> readMono16k(const QString& path);

} // namespace tolvan::testing
