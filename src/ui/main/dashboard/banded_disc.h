#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace talvik {

// The connection circle's outer disc: concentric bands (a radial gradient
// repeating every `period` of the diameter, each band from white to a pale
// teal and, after a hard step, from a deeper teal back to white) inside a
// thin light border. Painted into a cached image that is redrawn only when
// the size changes, never per frame.
class BandedDisc : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double period READ period WRITE setPeriod NOTIFY appearanceChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY appearanceChanged)

public:
    explicit BandedDisc(QQuickItem *parent = nullptr);

    // One band's width as a fraction of the diameter.
    double period() const { return m_period; }
    void setPeriod(double period);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);

    void paint(QPainter *painter) override;

signals:
    void appearanceChanged();

private:
    double m_period = 0.2;
    double m_borderWidth = 1.5;
};

} // namespace talvik
