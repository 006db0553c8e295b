#include "Views/LostTranscriptsDialog.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace tolvan {

// A widget dialog, because it runs after the window's event loop has ended.
void showTranscriptsWouldBeLost(const QStringList& texts) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tolvan"),
                    QCoreApplication::translate(
                        "LostTranscriptsDialog",
                        "Neither Tolvan's history nor its recovery file can be written, so the "
                        "transcripts in the details are not saved. Copy them now: they are lost "
                        "when Tolvan quits."),
                    QMessageBox::Ok);
    box.setDetailedText(texts.join(QStringLiteral("\n\n")));
    box.exec();
}

} // namespace tolvan
