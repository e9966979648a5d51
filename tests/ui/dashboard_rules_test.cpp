/*
 * Checks the dashboard's decision functions as plain input and output, with no window, clock or
 * service. Small builders make regions, servers and tunnel states, and most tests run a table of
 * cases through one function. Together the tables fix the order in which a connect target is
 * chosen, when the circle reacts, how bytes are written, and what the region card and the status
 * bar say. The texts depend on a process-wide language, so tests that compare them set it for a
 * scope.
 */
#include "l10n/l10n.h"
#include "ui/main/dashboard/dashboard_rules.h"

#include <gtest/gtest.h>

using namespace talvik;

namespace {

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;
constexpr qint64 GiB = 1024 * MiB;

// Runs a test in a language and goes back to English afterwards.
class InLanguage {
public:
    // The object doesn't remember the language it replaced; its destructor sets English whatever
    // came before. Nesting is therefore right only where English is wanted after the inner scope.
    explicit InLanguage(AppLanguage language) { detail::setCurrentLanguage(language); }
    ~InLanguage() { detail::setCurrentLanguage(AppLanguage::English); }
};

// The display name is the slug in capitals, so "de" gives "DE", and the country code is the same
// for every region. Tests that compare names rely on this.
Region region(const QString &slug, bool available, const QString &pingHost = {})
{
    return Region().copyWith({.slug = slug,
                              .displayName = slug.toUpper(),
                              .countryCode = QStringLiteral("DE"),
                              .isAvailable = available,
                              .pingHost = pingHost});
}

Server server(const QString &id)
{
    return Server(id, id, QStringLiteral("City"), QStringLiteral("NL"), id + QStringLiteral(".test:51820"));
}

// What isn't passed stays empty, so a case names only the parts of the state that matter to it.
VpnState stateWith(VpnStatus status, std::optional<Region> r = {}, std::optional<Server> s = {})
{
    return VpnState().copyWith({.status = status, .server = s, .region = r});
}

} // namespace

TEST(FmtBytes, UnitChosenBeforeRoundingInBothLanguages)
{
    struct Case {
        AppLanguage language;
        qint64 count;
        QString text;
    };
    // The unit comes from the raw count and only then is the number rounded. 1535 / 1024 is about
    // 1.499 and gives 1 KB, while 1536 / 1024 is 1.5 and gives 2 KB. One byte below a mebibyte is
    // still in KB and rounds up to "1024 KB", not "1 MB". GB is the largest unit, so 3000 GB stays
    // as it is.
    const Case cases[] = {
        {AppLanguage::English, 0, QStringLiteral("0 B")},
        {AppLanguage::English, 1023, QStringLiteral("1023 B")},
        {AppLanguage::English, 1024, QStringLiteral("1 KB")},
        {AppLanguage::English, 1535, QStringLiteral("1 KB")},
        {AppLanguage::English, 1536, QStringLiteral("2 KB")},
        {AppLanguage::English, MiB - 1, QStringLiteral("1024 KB")},
        {AppLanguage::English, MiB, QStringLiteral("1 MB")},
        {AppLanguage::English, GiB - 1, QStringLiteral("1024 MB")},
        {AppLanguage::English, GiB + GiB / 2, QStringLiteral("2 GB")},
        {AppLanguage::English, 3000 * GiB, QStringLiteral("3000 GB")},
        {AppLanguage::Russian, 1023, QStringLiteral("1023 Б")},
        {AppLanguage::Russian, 1536, QStringLiteral("2 КБ")},
        {AppLanguage::Russian, 3 * MiB, QStringLiteral("3 МБ")},
        {AppLanguage::Russian, GiB, QStringLiteral("1 ГБ")},
    };
    for (const Case &c : cases) {
        InLanguage language(c.language);
        EXPECT_EQ(fmtBytes(c.count), c.text) << c.count;
    }
}

TEST(ConnectButton, RegionOfTheStateThenListThenServers)
{
    const Region chosen = region(QStringLiteral("fi"), true);
    const Region down = region(QStringLiteral("se"), false);
    const Region down2 = region(QStringLiteral("no"), false);
    const Region up = region(QStringLiteral("de"), true);
    const Server own = server(QStringLiteral("own"));
    const Server fastest = server(QStringLiteral("fastest"));
    struct Case {
        const char *what;
        VpnState state;
        std::optional<QList<Region>> regions;
        std::optional<Server> firstSorted;
        ConnectTarget expected;
    };
    // Each row removes the source that won before it. The order is the state's region, the first
    // available region of the list, the first region if all are down, the state's server, and the
    // first sorted server. In the second row the state has its own server, yet the available
    // region "de" wins, although "se" comes before it in the list. An empty list and an absent
    // list both fall through to the servers.
    const Case cases[] = {
        {"the state's region, no list yet", stateWith(VpnStatus::Error, chosen), std::nullopt, fastest,
         {chosen, std::nullopt}},
        {"the first available region", stateWith(VpnStatus::Disconnected, {}, own), QList {down, up}, fastest,
         {up, std::nullopt}},
        {"all unavailable: the first region", stateWith(VpnStatus::Disconnected), QList {down, down2}, fastest,
         {down, std::nullopt}},
        {"no regions: the state's server", stateWith(VpnStatus::Disconnected, {}, own), QList<Region> {},
         fastest, {std::nullopt, own}},
        {"no list, no server: the first sorted server", stateWith(VpnStatus::Error), std::nullopt, fastest,
         {std::nullopt, fastest}},
        {"nothing known", stateWith(VpnStatus::Disconnected), std::nullopt, std::nullopt, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(connectTarget(c.state, c.regions, c.firstSorted), c.expected) << c.what;
}

TEST(ConnectionCircle, TapConnectsToAServerOnlyWhileDisconnectedOrFailed)
{
    const Region chosen = region(QStringLiteral("fi"), true);
    const Server own = server(QStringLiteral("own"));
    const Server fastest = server(QStringLiteral("fastest"));
    struct Case {
        const char *what;
        VpnState state;
        std::optional<Server> firstSorted;
        std::optional<Server> expected;
    };
    // Unlike the connect button, the circle yields only a server. A region in the state is passed
    // over for the first sorted server, and without one there is no target.
    const Case cases[] = {
        {"disconnected: the state's server", stateWith(VpnStatus::Disconnected, {}, own), fastest, own},
        {"error: the first sorted server", stateWith(VpnStatus::Error), fastest, fastest},
        {"a region never: the first sorted server", stateWith(VpnStatus::Disconnected, chosen), fastest, fastest},
        {"a region and no servers: nothing", stateWith(VpnStatus::Disconnected, chosen), std::nullopt,
         std::nullopt},
        {"connected: nothing", stateWith(VpnStatus::Connected, {}, own), fastest, std::nullopt},
        {"connecting: nothing", stateWith(VpnStatus::Connecting, {}, own), fastest, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(circleTapTarget(c.state, c.firstSorted), c.expected) << c.what;
        // Whether taps are taken depends on the status alone. In the row with a region and no
        // servers the circle takes the tap although there is nothing to connect to, so a caller
        // has to handle an empty target.
        EXPECT_EQ(circleTakesTaps(c.state.status()), c.state.status() == VpnStatus::Disconnected
                                                         || c.state.status() == VpnStatus::Error)
            << c.what;
    }
}

TEST(RegionCard, TitleAddsANodeNameThatDiffersApartFromCase)
{
    // An empty node name adds nothing, and "gERMANY" equals the region's name when case is
    // ignored, so both give the bare name. Otherwise the node name follows after a comma.
    const Region germany = Region().copyWith({.slug = QStringLiteral("de"), .displayName = QStringLiteral("Germany")});
    EXPECT_EQ(regionCardTitle(germany, QString()), QStringLiteral("Germany"));
    EXPECT_EQ(regionCardTitle(germany, QStringLiteral("gERMANY")), QStringLiteral("Germany"));
    EXPECT_EQ(regionCardTitle(germany, QStringLiteral("Frankfurt 2")), QStringLiteral("Germany, Frankfurt 2"));
}

TEST(RegionCard, QualityRecordMeasuresThePingHostOnPort443)
{
    // The region is dressed as a server record so that the quality model can measure it. The
    // "region:" prefix goes before the slug in its id, the node name takes the place of the city,
    // and the ping host gets port 443.
    const Server withHost = serverForRegion(region(QStringLiteral("de"), true, QStringLiteral("de.ping.test")),
                                            QStringLiteral("Frankfurt 2"));
    EXPECT_EQ(withHost.id(), QStringLiteral("region:de"));
    EXPECT_EQ(withHost.name(), QStringLiteral("DE"));
    EXPECT_EQ(withHost.city(), QStringLiteral("Frankfurt 2"));
    EXPECT_EQ(withHost.countryCode(), QStringLiteral("DE"));
    EXPECT_EQ(withHost.endpoint(), QStringLiteral("de.ping.test:443"));

    // Without a ping host the endpoint is absent, not ":443". The quality model doesn't probe such
    // a record.
    EXPECT_FALSE(serverForRegion(region(QStringLiteral("de"), true), QString()).endpoint().has_value());
}

TEST(StatusBar, TextsAndButtonPerStatus)
{
    using Button = StatusBarView::Button;
    InLanguage english(AppLanguage::English);
    const VpnState failed = stateWith(VpnStatus::Error);
    struct Case {
        VpnState state;
        StatusBarView expected;
    };
    // An error without a message falls back to "Please try again"; with one, the message itself
    // becomes the subtitle. While connecting there is no button at all.
    const Case cases[] = {
        {stateWith(VpnStatus::Connected), {"VPN connected", "Your connection is secure", Button::Disconnect}},
        {stateWith(VpnStatus::Connecting), {"Connecting...", "Establishing connection", Button::None}},
        {failed, {"Error", "Please try again", Button::Connect}},
        {failed.copyWith({.errorMessage = QStringLiteral("Server not found.")}),
         {"Error", "Server not found.", Button::Connect}},
        {stateWith(VpnStatus::Disconnected),
         {"VPN disconnected", "Your traffic is not protected", Button::Connect}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(statusBarView(c.state), c.expected) << c.expected.title.toStdString();

    // Created while the English scope is still open. Both objects set English when the test ends,
    // so the order of their destruction doesn't matter. The same failed state now gives a Russian
    // subtitle, since the default text is chosen when the view is built and isn't stored in the
    // state.
    InLanguage russian(AppLanguage::Russian);
    EXPECT_EQ(statusBarView(stateWith(VpnStatus::Connected)).title, QStringLiteral("VPN подключён"));
    EXPECT_EQ(statusBarView(failed).subtitle, QStringLiteral("Попробуйте ещё раз"));
}
