#include "ui/main/mascot/repeating_controller.h"
#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include "services/vpn_state.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using namespace talvik;

namespace {

VpnState withStatus(VpnStatus status)
{
    const Region germany = Region().copyWith({.slug = QStringLiteral("de"), .countryCode = QStringLiteral("DE")});
    return VpnState().copyWith({.status = status, .region = germany});
}

// The mascot alone in a window, as the dashboard places it.
class CatAnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prepareUserInterface(engine, QmlServices {});
        engine.loadData("import QtQuick\nimport Talvik.Main\n"
                        "Window { width: 300; height: 300; visible: true\n"
                        "  CatAnimation { objectName: 'cat'; anchors.fill: parent } }");
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        cat = window->findChild<QQuickItem *>(QStringLiteral("cat"));
        ASSERT_TRUE(cat);
        auto *mascot = cat->findChild<QObject *>(QStringLiteral("catMascot"));
        ASSERT_TRUE(mascot);
        loop = mascot->property("controller").value<QObject *>();
        ASSERT_TRUE(loop);
    }

    void show(VpnStatus status) { cat->setProperty("vpnState", QVariant::fromValue(withStatus(status))); }
    double progress() const { return loop->property("progress").toDouble(); }
    bool running() const { return loop->property("running").toBool(); }

    // The player of the repeating cats advances its frames on a timer of its own.
    bool playerTicking() const
    {
        auto *player = cat->findChild<QQuickItem *>(QStringLiteral("catPlayer"));
        const auto timers = player ? player->findChildren<QTimer *>() : QList<QTimer *>();
        return std::any_of(timers.begin(), timers.end(), [](const QTimer *t) { return t->isActive(); });
    }

    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    QQuickItem *cat = nullptr;
    QObject *loop = nullptr;
};

} // namespace

// Given through the item's vpnState, connecting starts the loop from the
// start and leaving connected stops it back at the start.
TEST_F(CatAnimationTest, LoopFollowsTheStatusGiven)
{
    EXPECT_FALSE(running());
    show(VpnStatus::Connected);
    EXPECT_TRUE(running());
    QTRY_VERIFY_WITH_TIMEOUT(progress() > 0.05, 3000);

    show(VpnStatus::Error);
    EXPECT_FALSE(running());
    EXPECT_EQ(progress(), 0);
    QTest::qWait(100);
    EXPECT_EQ(progress(), 0);
}

// Hidden in the tray or minimised, the playing loop stands still where it
// is and goes on from there once the window is back.
TEST_F(CatAnimationTest, PlayingLoopStandsStillWhileHidden)
{
    show(VpnStatus::Connected);
    QTRY_VERIFY_WITH_TIMEOUT(progress() > 0.02, 3000);

    for (const auto &away : {+[](QQuickWindow *w) { w->hide(); }, +[](QQuickWindow *w) { w->showMinimized(); }}) {
        away(window);
        const double stopped = progress();
        QTest::qWait(300);
        EXPECT_EQ(progress(), stopped);
        EXPECT_TRUE(running()) << "paused, not stopped";

        window->showNormal();
        QTRY_VERIFY_WITH_TIMEOUT(progress() != stopped, 3000);
    }
}

// The idle cat repeats on its own while the window is on screen and stops
// drawing frames while it is hidden.
TEST_F(CatAnimationTest, RepeatingCatPausesWhileHidden)
{
    QTRY_VERIFY_WITH_TIMEOUT(playerTicking(), 5000);
    window->hide();
    EXPECT_FALSE(playerTicking());
    window->show();
    EXPECT_TRUE(playerTicking());
}

// The playing loop lasts as long as the playing cat's own animation (121
// frames at 30 a second), so the cat and its ball move at the drawn pace, and
// it moves from frame to frame: the picture changes only when the cat does.
TEST_F(CatAnimationTest, PlayingLoopKeepsThePaceOfTheAnimationsFrames)
{
    show(VpnStatus::Connected);
    auto *player = cat->findChild<QQuickItem *>(QStringLiteral("catPlayer"));
    ASSERT_TRUE(player);
    // The player has read the animation once it knows its frame.
    QTRY_VERIFY_WITH_TIMEOUT(player->property("frameWidth").toDouble() > 0, 5000);
    EXPECT_EQ(loop->property("period").toInt(), 4033);
    EXPECT_EQ(loop->property("steps").toInt(), 121);

    // Every place the running loop takes is a whole frame.
    auto *repeating = qobject_cast<RepeatingController *>(loop);
    ASSERT_TRUE(repeating);
    QList<double> places;
    QObject::connect(repeating, &RepeatingController::progressChanged, window,
                     [&] { places.append(repeating->progress()); });
    QTRY_VERIFY_WITH_TIMEOUT(places.size() >= 4, 3000);
    for (const double place : places) {
        const double frames = place * 121;
        EXPECT_NEAR(frames, std::round(frames), 1e-6) << place;
    }
}
