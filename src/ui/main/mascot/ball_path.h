#pragma once

#include <QPointF>
#include <QSizeF>

namespace talvik {

// The playing cat's animation is drawn in a frame of 1070 x 456 units; its
// ball is 102 units across and rests centred at (361, 336).
inline constexpr double ballFrameWidth = 1070;
inline constexpr double ballFrameHeight = 456;
inline constexpr double ballDiameter = 102;
inline constexpr QPointF ballRest {361, 336};

// Where the ball is at progress t (0 to 1) of the playing loop, in the
// animation's frame, and how far it has rolled (negative to the left).
struct BallSample {
    QPointF centre;
    double rolled = 0;
};

// At rest outside 63/121..117/121 of the loop; in between the ball rolls
// 309 units to the left and back on a cosine, furthest at the middle.
BallSample ballSample(double t);

// The turn of a ball that rolled `rolled` units without slipping, in
// radians: rolled / 51, anticlockwise (negative) when rolling to the left.
double ballAngle(double rolled);

// The ball on screen for an animation drawn scaled to fit `area`, keeping its
// proportions and centred.
struct BallPlacement {
    QPointF topLeft;
    double diameter = 0;
    double angle = 0;
};

BallPlacement placeBall(QSizeF area, double t);

} // namespace talvik
