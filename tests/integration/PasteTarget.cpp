// A window with one text field that rewrites a file with the field's whole text on every change,
// so a test can see exactly what was typed or pasted into it. Prints "ready" once the field has
// the keyboard focus. A second argument "multiline" makes it a field that keeps line breaks.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString outputPath = QApplication::arguments().value(1);
    const bool isMultiLine = QApplication::arguments().value(2) == QStringLiteral("multiline");

    const auto save = [&outputPath](const QString& text) {
        QSaveFile file(outputPath);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
        file.commit();
    };
    std::unique_ptr<QWidget> field;
    if (isMultiLine) {
        auto* lines = new QPlainTextEdit;
        QObject::connect(lines, &QPlainTextEdit::textChanged,
                         [lines, save] { save(lines->toPlainText()); });
        field.reset(lines);
    } else {
        auto* line = new QLineEdit;
        QObject::connect(line, &QLineEdit::textChanged, save);
        field.reset(line);
    }
    field->setWindowTitle(QStringLiteral("Paste target"));
    field->show();
    field->activateWindow();

    QTimer focusCheck;
    QObject::connect(&focusCheck, &QTimer::timeout, [&] {
        if (field->hasFocus() && field->isActiveWindow()) {
            focusCheck.stop();
            std::puts("ready");
            std::fflush(stdout);
        }
    });
    focusCheck.start(20);
    // A paste that goes astray shows as the field losing the focus.
    QObject::connect(&application, &QGuiApplication::focusWindowChanged, [](QWindow* window) {
        std::puts(window != nullptr ? "focus in" : "focus out");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
