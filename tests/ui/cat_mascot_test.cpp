#include "ui/main/flag_images.h"
#include "ui/main/mascot/cat_mascot.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

VpnState inRegion(VpnStatus status, const QString &countryCode)
{
    const Region region = Region().copyWith({.slug = countryCode.toLower(), .countryCode = countryCode});
    return VpnState().copyWith({.status = status, .region = region});
}

VpnState onServer(VpnStatus status, const QString &countryCode)
{
    const Server server(QStringLiteral("s1"), QStringLiteral("Node"), QStringLiteral("City"), countryCode, {});
    return VpnState().copyWith({.status = status, .server = server});
}

} // namespace

// The flag's country is the region's, else the server's, lower-cased; its
// picture sits under w160/ of the flag service whether or not the base
// address ends in a slash.
TEST(CatMascot, FlagOfTheRegionElseTheServer)
{
    const Region germany = Region().copyWith({.countryCode = QStringLiteral("DE")});
    const Server french(QStringLiteral("s1"), QStringLiteral("Node"), QStringLiteral("Paris"), QStringLiteral("FR"), {});
    const struct {
        const char *what;
        VpnState state;
        QString code;
    } cases[] = {
        {"region", VpnState().copyWith({.region = germany}), "de"},
        {"server", VpnState().copyWith({.server = french}), "fr"},
        {"both: the region wins", VpnState().copyWith({.server = french, .region = germany}), "de"},
        {"region without a code: the server", VpnState().copyWith({.server = french, .region = Region()}), "fr"},
        {"neither", VpnState(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(flagCountryCode(c.state), c.code) << c.what;

    EXPECT_EQ(flagImageUrl(QStringLiteral("https://flags.test/"), 160, QStringLiteral("de")),
              QUrl(QStringLiteral("https://flags.test/w160/de.png")));
    EXPECT_EQ(flagImageUrl(QStringLiteral("http://127.0.0.1:9/flags"), 160, QStringLiteral("de")),
              QUrl(QStringLiteral("http://127.0.0.1:9/flags/w160/de.png")));
    EXPECT_TRUE(flagImageUrl(QStringLiteral("https://flags.test/"), 160, QString()).isEmpty());
}

// Each status has its own animation, size and shift.
TEST(CatMascot, LookFollowsTheStatus)
{
    const struct {
        VpnStatus status;
        const char *asset;
        double sizeFactor;
        double shiftLeft;
    } cases[] = {
        {VpnStatus::Connected, "qrc:/assets/lottie/cat_connected.json", 0.95, 50},
        {VpnStatus::Connecting, "qrc:/assets/lottie/cat_connecting.json", 0.62, 0},
        {VpnStatus::Disconnected, "qrc:/assets/lottie/cat_idle.json", 1.0, 0},
        {VpnStatus::Error, "qrc:/assets/lottie/cat_idle.json", 1.0, 0},
    };
    CatMascot mascot;
    for (const auto &c : cases) {
        mascot.setVpnState(VpnState().copyWith({.status = c.status}));
        EXPECT_EQ(mascot.asset(), QUrl(QString::fromLatin1(c.asset))) << vpnStatusName(c.status).toStdString();
        EXPECT_EQ(mascot.sizeFactor(), c.sizeFactor) << vpnStatusName(c.status).toStdString();
        EXPECT_EQ(mascot.shiftLeft(), c.shiftLeft) << vpnStatusName(c.status).toStdString();
    }
}

// A country's large flag is asked for once, as soon as the state names it;
// going through the statuses of another connection to the same country asks
// for nothing, another country asks once for its own.
TEST(CatMascot, PreloadsEachCountryOnce)
{
    CatMascot mascot;
    mascot.setFlagImageBaseUrl(QStringLiteral("https://flags.test/"));
    QSignalSpy precached(&mascot, &CatMascot::precacheRequested);

    const VpnState journey[] = {
        VpnState(),
        inRegion(VpnStatus::Connecting, QStringLiteral("DE")),
        inRegion(VpnStatus::Connected, QStringLiteral("DE")),
        inRegion(VpnStatus::Disconnected, QStringLiteral("DE")),
        onServer(VpnStatus::Connecting, QStringLiteral("de")),
        onServer(VpnStatus::Connected, QStringLiteral("de")),
        VpnState(),
        onServer(VpnStatus::Connecting, QStringLiteral("FR")),
        onServer(VpnStatus::Connected, QStringLiteral("FR")),
    };
    for (const VpnState &state : journey)
        mascot.setVpnState(state);

    ASSERT_EQ(precached.count(), 2);
    EXPECT_EQ(precached.at(0).at(0).toUrl(), QUrl(QStringLiteral("https://flags.test/w160/de.png")));
    EXPECT_EQ(precached.at(1).at(0).toUrl(), QUrl(QStringLiteral("https://flags.test/w160/fr.png")));
}

// The loop runs only while connected. Leaving connected stops it at the
// start, so the next connection begins with the ball at rest; the animation's
// own length is taken only while the playing cat is the one shown.
TEST(CatMascot, LoopRunsOnlyWhileConnected)
{
    CatMascot mascot;
    RepeatingController &loop = *mascot.controller();
    EXPECT_FALSE(loop.isRunning());
    EXPECT_EQ(loop.period(), 4033);

    mascot.animationLoaded(3000, 90);
    EXPECT_EQ(loop.period(), 4033) << "not the playing cat";
    EXPECT_EQ(loop.steps(), 0) << "not the playing cat";

    mascot.setVpnState(inRegion(VpnStatus::Connected, QStringLiteral("DE")));
    EXPECT_TRUE(loop.isRunning());
    mascot.animationLoaded(4033.33, 121);
    EXPECT_EQ(loop.period(), 4033);
    EXPECT_EQ(loop.steps(), 121);
    loop.setProgress(0.7);
    EXPECT_DOUBLE_EQ(loop.progress(), 0.7);

    for (const VpnStatus leaving : {VpnStatus::Disconnected, VpnStatus::Connecting, VpnStatus::Error}) {
        mascot.setVpnState(inRegion(VpnStatus::Connected, QStringLiteral("DE")));
        loop.setProgress(0.7);
        mascot.setVpnState(inRegion(leaving, QStringLiteral("DE")));
        EXPECT_FALSE(loop.isRunning()) << vpnStatusName(leaving).toStdString();
        EXPECT_EQ(loop.progress(), 0) << vpnStatusName(leaving).toStdString();
    }

    // A new state while connected (the session timer's tick) keeps the loop going.
    mascot.setVpnState(inRegion(VpnStatus::Connected, QStringLiteral("DE")));
    loop.setProgress(0.3);
    mascot.setVpnState(inRegion(VpnStatus::Connected, QStringLiteral("DE")).copyWith({.bytesIn = 10}));
    EXPECT_TRUE(loop.isRunning());
    EXPECT_DOUBLE_EQ(loop.progress(), 0.3);
}
