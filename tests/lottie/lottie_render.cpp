#include "lottie_frame_renderer.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace {

// The offscreen window has no alpha channel: a transparent picture is made
// from the frame drawn once on black and once on white. Where the two differ,
// the drawing is partly transparent: alpha = 1 - (white - black).
QImage transparentFrom(const QImage &onBlack, const QImage &onWhite)
{
    QImage out(onBlack.size(), QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const QColor b = onBlack.pixelColor(x, y);
            const QColor w = onWhite.pixelColor(x, y);
            const int alpha = std::clamp(
                255 - ((w.red() - b.red()) + (w.green() - b.green()) + (w.blue() - b.blue())) / 3, 0, 255);
            const auto channel = [alpha](int premultiplied) {
                return alpha == 0 ? 0 : std::clamp(premultiplied * 255 / alpha, 0, 255);
            };
            out.setPixelColor(x, y, QColor(channel(b.red()), channel(b.green()), channel(b.blue()), alpha));
        }
    }
    return out;
}

} // namespace

// Renders chosen frames of a vector animation to PNG files through the QML
// player, for looking at the drawings and for the still sign-in picture.
//   lottie_render [--size WxH] [--background COLOUR] [--out DIR] FILE FRAME...
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"size", "Size of the player item.", "WxH", "512x512"});
    parser.addOption(
        {"background", "Background colour (name or #rrggbb, or transparent).", "colour", "white"});
    parser.addOption({"out", "Directory of the PNG files.", "dir", "."});
    parser.addOption({"name", "File name of a single rendered frame.", "file"});
    parser.addPositionalArgument("file", "Animation file.");
    parser.addPositionalArgument("frames", "Frame numbers.");
    parser.process(app);

    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    const QStringList size = parser.value("size").split('x');
    if (args.size() < 2 || size.size() != 2) {
        parser.showHelp(2);
    }

    const QSize frameSize(size[0].toInt(), size[1].toInt());
    const QColor background = QColor::fromString(parser.value("background"));
    const bool transparent = background.alpha() == 0;
    talvik::test::LottieFrameRenderer renderer(args.first(), frameSize, transparent ? Qt::black : background);
    std::optional<talvik::test::LottieFrameRenderer> onWhite;
    if (transparent)
        onWhite.emplace(args.first(), frameSize, Qt::white);
    if (!renderer.isReady()) {
        err << renderer.error() << "\n";
        return 1;
    }

    QDir out(parser.value("out"));
    out.mkpath(".");
    const QString base = QFileInfo(args.first()).completeBaseName();
    for (const QString &frameText : args.mid(1)) {
        const QString name
            = parser.isSet("name") ? parser.value("name") : QStringLiteral("%1_%2.png").arg(base, frameText);
        const int frame = frameText.toInt();
        const QImage picture = transparent ? transparentFrom(renderer.frame(frame), onWhite->frame(frame))
                                           : renderer.frame(frame);
        if (picture.isNull() || !picture.save(out.filePath(name))) {
            err << "cannot write " << out.filePath(name) << "\n";
            return 1;
        }
    }
    return 0;
}
