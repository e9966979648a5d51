import QtQuick
import QtQuick.Shapes
import Talvik.Components

// A small shaded globe: a picture on a disc turned by `angle` radians about
// its centre, under edge shading, a broad highlight and a specular spot, with
// a soft shadow below. While the globe rolls only the picture's turn and the
// globe's place change (a turned disc is still the same disc), so the shadow
// and the shading are each kept as one picture (a layer), painted when their
// size changes and only copied on a tick: the software renderer would
// otherwise fill every gradient again on each of the loop's frames.
Item {
    id: globe

    // The picture: scaled down to fit the disc (never enlarged), centred, on
    // a dark fill that is all there is while it loads, fails or is not given.
    property url source
    property real angle: 0
    property real diameter: 100
    readonly property real radius: diameter / 2

    width: diameter
    height: diameter

    // Black at 30 %, offset 0.18 R down, blurred by 0.3 R and spread by
    // 0.02 R: a disc fading out across the blur around its edge.
    Shape {
        id: shadow

        layer.enabled: true
        layer.smooth: true

        readonly property real inner: globe.radius * 1.02
        readonly property real outer: inner + globe.radius * 0.3

        x: globe.radius - outer
        y: globe.radius - outer + globe.radius * 0.18
        width: 2 * outer
        height: 2 * outer

        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: shadow.outer
                centerY: shadow.outer
                centerRadius: shadow.outer
                focalX: shadow.outer
                focalY: shadow.outer
                GradientStop { position: 0; color: AppTheme.tint(AppTheme.shade, 0.3) }
                GradientStop { position: (shadow.inner - globe.radius * 0.3) / shadow.outer; color: AppTheme.tint(AppTheme.shade, 0.3) }
                GradientStop { position: shadow.inner / shadow.outer; color: AppTheme.tint(AppTheme.shade, 0.15) }
                GradientStop { position: 1; color: "transparent" }
            }
            PathAngleArc {
                centerX: shadow.outer
                centerY: shadow.outer
                radiusX: shadow.outer
                radiusY: shadow.outer
                sweepAngle: 360
            }
        }
    }

    // Loads the picture through the image cache, where the mascot put it
    // ahead of time; the disc paints it.
    Image {
        id: flag
        visible: false
        source: globe.source
        asynchronous: true
        cache: true
        onStatusChanged: picture.requestPaint()
    }

    Canvas {
        id: picture
        anchors.fill: parent
        rotation: globe.angle * 180 / Math.PI
        onWidthChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, width / 2, 0, 2 * Math.PI);
            ctx.closePath();
            ctx.clip();
            ctx.fillStyle = AppTheme.globeFill;
            ctx.fillRect(0, 0, width, height);
            if (flag.status !== Image.Ready || flag.implicitWidth <= 0)
                return;
            const scale = Math.min(1, width / flag.implicitWidth, height / flag.implicitHeight);
            const w = flag.implicitWidth * scale;
            const h = flag.implicitHeight * scale;
            ctx.drawImage(flag, (width - w) / 2, (height - h) / 2, w, h);
        }
    }

    // The shading layers, each a disc (or the spot's square) with a radial
    // gradient; positions are in the disc's own coordinates.
    component Shading: Shape {
        id: shading

        property real centreX: shading.width / 2
        property real centreY: shading.width / 2
        property real gradientRadius: shading.width / 2
        default property alias stops: gradient.stops

        anchors.fill: parent

        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                id: gradient
                centerX: shading.centreX
                centerY: shading.centreY
                centerRadius: shading.gradientRadius
                focalX: shading.centreX
                focalY: shading.centreY
            }
            PathAngleArc {
                centerX: shading.width / 2
                centerY: shading.width / 2
                radiusX: shading.width / 2
                radiusY: shading.width / 2
                sweepAngle: 360
            }
        }
    }

    // The shading over the picture, kept as one layer.
    Item {
        anchors.fill: parent
        layer.enabled: true
        layer.smooth: true

        // Edge shading: darker towards the rim.
        Shading {
            gradientRadius: globe.radius * 0.95
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.55; color: "transparent" }
            GradientStop { position: 1; color: AppTheme.tint(AppTheme.shade, 0.45) }
        }

        // Broad highlight from the upper left, at (-0.45, -0.55) of the disc.
        Shading {
            centreX: globe.radius * 0.55
            centreY: globe.radius * 0.45
            gradientRadius: globe.radius * 0.55
            GradientStop { position: 0; color: AppTheme.tint(AppTheme.gloss, 0.55) }
            GradientStop { position: 0.5; color: AppTheme.tint(AppTheme.gloss, 0.08) }
            GradientStop { position: 1; color: "transparent" }
        }

        // Specular spot: a square 18 % of the disc at the highlight's centre.
        Shape {
            id: spot

            readonly property real side: globe.diameter * 0.18

            x: globe.radius * 0.55 - side / 2
            y: globe.radius * 0.45 - side / 2
            width: side
            height: side

            ShapePath {
                strokeWidth: -1
                fillGradient: RadialGradient {
                    centerX: spot.side / 2
                    centerY: spot.side / 2
                    centerRadius: spot.side / 2
                    focalX: spot.side / 2
                    focalY: spot.side / 2
                    GradientStop { position: 0; color: AppTheme.tint(AppTheme.gloss, 0.85) }
                    GradientStop { position: 1; color: "transparent" }
                }
                startX: 0
                startY: 0
                PathLine { x: spot.side; y: 0 }
                PathLine { x: spot.side; y: spot.side }
                PathLine { x: 0; y: spot.side }
                PathLine { x: 0; y: 0 }
            }
        }
    }
}
