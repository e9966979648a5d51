/*
 * Recolours a monochrome glyph for the tray: the palette supplies the colour, the glyph only its
 * alpha.
 */
#include "platform/qt/tray_glyph.h"

#include <QPainter>

namespace talvik {

QColor trayGlyphColour(const QPalette &palette)
{
    return palette.color(QPalette::Active, QPalette::WindowText);
}

QImage tintedGlyph(const QImage &glyph, const QColor &colour)
{
    QImage tinted = glyph.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    // Keeps each pixel's coverage and replaces its colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // With opaque white, a pixel of alpha 128 becomes white at alpha 128, and a clear one stays
    // clear.
    painter.fillRect(tinted.rect(), colour);
    return tinted;
}

} // namespace talvik
