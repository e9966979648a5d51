/*
 * Turns an area size and a loop progress into the ball's placement for QML. Each setter that sees
 * a new value recomputes the results through place, which stores them before its one signal
 * announces inputs and results alike.
 */
#include "ball_track.h"

#include "ball_path.h"

namespace talvik {

void BallTrack::setAreaWidth(double width)
{
    if (width == m_areaWidth)
        return;
    m_areaWidth = width;
    place();
}

void BallTrack::setAreaHeight(double height)
{
    if (height == m_areaHeight)
        return;
    m_areaHeight = height;
    place();
}

void BallTrack::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    place();
}

void BallTrack::place()
{
    const BallPlacement ball = placeBall(QSizeF(m_areaWidth, m_areaHeight), m_progress);
    m_x = ball.topLeft.x();
    m_y = ball.topLeft.y();
    m_diameter = ball.diameter;
    m_angle = ball.angle;
    emit placed();
}

} // namespace talvik
