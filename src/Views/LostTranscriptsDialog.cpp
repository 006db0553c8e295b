#include "Views/LostTranscriptsDialog.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace tolvan {

// A widget dialog, because it runs after the window's event loop has ended.
void showTranscriptsWouldBeLost(const QStringList& texts) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tolvan"),
                    QCoreApplication::translate(
                        "LostTranscriptsDialog",
                        "Tolvan couldn't save %n transcript(s): neither its history nor its "
                        "recovery file can be written. Copy them now from the details; they are "
                        "lost when Tolvan quits.",
                        nullptr, int(texts.size())),
                    QMessageBox::Ok);
    box.setDetailedText(texts.join(QStringLiteral("\n\n")));
    box.exec();
}

} // namespace tolvan
