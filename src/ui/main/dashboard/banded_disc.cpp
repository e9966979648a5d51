/*
 * Paints a disc with a repeating radial gradient and a border, centred in the item and as wide as
 * its shorter side. A change of size, period or border width asks for a repaint, and paint()
 * derives everything from the current values.
 */
#include "ui/main/dashboard/banded_disc.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace talvik {

namespace {

const QColor bandStart(QStringLiteral("#FFFFFF"));
const QColor bandMiddle(QStringLiteral("#EEF8F8"));
const QColor bandAfterStep(QStringLiteral("#E3F5F5"));
const QColor border(QStringLiteral("#F7F7F7"));

} // namespace

BandedDisc::BandedDisc(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The painted image is kept between frames; a new size repaints it.
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void BandedDisc::setPeriod(double period)
{
    if (qFuzzyCompare(period, m_period))
        return;
    m_period = period;
    emit appearanceChanged();
    update();
}

void BandedDisc::setBorderWidth(double width)
{
    if (qFuzzyCompare(width, m_borderWidth))
        return;
    m_borderWidth = width;
    emit appearanceChanged();
    update();
}

void BandedDisc::paint(QPainter *painter)
{
    const double diameter = std::min(width(), height());
    if (diameter <= 0 || m_period <= 0)
        return;
    const QPointF centre(width() / 2, height() / 2);
    // With a diameter of 300 and a period of 0.2 the gradient radius is 60, so the pattern repeats
    // 2.5 times out to the edge at 150.
    QRadialGradient bands(centre, diameter * m_period);
    bands.setSpread(QGradient::RepeatSpread);
    bands.setColorAt(0.0, bandStart);
    bands.setColorAt(0.5, bandMiddle);
    // Two stops this close make the colour jump instead of blending.
    bands.setColorAt(0.5001, bandAfterStep);
    bands.setColorAt(1.0, bandStart);

    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(border, m_borderWidth));
    painter->setBrush(bands);
    // The pen is centred on the outline, so pulling the radius in by half its width keeps the
    // border inside the item.
    const double inset = m_borderWidth / 2;
    painter->drawEllipse(centre, diameter / 2 - inset, diameter / 2 - inset);
}

} // namespace talvik
