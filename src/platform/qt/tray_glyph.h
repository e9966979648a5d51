#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPalette>

namespace talvik {

// A monochrome tray icon for panels of either shade. An application cannot
// ask a Linux panel for its colour; the panel usually follows the desktop's
// theme, and so does the palette Qt gives the application. The glyph is
// therefore drawn in the palette's text colour: light under a dark theme,
// dark under a light one.
QColor trayGlyphColour(const QPalette &palette);

// The glyph's shape (its alpha channel) filled with one colour.
QImage tintedGlyph(const QImage &glyph, const QColor &colour);

} // namespace talvik
