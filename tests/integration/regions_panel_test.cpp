// The regions panel's favourites against a real talvik-service over TLS on
// loopback: a favourite change is made on the backend and shows when the list
// comes back; a refused change says so and leaves the list alone.

#include "app/main_view/main_view_state.h"
#include "fake_tunnel_view.h"
#include "l10n/l10n.h"
#include "platform/fake/fake_tunnel_plugin.h"
#include "platform/fake/memory_preferences_store.h"
#include "platform/fake/memory_secure_store.h"
#include "platform/qt/event_loop_clock.h"
#include "services/auth_notifier.h"
#include "services/auth_service.h"
#include "services/tcp_ping.h"
#include "ui/main/regions/regions_panel_model.h"

#include "local_backend.h"
#include "local_service.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

// A signed-in account with the panel on top of the real API. The tests act on the panel but read
// the favourite flag from the view's region list, which fetchRegions fills from the service.
class RegionsPanelWithService : public ::testing::Test {
protected:
    static void SetUpTestSuite() { trustTestCertificateAuthority(); }

    void SetUp() override
    {
        AuthNotifier signIn(auth, *local.api, *local.probe);
        while (signIn.isRestoring())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        test::waitFor(signIn.requestEmailCode(QStringLiteral("regions@example.test")));
        const QString code = service.latestCode(QStringLiteral("regions@example.test"));
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs with panel
        // still null.
        ASSERT_TRUE(test::waitFor(signIn.loginWithEmailCode(QStringLiteral("regions@example.test"), code)));
        ApiClient *api = local.api.get();
        panel = std::make_unique<RegionsPanelModel>(RegionsPanelModel::Dependencies {
            .view = view,
            .tunnel = tunnel,
            .clock = clock,
            .setFavourite = [api](QString slug, bool on) {
                return on ? api->addRegionFavourite(slug) : api->removeRegionFavourite(slug);
            },
            .probe = [this](QString host) { return tcpPing(host, clock); },
        });
        // The tests look regions up by slug at once, so the list has to be there first.
        waitUntil([this] { return panel->phase() == RegionsPanelModel::Phase::Data; });
    }

    // ASSERT leaves only this function: after a time-out the failure is recorded, and the caller
    // goes on with its next line.
    static void waitUntil(const std::function<bool()> &done) { ASSERT_TRUE(test::spinUntil(done)); }

    // An unknown slug is recorded with ADD_FAILURE because ASSERT cannot be used in a function
    // that returns a value.
    bool isFavourite(const QString &slug)
    {
        for (const Region &region : view.regionsProvider().peek().items)
            if (region.slug() == slug)
                return region.isFavourite();
        ADD_FAILURE() << "no region " << slug.toStdString();
        return false;
    }

    // Returns a copy, which stays valid when a refetch replaces the list. An unknown slug gives a
    // default-made Region and records no failure.
    Region regionNamed(const QString &slug)
    {
        for (const Region &region : view.regionsProvider().peek().items)
            if (region.slug() == slug)
                return region;
        return {};
    }

    LocalService service;
    MemorySecureStore secure;
    MemoryPreferencesStore preferences;
    FakeTunnelPlugin plugin;
    EventLoopClock clock;
    AuthService auth {secure};
    test::LocalBackend local {service, secure, preferences, plugin, clock, {service.healthUrl()}};
    MainViewState view {MainViewState::Dependencies {
        .fetchRegions = [this] { return local.api->getRegions(); },
        .fetchServers = [this] { return local.api->getServers(); },
        .applicationVersion = QString(),
    }};
    screens::FakeTunnelView tunnel;
    // Declared last so that it is destroyed first, while the API, clock, view and tunnel it was
    // given still exist.
    std::unique_ptr<RegionsPanelModel> panel;
};

TEST_F(RegionsPanelWithService, AFavouriteShowsWhenTheListComesBack)
{
    const QString slug = QStringLiteral("nl-amsterdam");
    ASSERT_FALSE(isFavourite(slug));
    panel->toggleFavourite(regionNamed(slug));
    // Both conditions are needed: just after the toggle refetching can still be false, and then
    // the old flag keeps the wait going.
    waitUntil([&] { return !view.regionsProvider().peek().refetching && isFavourite(slug); });
    EXPECT_EQ(service.waitForRequestCount("POST", "/v1/regions/nl-amsterdam/favourite", 1), 1);

    // The region is looked up again so that the panel gets it with the flag now set; this time the
    // toggle must send DELETE.
    panel->toggleFavourite(regionNamed(slug));
    waitUntil([&] { return !view.regionsProvider().peek().refetching && !isFavourite(slug); });
    EXPECT_EQ(service.waitForRequestCount("DELETE", "/v1/regions/nl-amsterdam/favourite", 1), 1);
}

TEST_F(RegionsPanelWithService, ARefusedChangeSaysSoAndKeepsTheList)
{
    service.addFault({{"method", "POST"}, {"path", "/v1/regions/de-frankfurt/favourite"}, {"status", 500}});
    // SetUp has already fetched the list, so the final count is compared with this starting value,
    // not with zero. The fault matches POST alone, so a refetch would still be counted.
    const int listRequests = service.requestCount("GET", "/v1/regions");
    // The spy is connected before the toggle so that no message can be missed.
    QSignalSpy messages(panel.get(), &RegionsPanelModel::message);
    panel->toggleFavourite(regionNamed(QStringLiteral("de-frankfurt")));
    ASSERT_TRUE(messages.wait(10000));
    EXPECT_EQ(messages[0][0].toString(), l10n().text("regions_favourites_failed"));
    EXPECT_FALSE(isFavourite(QStringLiteral("de-frankfurt")));
    EXPECT_FALSE(view.regionsProvider().peek().refetching);
    EXPECT_EQ(service.requestCount("GET", "/v1/regions"), listRequests);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The expected message comes from l10n() as well, so the language is set once, before the
    // tests run.
    detail::setCurrentLanguage(AppLanguage::English);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
