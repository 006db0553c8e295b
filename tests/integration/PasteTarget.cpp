// A window with one text field that rewrites a file with the field's whole text on every change,
// so a test can see exactly what was typed or pasted into it. Prints "ready" once the field has
// the keyboard focus.
#include <QApplication>
#include <QLineEdit>
#include <QSaveFile>
#include <QTimer>
#include <QWindow>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString outputPath = QApplication::arguments().value(1);

    QLineEdit field;
    field.setWindowTitle(QStringLiteral("Paste target"));
    QObject::connect(&field, &QLineEdit::textChanged, [&outputPath](const QString& text) {
        QSaveFile file(outputPath);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
        file.commit();
    });
    field.show();
    field.activateWindow();

    QTimer focusCheck;
    QObject::connect(&focusCheck, &QTimer::timeout, [&] {
        if (field.hasFocus() && field.isActiveWindow()) {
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
