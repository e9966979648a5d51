#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace talvik {

// One stroked ring of the pulse around the mascot.
struct PulseRing {
    double radius;
    double opacity;
    double lineWidth;
};

// The rings for a curved animation value (0 to 1): three rings follow one
// another a quarter apart, each growing from radius 80 to 135 while it fades;
// a ring whose share is still 0 is not drawn.
QList<PulseRing> pulseRings(double curvedValue, bool done);

// Paints the pulse rings around the centre of its area and, over them, a
// faint disc of radius 90: green once the preparing sequence is done, the
// accent colour before. Repaints when the value or the done flag changes.
class PulseRings : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool done READ done WRITE setDone NOTIFY doneChanged)

public:
    static inline const QColor accent {0x19, 0xD3, 0xC5};
    static inline const QColor green {0x18, 0xC3, 0x7E};

    explicit PulseRings(QQuickItem *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    bool done() const { return m_done; }
    void setDone(bool done);

    void paint(QPainter *painter) override;

signals:
    void valueChanged();
    void doneChanged();

private:
    double m_value = 0;
    bool m_done = false;
};

} // namespace talvik
