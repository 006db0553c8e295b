// Draws the Record screen idle, recording and with a latest transcript, in the light and the dark
// appearance, and writes each picture as a PNG into the directory given.
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QQuickView>
#include <QTextStream>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Tolvan_DesignSystemPlugin)
Q_IMPORT_QML_PLUGIN(Tolvan_ViewsPlugin)

namespace {

// Long enough for every card, spring and halo to come to rest.
constexpr int kSettleMs = 1500;

void letAnimationsSettle() {
    QEventLoop loop;
    QTimer::singleShot(kSettleMs, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: tolvan_screenshots DIRECTORY" << Qt::endl;
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    for (const bool dark : {false, true}) {
        for (const char* moment : {"idle", "recording", "latest"}) {
            QQuickView view;
            view.setInitialProperties({{QStringLiteral("moment"), QString::fromLatin1(moment)},
                                       {QStringLiteral("dark"), dark}});
            view.setSource(QUrl::fromLocalFile(QStringLiteral(SCENE_FILE)));
            if (view.status() != QQuickView::Ready) {
                return 1;
            }
            view.show();
            letAnimationsSettle();
            const QString file = directory.filePath(
                QStringLiteral("record-%1-%2.png")
                    .arg(QString::fromLatin1(moment),
                         dark ? QStringLiteral("dark") : QStringLiteral("light")));
            if (!view.grabWindow().save(file)) {
                QTextStream(stderr) << "could not write " << file << Qt::endl;
                return 1;
            }
            QTextStream(stdout) << file << Qt::endl;
        }
    }
    return 0;
}
