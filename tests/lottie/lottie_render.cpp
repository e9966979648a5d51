#include "lottie_frame_renderer.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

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

    talvik::test::LottieFrameRenderer renderer(args.first(), QSize(size[0].toInt(), size[1].toInt()),
                                               QColor::fromString(parser.value("background")));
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
        if (!renderer.frame(frameText.toInt()).save(out.filePath(name))) {
            err << "cannot write " << out.filePath(name) << "\n";
            return 1;
        }
    }
    return 0;
}
