/*
 * Turns one animation value and a done flag into at most three fading circles and paints them with
 * a faint disc of the same colour. The setters store a changed input, emit its signal and ask for
 * a repaint; paint() then works out the rings afresh from the two stored values.
 */
#include "pulse_rings.h"

#include <QPainter>

#include <algorithm>

namespace talvik {

QList<PulseRing> pulseRings(double curvedValue, bool done)
{
    QList<PulseRing> rings;
    for (int i = 0; i < 3; ++i) {
        // A value of 0.5 gives shares 0.5, 0.25 and 0, so two rings come out, with radii 107.5 and
        // 93.75. At 1 the first ring has faded out while the third is only at share 0.5.
        const double share = std::clamp(curvedValue - 0.25 * i, 0.0, 1.0);
        if (share == 0)
            continue;
        rings.append({80 + 55 * share, (1 - share) * (done ? 0.3 : 0.18), done ? 2.0 : 1.5});
    }
    return rings;
}

PulseRings::PulseRings(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PulseRings::setValue(double value)
{
    if (m_value == value)
        return;
    m_value = value;
    emit valueChanged();
    update();
}

void PulseRings::setDone(bool done)
{
    if (m_done == done)
        return;
    m_done = done;
    emit doneChanged();
    update();
}

void PulseRings::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2, height() / 2);
    const QColor colour = m_done ? green : accent;
    for (const PulseRing &ring : pulseRings(m_value, m_done)) {
        QColor stroke = colour;
        stroke.setAlphaF(float(ring.opacity));
        painter->setPen(QPen(stroke, ring.lineWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(centre, ring.radius, ring.radius);
    }
    QColor disc = colour;
    disc.setAlphaF(0.1f);
    painter->setPen(Qt::NoPen);
    painter->setBrush(disc);
    painter->drawEllipse(centre, 90.0, 90.0);
}

} // namespace talvik
