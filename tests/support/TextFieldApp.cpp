/*
 * Runs the PASTE_TARGET program as a child process and reads its field through a file: the
 * constructor passes the path and waits for the program's "ready", and text() reads the file
 * afresh on each call.
 */
#include "TextFieldApp.h"

#include <QFile>
#include <QTest>

namespace tolvan::testing {

namespace {

constexpr int kStartTimeoutMs = 15000;

} // namespace

TextFieldApp::TextFieldApp(const QProcessEnvironment& environment, Lines lines) {
    program_.setProcessEnvironment(environment);
    QStringList arguments{outputPath()};
    if (lines == Lines::many) {
        arguments.append(QStringLiteral("multiline"));
    }
    program_.start(QStringLiteral(PASTE_TARGET), arguments);
    ready_ = QTest::qWaitFor([&] { return program_.readAllStandardOutput().contains("ready"); },
                             kStartTimeoutMs);
}

TextFieldApp::~TextFieldApp() {
    program_.terminate();
    program_.waitForFinished();
}

QString TextFieldApp::text() const {
    QFile file(outputPath());
    // A file that can't be opened, such as one not yet written, reads as empty text.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace tolvan::testing
