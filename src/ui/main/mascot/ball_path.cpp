/*
 * Maps a progress through the playing loop to the ball's position, size and turn in a given area.
 * placeBall fits the animation's frame into the area and combines ballSample with ballAngle;
 * nothing is stored between calls.
 */
#include "ball_path.h"

#include <algorithm>
#include <numbers>
#include <cmath>

namespace talvik {

namespace {

constexpr double rollStart = 63.0 / 121;
constexpr double rollEnd = 117.0 / 121;
constexpr double rollReach = 309;

} // namespace

BallSample ballSample(double t)
{
    if (t < rollStart || t > rollEnd)
        return {ballRest, 0};
    const double p = (t - rollStart) / (rollEnd - rollStart);
    // At p = 0.5 the cosine is -1, so x = 361 - 309 = 52; at p = 0 and p = 1 it is 361 again,
    // which joins the rest position without a jump.
    const double x = ballRest.x() - (1 - std::cos(2 * std::numbers::pi * p)) * 0.5 * rollReach;
    return {QPointF(x, ballRest.y()), x - ballRest.x()};
}

double ballAngle(double rolled)
{
    return rolled / (ballDiameter / 2);
}

BallPlacement placeBall(QSizeF area, double t)
{
    const double scale = std::min(area.width() / ballFrameWidth, area.height() / ballFrameHeight);
    const QPointF margin((area.width() - ballFrameWidth * scale) / 2, (area.height() - ballFrameHeight * scale) / 2);
    const BallSample sample = ballSample(t);
    const double diameter = ballDiameter * scale;
    const QPointF centre = margin + sample.centre * scale;
    return {centre - QPointF(diameter / 2, diameter / 2), diameter, ballAngle(sample.rolled)};
}

} // namespace talvik
