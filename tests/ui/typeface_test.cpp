// The typeface the interface loads covers every weight and slant its QML
// asks for: a weight that is not loaded would be drawn from a neighbouring
// file, thinned or thickened by the rasteriser.

#include "platform/qt/font_database_warm_up.h"
#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

const QString kFamily = QStringLiteral("Nunito");

// Every weight named by a QML file of the interface, and whether any text is italic.
struct Asked {
    QSet<int> weights {QFont::Normal};
    bool italic = false;
};

Asked askedByTheInterface()
{
    const QMap<QString, int> byName {{"Thin", QFont::Thin},         {"ExtraLight", QFont::ExtraLight},
                                     {"Light", QFont::Light},       {"Normal", QFont::Normal},
                                     {"Medium", QFont::Medium},     {"DemiBold", QFont::DemiBold},
                                     {"Bold", QFont::Bold},         {"ExtraBold", QFont::ExtraBold},
                                     {"Black", QFont::Black}};
    const QRegularExpression weight(QStringLiteral("\\bFont\\.(\\w+)\\b"));
    const QRegularExpression italic(QStringLiteral("font\\.italic\\s*:\\s*true"));
    Asked asked;
    QDirIterator files(QStringLiteral(":/Talvik"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &match : weight.globalMatch(text)) {
            if (byName.contains(match.captured(1)))
                asked.weights.insert(byName.value(match.captured(1)));
        }
        asked.italic = asked.italic || italic.match(text).hasMatch();
    }
    return asked;
}

} // namespace

TEST(Typeface, LoadsAFaceForEveryWeightAndSlantTheInterfaceAsksFor)
{
    QQmlEngine engine;
    prepareUserInterface(engine, QmlServices {});
    const Asked asked = askedByTheInterface();
    ASSERT_GT(asked.weights.size(), 1) << "no QML files found under :/Talvik";

    QSet<int> upright;
    QSet<int> italic;
    for (const QString &style : QFontDatabase::styles(kFamily)) {
        QSet<int> &faces = QFontDatabase::italic(kFamily, style) ? italic : upright;
        faces.insert(QFontDatabase::weight(kFamily, style));
    }
    for (const int weight : asked.weights) {
        EXPECT_TRUE(upright.contains(weight)) << "no upright face of weight " << weight;
        if (asked.italic) {
            EXPECT_TRUE(italic.contains(weight)) << "no italic face of weight " << weight;
        }
    }
    EXPECT_EQ(QGuiApplication::font().family(), kFamily);
}

// The client reads the system's fonts on a worker while its interface loads;
// the typeface added meanwhile on the main thread must still be found and
// become the application's font, next to the system's families.
TEST(Typeface, BecomesTheApplicationFontWhileTheFontDatabaseIsReadOnAWorker)
{
    FontDatabaseWarmUp fonts;
    fonts.start();
    QQmlEngine engine;
    prepareUserInterface(engine, QmlServices {});

    EXPECT_EQ(QGuiApplication::font().family(), kFamily);
    EXPECT_GE(QFontDatabase::styles(kFamily).size(), 5);
    EXPECT_GT(QFontDatabase::families().size(), 1) << "the system's families are missing";
}
