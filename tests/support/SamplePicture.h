#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace tolvan::testing {

// A small half-transparent PNG, as another app would put a picture on the clipboard.
inline QByteArray samplePicture() {
    QImage picture(16, 8, QImage::Format_ARGB32);
    picture.fill(QColor(200, 40, 90, 128));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

} // namespace tolvan::testing
