#include "TextFieldApp.h"

#include <QFile>
#include <QTest>

namespace tolvan::testing {

namespace {

constexpr int kStartTimeoutMs = 15000;

} // namespace

TextFieldApp::TextFieldApp(const QProcessEnvironment& environment) {
    program_.setProcessEnvironment(environment);
    program_.start(QStringLiteral(PASTE_TARGET), {outputPath()});
    ready_ = QTest::qWaitFor([&] { return program_.readAllStandardOutput().contains("ready"); },
                             kStartTimeoutMs);
}

TextFieldApp::~TextFieldApp() {
    program_.terminate();
    program_.waitForFinished();
}

QString TextFieldApp::text() const {
    QFile file(outputPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace tolvan::testing
