#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace talvik {

// The ball's place, size and turn on screen for the playing animation drawn
// in an area of `areaWidth` x `areaHeight`, at `progress` of its loop.
class BallTrack : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double areaWidth READ areaWidth WRITE setAreaWidth NOTIFY placed)
    Q_PROPERTY(double areaHeight READ areaHeight WRITE setAreaHeight NOTIFY placed)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY placed)
    Q_PROPERTY(double x READ x NOTIFY placed)
    Q_PROPERTY(double y READ y NOTIFY placed)
    Q_PROPERTY(double diameter READ diameter NOTIFY placed)
    // In radians; negative is anticlockwise.
    Q_PROPERTY(double angle READ angle NOTIFY placed)

public:
    using QObject::QObject;

    double areaWidth() const { return m_areaWidth; }
    void setAreaWidth(double width);
    double areaHeight() const { return m_areaHeight; }
    void setAreaHeight(double height);
    double progress() const { return m_progress; }
    void setProgress(double progress);

    double x() const { return m_x; }
    double y() const { return m_y; }
    double diameter() const { return m_diameter; }
    double angle() const { return m_angle; }

signals:
    void placed();

private:
    void place();

    double m_areaWidth = 0;
    double m_areaHeight = 0;
    double m_progress = 0;
    double m_x = 0;
    double m_y = 0;
    double m_diameter = 0;
    double m_angle = 0;
};

} // namespace talvik
