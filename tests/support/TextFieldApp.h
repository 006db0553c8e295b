#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace tolvan::testing {

// Another program's text field with the keyboard focus, for pasting into. The program rewrites
// a file with the field's whole text on every change, so its text can be read at any time.
class TextFieldApp {
public:
    // A one-line field, or one that keeps line breaks.
    enum class Lines { one, many };

    // Started in this environment (its DISPLAY says on which X server); waits until it is ready.
    explicit TextFieldApp(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        Lines lines = Lines::one);
    ~TextFieldApp();
    TextFieldApp(const TextFieldApp&) = delete;
    TextFieldApp& operator=(const TextFieldApp&) = delete;

    bool isReady() const { return ready_; }
    QString text() const;

private:
    QString outputPath() const { return dir_.filePath(QStringLiteral("field.txt")); }

    QTemporaryDir dir_;
    QProcess program_;
    bool ready_ = false;
};

} // namespace tolvan::testing
