#include "ui/main/mascot/ball_path.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace talvik;

// The ball rests outside 63/121..117/121 of the loop and rolls 309 units to
// the left and back in between, turning as if it did not slip.
TEST(BallPath, RestsThenRollsLeftAndBack)
{
    const struct {
        const char *what;
        double t;
        double x;
        double rolled;
    } cases[] = {
        {"start of the loop", 0, 361, 0},
        {"half-way through the loop, still resting", 0.5, 361, 0},
        {"just before the push", 62.99 / 121, 361, 0},
        {"the push begins", 63.0 / 121, 361, 0},
        {"a sixth of the way", 72.0 / 121, 283.75, -77.25},
        {"furthest left", 90.0 / 121, 52, -309},
        {"back home", 117.0 / 121, 361, 0},
        {"after the roll", 118.0 / 121, 361, 0},
        {"end of the loop", 1, 361, 0},
    };
    for (const auto &c : cases) {
        const BallSample sample = ballSample(c.t);
        EXPECT_NEAR(sample.centre.x(), c.x, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(sample.centre.y(), 336) << c.what;
        EXPECT_NEAR(sample.rolled, c.rolled, 1e-9) << c.what;
    }
    EXPECT_NEAR(ballAngle(ballSample(90.0 / 121).rolled), -309.0 / 51, 1e-12);
    // One whole turn after rolling its own circumference.
    EXPECT_NEAR(ballAngle(-std::numbers::pi * 102), -2 * std::numbers::pi, 1e-12);
}

// The animation's 1070 x 456 frame is fitted into the area and centred; the
// ball keeps its place in the frame.
TEST(BallPath, PlacedInTheFittedFrame)
{
    const struct {
        const char *what;
        QSizeF area;
        double t;
        QPointF topLeft;
        double diameter;
    } cases[] = {
        {"exact frame at half size", {535, 228}, 0, {155, 142.5}, 51},
        {"taller area: margin above", {1070, 600}, 0, {310, 357}, 102},
        {"wider area: margin at the left", {1270, 456}, 0, {410, 285}, 102},
        {"furthest left at half size", {535, 228}, 90.0 / 121, {0.5, 142.5}, 51},
    };
    for (const auto &c : cases) {
        const BallPlacement ball = placeBall(c.area, c.t);
        EXPECT_NEAR(ball.topLeft.x(), c.topLeft.x(), 1e-9) << c.what;
        EXPECT_NEAR(ball.topLeft.y(), c.topLeft.y(), 1e-9) << c.what;
        EXPECT_NEAR(ball.diameter, c.diameter, 1e-9) << c.what;
    }
    EXPECT_NEAR(placeBall({535, 228}, 90.0 / 121).angle, -309.0 / 51, 1e-12);
}
