// talvik-flag-raster: renders the 4:3 SVG flags into the PNG files that
// talvik-service serves, once at build time, so the service itself needs no
// SVG renderer.
//
// usage: talvik-flag-raster SVG_DIR OUT_DIR WIDTH...
// Writes OUT_DIR/w<WIDTH>/<code>.png (height WIDTH * 3 / 4) for every
// <code>.svg in SVG_DIR whose code is two lower-case letters.

#include "svg_compat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// Returns the exit code, so main() can print the message and stop in one statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "talvik-flag-raster: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // At least one width must follow the two directories.
    if (args.size() < 3)
        return fail(QStringLiteral("usage: talvik-flag-raster SVG_DIR OUT_DIR WIDTH..."));

    QList<int> widths;
    for (const QString &text : args.mid(2)) {
        bool ok = false;
        const int width = text.toInt(&ok);
        // A multiple of 4 makes the 4:3 height a whole number: 64 gives 48, while 66 would give
        // 49.5. All widths are checked before a file is written.
        if (!ok || width < 4 || width > 2048 || width % 4 != 0)
            return fail(QStringLiteral("width %1 must be a multiple of 4 from 4 to 2048").arg(text));
        widths.append(width);
    }

    const QDir svgDir(args.at(0));
    static const QRegularExpression code(QStringLiteral("^[a-z]{2}$"));
    const QStringList files = svgDir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    int written = 0;
    for (const QString &file : files) {
        // Cuts off ".svg", so "de.svg" gives "de"; a longer name such as "gb-eng" is skipped
        // below.
        const QString name = file.chopped(4);
        if (!code.match(name).hasMatch())
            continue;
        QFile svgFile(svgDir.filePath(file));
        if (!svgFile.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1").arg(svgFile.fileName()));
        QString error;
        const auto svg = makeDrawable(svgFile.readAll(), &error);
        if (!svg)
            return fail(QStringLiteral("%1: %2").arg(svgFile.fileName(), error));
        // One parsed drawing serves all widths. An error ends the run at once, leaving images
        // already written in place.
        QSvgRenderer renderer(*svg);
        if (!renderer.isValid())
            return fail(QStringLiteral("cannot draw %1").arg(svgFile.fileName()));
        for (const int width : widths) {
            const QString outDir = QDir(args.at(1)).filePath(QStringLiteral("w%1").arg(width));
            // Also succeeds when the directory already exists, as it does from the second flag on.
            if (!QDir().mkpath(outDir))
                return fail(QStringLiteral("cannot make %1").arg(outDir));
            QImage image(width, width * 3 / 4, QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined pixels, so areas the flag does not cover would otherwise
            // show garbage.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            // Scales the drawing to fill the whole image.
            renderer.render(&painter, QRectF(0, 0, image.width(), image.height()));
            // Finishes painting before the pixels are saved.
            painter.end();
            const QString out = QDir(outDir).filePath(name + QStringLiteral(".png"));
            if (!image.save(out, "PNG"))
                return fail(QStringLiteral("cannot write %1").arg(out));
            ++written;
        }
    }
    // A missing or empty source directory gives an empty list and no earlier error, so it is
    // caught here and fails the build step.
    if (written == 0)
        return fail(QStringLiteral("no flags in %1").arg(svgDir.path()));
    return 0;
}
