#include "lottie_frame_renderer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

using talvik::test::LottieFrameRenderer;

QString asset(const char *name)
{
    return QStringLiteral(TALVIK_LOTTIE_DIR "/%1.json").arg(name);
}

QJsonObject readAnimation(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Calls visit for every object of the document.
void forEachObject(const QJsonValue &value, const std::function<void(const QJsonObject &)> &visit)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        visit(object);
        for (const QJsonValue &child : object)
            forEachObject(child, visit);
    } else if (value.isArray()) {
        for (const QJsonValue &child : value.toArray())
            forEachObject(child, visit);
    }
}

// Pixels within a small distance of an expected colour.
bool near(QColor actual, QColor expected, int tolerance = 12)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
           && std::abs(actual.green() - expected.green()) <= tolerance
           && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

int countNear(const QImage &image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            count += near(image.pixelColor(x, y), colour, 3) ? 1 : 0;
    return count;
}

const QColor background(255, 0, 255);

// The player renders in software on the offscreen platform, also when the
// test list is read (before any test environment applies).
const bool offscreen = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return true;
}();

struct Asset {
    const char *name;
    QSize frameSize;
};

class MascotAnimation : public ::testing::TestWithParam<Asset> { };

// Only what the player draws correctly: shape layers with groups, ellipses,
// rectangles, paths, solid fills, strokes and transforms. Keyed positions and
// anchors are left out as well: the player moves them along the whole path at
// an even pace, ignoring the key times.
TEST_P(MascotAnimation, UsesOnlyWhatThePlayerDraws)
{
    const QJsonObject doc = readAnimation(asset(GetParam().name));
    ASSERT_FALSE(doc.isEmpty());
    EXPECT_TRUE(doc.value("assets").toArray().isEmpty());
    const QSet<QString> shapeTypes {"gr", "el", "rc", "sh", "fl", "st", "tr"};
    const auto expectUnkeyedPlace = [](const QJsonObject &transform) {
        EXPECT_NE(transform["p"]["a"].toInt(), 1) << "keyed position";
        EXPECT_NE(transform["a"]["a"].toInt(), 1) << "keyed anchor";
    };
    for (const QJsonValue &layer : doc.value("layers").toArray()) {
        EXPECT_EQ(layer["ty"].toInt(), 4) << "only shape layers";
        EXPECT_FALSE(layer.toObject().contains("masksProperties"));
        EXPECT_FALSE(layer.toObject().contains("tt")) << "no mattes";
        EXPECT_FALSE(layer.toObject().contains("ef")) << "no effects";
        expectUnkeyedPlace(layer["ks"].toObject());
    }
    forEachObject(doc.value("layers"), [&](const QJsonObject &object) {
        const QString type = object.value("ty").toString();
        if (!type.isEmpty()) {
            EXPECT_TRUE(shapeTypes.contains(type)) << type.toStdString();
        }
        if (type == QLatin1String("tr"))
            expectUnkeyedPlace(object);
        EXPECT_FALSE(object.contains("x") && object["x"].isString()) << "no expressions";
    });
}

// The player loads the file, and the cat's colours are on screen: the fills,
// the strokes and the groups are drawn, not just parsed.
TEST_P(MascotAnimation, PlayerDrawsTheCatInItsColours)
{
    LottieFrameRenderer renderer(asset(GetParam().name), GetParam().frameSize, background);
    ASSERT_TRUE(renderer.isReady()) << renderer.error().toStdString();
    EXPECT_EQ(renderer.frameRate(), 30);

    const QImage frame = renderer.frame(0);
    ASSERT_FALSE(frame.isNull());
    EXPECT_GT(countNear(frame, QColor("#4FBCB6")), 2000) << "body";
    EXPECT_GT(countNear(frame, QColor("#3AA39D")), 100) << "tail, haunches, collar";
    EXPECT_GT(countNear(frame, QColor("#111827")), 50) << "eyes and nose";
    EXPECT_GT(countNear(frame, Qt::white), 500) << "belly, muzzle, paws";
}

// Nothing is cut off: at every tenth frame the frame's outermost pixels are
// still background.
TEST_P(MascotAnimation, CatStaysInsideItsFrame)
{
    LottieFrameRenderer renderer(asset(GetParam().name), GetParam().frameSize, background);
    ASSERT_TRUE(renderer.isReady());
    for (int frameNumber = renderer.startFrame(); frameNumber < renderer.endFrame(); frameNumber += 10) {
        const QImage frame = renderer.frame(frameNumber);
        ASSERT_FALSE(frame.isNull()) << frameNumber;
        int drawn = 0;
        for (int x = 0; x < frame.width(); ++x)
            drawn += near(frame.pixelColor(x, 0), background) ? 0 : 1;
        for (int y = 0; y < frame.height(); ++y) {
            drawn += near(frame.pixelColor(0, y), background) ? 0 : 1;
            drawn += near(frame.pixelColor(frame.width() - 1, y), background) ? 0 : 1;
        }
        EXPECT_EQ(drawn, 0) << "edge pixels drawn at frame " << frameNumber;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, MascotAnimation,
                         ::testing::Values(Asset {"cat_idle", {512, 512}},
                                           Asset {"cat_connecting", {512, 512}},
                                           Asset {"cat_connected", {1070, 456}}),
                         [](const auto &info) { return std::string(info.param.name); });

// The idle and expectant loops move: their keys are read and applied.
TEST(MascotLoops, Move)
{
    for (const char *name : {"cat_idle", "cat_connecting"}) {
        LottieFrameRenderer renderer(asset(name), QSize(256, 256), background);
        ASSERT_TRUE(renderer.isReady()) << name;
        const QImage first = renderer.frame(renderer.startFrame());
        ASSERT_FALSE(first.isNull()) << name;
        EXPECT_NE(first, renderer.frame((renderer.startFrame() + renderer.endFrame()) / 3)) << name;
    }
}

// The playing cat's frame, timing and paw: the client draws the ball at the
// centre its path gives for the frame, and the paw rests on the ball's top
// right (30 right, 50 up) wherever it is; the ball's own place stays empty.
TEST(MascotPlaying, PawFollowsTheBallPath)
{
    LottieFrameRenderer renderer(asset("cat_connected"), QSize(1070, 456), background);
    ASSERT_TRUE(renderer.isReady());
    EXPECT_EQ(renderer.frameRate(), 30);
    EXPECT_EQ(renderer.endFrame() - renderer.startFrame(), 121);

    // Ball centres at frames where the path's cosine is simple: at rest
    // before 63 and after 117, 309 units to the left at 90.
    const struct {
        int frame;
        double ballX;
    } cases[] = {{0, 361}, {50, 361},    {72, 283.75},  {81, 129.25},
                 {90, 52}, {99, 129.25}, {108, 283.75}, {120, 361}};
    for (const auto &c : cases) {
        const QImage frame = renderer.frame(c.frame);
        ASSERT_FALSE(frame.isNull()) << c.frame;
        EXPECT_TRUE(near(frame.pixelColor(qRound(c.ballX + 30), 286), Qt::white))
            << "paw at frame " << c.frame;
        EXPECT_TRUE(near(frame.pixelColor(qRound(c.ballX), 336), background))
            << "ball place at frame " << c.frame;
    }
}

} // namespace
