/*
 * Makes WAV files by running flite and sox as child processes, and decodes sound files into
 * samples. Each step goes through run, whose failure becomes an empty path or an empty vector.
 * Intermediate files stay in the target directory beside the result, so fixtures sharing a
 * directory need distinct names.
 */
#include "SoundFixtures.h"

#include <QDir>
#include <QProcess>

#include <cmath>
#include <cstring>

namespace tolvan::testing {

namespace {

// Blocks for up to 60 seconds. A program that can't be started, crashes or exits with a code other
// than 0 counts as failed, and output is then left untouched. Error messages pass through to the
// test's own standard error.
bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return false;
    }
    if (output != nullptr) {
        *output = process.readAllStandardOutput();
    }
    return true;
}

} // namespace

QString makeSpeech(const QString& dir, const QString& name, const QString& text) {
    const QString spoken = QDir(dir).filePath(name + QStringLiteral("-22k.wav"));
    const QString path = QDir(dir).filePath(name + QStringLiteral(".wav"));
    // sox runs only if flite succeeded, and converts its file to 48 kHz mono under the final name.
    if (!run(QStringLiteral("flite"), {QStringLiteral("-voice"), QStringLiteral("slt"),
                                       QStringLiteral("-t"), text, QStringLiteral("-o"), spoken}) ||
        !run(QStringLiteral("sox"), {spoken, QStringLiteral("-r"), QStringLiteral("48000"),
                                     QStringLiteral("-c"), QStringLiteral("1"), path})) {
        return {};
    }
    return path;
}

QString makeSpeechWithSoftLastWord(const QString& dir, const QString& name, const QString& text,
                                   double softerDb) {
    // "turn it off" splits at index 7 into "turn it" and "off". Text without a space gives -1 and
    // is rejected below.
    const qsizetype lastSpace = text.lastIndexOf(QLatin1Char(' '));
    const QString head = makeSpeech(dir, name + QStringLiteral("-head"), text.left(lastSpace));
    const QString tail = makeSpeech(dir, name + QStringLiteral("-tail"), text.mid(lastSpace + 1));
    const QString path = QDir(dir).filePath(name + QStringLiteral(".wav"));
    // Turns decibels into an amplitude factor: 20 dB softer gives 0.1, 6 dB about 0.5.
    const double gain = std::pow(10.0, -softerDb / 20.0);
    // In sox, -v applies to the input file right after it, so only the tail gets softer; the two
    // inputs are then joined in order.
    if (lastSpace < 0 || head.isEmpty() || tail.isEmpty() ||
        !run(QStringLiteral("sox"),
             {head, QStringLiteral("-v"), QString::number(gain), tail, path})) {
        return {};
    }
    return path;
}

// -n stands in for the input file, so the format options, placed before the path, describe the
// output.
QString makeSound(const QString& dir, const QString& name, const QStringList& format,
                  const QStringList& effects) {
    const QString path = QDir(dir).filePath(name + QStringLiteral(".wav"));
    // -R seeds the noise generators, so a fixture sounds the same in every run.
    const QStringList arguments = QStringList{QStringLiteral("-R"), QStringLiteral("-n")} + format +
                                  QStringList{path} + effects;
    return run(QStringLiteral("sox"), arguments) ? path : QString();
}

std::vector<float> readMono16k(const QString& path) {
    QByteArray raw;
    if (!run(QStringLiteral("sox"),
             {path, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-e"),
              QStringLiteral("floating-point"), QStringLiteral("-b"), QStringLiteral("32"),
              QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"),
              QStringLiteral("1"), QStringLiteral("-")},
             &raw)) {
        return {};
    }
    // The division drops an incomplete last sample: 10 bytes make 2 floats.
    std::vector<float> samples(static_cast<size_t>(raw.size()) / sizeof(float));
    // sox writes raw samples in the machine's own byte order by default, so the bytes can be
    // copied as they are.
    std::memcpy(samples.data(), raw.constData(), samples.size() * sizeof(float));
    return samples;
}

} // namespace tolvan::testing
