import QtQuick
import QtQuick.Shapes

// A Shape with smooth edges on every renderer. With a graphics card it is
// drawn into a multisampled layer, as a card draws shapes without smoothing.
// The software renderer smooths shapes itself, and there a layer only costs:
// it marks the layer's picture changed on every frame drawn, so each layered
// icon would be painted again, and would split the area to repaint, whenever
// anything in the window moves.
Shape {
    antialiasing: true
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.samples: 4
}
