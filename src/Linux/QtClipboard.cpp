/*
 * Replaces the general clipboard's content with the given text and leaves the X11 primary
 * selection alone.
 */
#include "Linux/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tolvan {

void QtClipboard::setText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    clipboard->setText(text, QClipboard::Clipboard);
}

} // namespace tolvan
