/*
 * Loads the main screen's QML in a real engine over fake services and checks how the tab state,
 * the regions panel and the latency probes depend on each other. The fixture puts a counter around
 * the probe, so a rise in the count shows that regions were measured again. Tests set the shared
 * tab state or send a control's signal, then compare what the panel reports.
 */
#include "fake_main_view.h"
#include "fake_shell.h"
#include "fake_tunnel_view.h"
#include "main_screen_scene.h"
#include "ui/main/regions/regions_panel_model.h"
#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace talvik;
using namespace talvik::screens;

namespace {


// The main screen over scripted lists whose probe counts what it measures.
class MainScreenTest : public ::testing::Test {
protected:
    MainScreenTest()
        : shell(FakeShell::processWide())
        , check(shell.checkThatNeverEnds())
        , mainView(shell.clock())
    {
        QmlServices services = shell.services(*check, mainView, tunnel);
        // Must be replaced before prepareUserInterface receives the services. Each call is counted
        // and then handed to the fake's own probe, so the latencies stay the fake's.
        services.latencyProbe = [this](QString host) {
            ++probes;
            return mainView.probe(host);
        };
        prepareUserInterface(engine, services);
        engine.loadData(test::kMainScreenSceneQml);
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        QCoreApplication::processEvents();
    }

    // Null when the window holds no panel. A kept result also turns null once its panel is
    // deleted.
    QPointer<RegionsPanelModel> panel() const { return window->findChild<RegionsPanelModel *>(); }
    void selectTab(int tab)
    {
        mainView.state().mainNavTabProvider().setValue(tab);
        QCoreApplication::processEvents();
    }

    FakeShell &shell;
    std::unique_ptr<UpdateCheck> check;
    FakeMainView mainView;
    FakeTunnelView tunnel;
    int probes = 0;
    // Declared after the fakes, so it is destroyed before them, together with the QML objects that
    // use them.
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};

TEST_F(MainScreenTest, TheRegionsPanelSurvivesTheFavouritesTabAndIsMadeAnewAfterTheSettings)
{
    ASSERT_NE(window, nullptr);
    const int measured = int(FakeMainView::sampleRegions().size());
    QPointer<RegionsPanelModel> first = panel();
    ASSERT_TRUE(first);
    EXPECT_EQ(probes, measured);

    selectTab(1);
    EXPECT_EQ(panel(), first);
    EXPECT_EQ(first->tab(), 1);
    selectTab(0);
    EXPECT_EQ(panel(), first);
    EXPECT_EQ(probes, measured) << "switching between regions and favourites does not ping again";

    selectTab(2);
    // Delivers pending deleteLater calls, which processEvents leaves waiting when no event loop is
    // running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the settings take the panel's place";
    EXPECT_FALSE(panel());

    selectTab(0);
    ASSERT_TRUE(panel());
    EXPECT_EQ(probes, 2 * measured) << "a new panel pings again";
}

TEST(MainScreenLists, TheRowsReplaceTheSpinnerWhenTheListArrivesLater)
{
    FakeShell &shell = FakeShell::processWide();
    auto check = shell.checkThatNeverEnds();
    FakeMainView mainView(shell.clock());
    // Has to be set before the scene loads, so the test builds its own engine: the fixture's
    // constructor loads the scene at once.
    mainView.answer = FakeMainView::Answer::Never;
    FakeTunnelView tunnel;
    const QmlServices services = shell.services(*check, mainView, tunnel);
    QQmlApplicationEngine engine;
    prepareUserInterface(engine, services);
    engine.loadData(test::kMainScreenSceneQml);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    ASSERT_NE(window, nullptr);
    auto *list = window->findChild<QQuickItem *>(QStringLiteral("regionList"));
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->isVisible());

    mainView.regions.removeLast();
    shell.clock().advance(std::chrono::hours(25));
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->isVisible());
    EXPECT_GT(list->property("count").toInt(), 0);
}

TEST_F(MainScreenTest, TheRailSelectsTheTabItShows)
{
    ASSERT_NE(window, nullptr);
    auto *favourites = window->findChild<QQuickItem *>(QStringLiteral("rail-favourites"));
    ASSERT_TRUE(favourites);
    // Sends the signal without a mouse event; the shared state, the rail entry and the panel must
    // then agree on tab 1.
    QMetaObject::invokeMethod(favourites, "clicked");
    EXPECT_EQ(mainView.state().mainNavTabProvider().value(), 1);
    EXPECT_TRUE(favourites->property("selected").toBool());
    EXPECT_EQ(panel()->tab(), 1);
}

} // namespace
