/*
 * Rewrites SVG text so that Qt's renderer draws two features it does not handle itself: markers on
 * the middle vertices of a path, and radial gradients without a radius. Input with neither goes
 * back byte for byte; otherwise it is parsed, changed in the document tree and written out again.
 * For markers, the path data is reduced to its vertices and a shifted copy of the marker's content
 * is placed at each inner one. Marker uses that this simple copying cannot reproduce end with an
 * error text and no output, rather than with a wrong picture.
 */
#include "svg_compat.h"

#include <QDomDocument>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRegularExpression>

namespace {

// The vertices of a path of straight segments, in order; a closing "z" adds
// the subpath's start again. Nothing for a path with curves or arcs.
std::optional<QList<QPointF>> polylineVertices(const QString &d)
{
    // Splits the path data into commands, numbers and separators. Numbers may touch, so "10-5"
    // gives 10 and -5. The final "." catches any other character, which then fails as a number
    // below. For example, "m10 20h5v5z" ends as (10,20), (15,20), (15,25), (10,20).
    static const QRegularExpression token(
        QStringLiteral(R"([MmLlHhVvZz]|[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?|[\s,]+|.)"));
    QList<QPointF> vertices;
    QList<double> numbers;
    QChar command;
    QPointF current, subpathStart;

    // Applies the numbers gathered for the pending command; a command's
    // numbers may repeat it ("h61 61", or pairs after "m" meaning "l").
    const auto flush = [&]() -> bool {
        const bool relative = command.isLower();
        const QChar kind = command.toUpper();
        const int arity = kind == QLatin1Char('H') || kind == QLatin1Char('V') ? 1 : 2;
        // A close takes no numbers, and the main loop has already added its vertex.
        if (kind == QLatin1Char('Z'))
            return numbers.isEmpty();
        // A command without numbers, or a pair with one half missing, makes the path unreadable.
        if (numbers.isEmpty() || numbers.size() % arity != 0)
            return false;
        for (qsizetype i = 0; i < numbers.size(); i += arity) {
            QPointF next = current;
            if (kind == QLatin1Char('H'))
                next.setX(relative ? current.x() + numbers[i] : numbers[i]);
            else if (kind == QLatin1Char('V'))
                next.setY(relative ? current.y() + numbers[i] : numbers[i]);
            else
                next = relative ? current + QPointF(numbers[i], numbers[i + 1])
                                : QPointF(numbers[i], numbers[i + 1]);
            // Later pairs of a move are lines, so they must not shift the point that a close
            // returns to.
            if (kind == QLatin1Char('M') && i == 0)
                subpathStart = next;
            current = next;
            vertices.append(next);
        }
        numbers.clear();
        return true;
    };

    for (auto it = token.globalMatch(d); it.hasNext();) {
        const QString t = it.next().captured();
        if (t.trimmed().remove(QLatin1Char(',')).isEmpty())
            continue;
        if (t.size() == 1 && QStringLiteral("MmLlHhVvZz").contains(t)) {
            // Numbers come after their command, so the previous command can be applied only when
            // the next one appears.
            if (!command.isNull() && !flush())
                return std::nullopt;
            command = t.at(0);
            if (command.toUpper() == QLatin1Char('Z')) {
                // Later relative commands continue from the start of the subpath.
                current = subpathStart;
                vertices.append(current);
            }
            continue;
        }
        bool ok = false;
        const double value = t.toDouble(&ok);
        if (!ok || command.isNull())
            return std::nullopt; // a curve, an arc or garbage
        numbers.append(value);
    }
    // No further command follows to trigger the last one, so it is applied here.
    if (!command.isNull() && !flush())
        return std::nullopt;
    return vertices;
}

QList<QDomElement> elementsNamed(const QDomDocument &document, const QString &name)
{
    // The DOM's node list follows changes to the document. This copy does not, so callers can
    // remove elements while going through it; its items still refer to the real elements.
    QList<QDomElement> out;
    const QDomNodeList nodes = document.elementsByTagName(name);
    for (int i = 0; i < nodes.size(); ++i)
        out.append(nodes.at(i).toElement());
    return out;
}

// Searches below the root, not the root itself, and lists a parent before its descendants. The
// finished list lets the caller insert elements while looping.
QList<QDomElement> elementsWithAttribute(const QDomElement &root, const QString &attribute)
{
    QList<QDomElement> out;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.hasAttribute(attribute))
            out.append(e);
        out.append(elementsWithAttribute(e, attribute));
    }
    return out;
}

// Gives an error text, or an empty one when every marker was expanded.
QString expandMidMarkers(QDomDocument &document)
{
    QMap<QString, QDomElement> markers;
    const QList<QDomElement> markerElements = elementsNamed(document, QStringLiteral("marker"));
    for (const QDomElement &marker : markerElements) {
        // These attributes alter a marker's scale, clipping or direction, and the copies below are
        // only shifted.
        for (const char *unsupported : {"viewBox", "orient", "markerUnits"}) {
            if (marker.hasAttribute(QLatin1String(unsupported)))
                return QStringLiteral("marker '%1' has %2").arg(marker.attribute("id"), unsupported);
        }
        markers.insert(marker.attribute(QStringLiteral("id")), marker);
    }

    // Accepts just the form "url(#id)"; anything else captures an empty id.
    static const QRegularExpression reference(QStringLiteral(R"(^url\(#([^)]+)\)$)"));
    for (QDomElement path : elementsWithAttribute(document.documentElement(), QStringLiteral("marker-mid"))) {
        const QString id = reference.match(path.attribute(QStringLiteral("marker-mid"))).captured(1);
        const QDomElement marker = markers.value(id);
        if (marker.isNull())
            return QStringLiteral("unknown marker '%1'").arg(id);
        // Markers scale with the line width by default, so a plain shift is right only for width
        // 1, which is also the width when the attribute is missing.
        if (path.tagName() != QLatin1String("path") || path.hasAttribute(QStringLiteral("marker-start"))
            || path.hasAttribute(QStringLiteral("marker-end"))
            || path.attribute(QStringLiteral("stroke-width"), QStringLiteral("1")) != QLatin1String("1"))
            return QStringLiteral("marker '%1' is used in a way not understood").arg(id);
        const auto vertices = polylineVertices(path.attribute(QStringLiteral("d")));
        if (!vertices)
            return QStringLiteral("the path with marker '%1' is not made of straight lines").arg(id);

        // The marker's reference point lands on the vertex.
        const QPointF ref(marker.attribute(QStringLiteral("refX"), QStringLiteral("0")).toDouble(),
                          marker.attribute(QStringLiteral("refY"), QStringLiteral("0")).toDouble());
        QDomElement copies = document.createElement(QStringLiteral("g"));
        // Leaves out the first and last vertex: with 4 vertices, copies go to indexes 1 and 2. Two
        // or fewer give none.
        for (qsizetype i = 1; i + 1 < vertices->size(); ++i) {
            // A vertex at (15,20) with reference point (2,3) gives "translate(13 17)".
            const QPointF at = vertices->at(i) - ref;
            QDomElement placed = document.createElement(QStringLiteral("g"));
            placed.setAttribute(QStringLiteral("transform"),
                                QStringLiteral("translate(%1 %2)").arg(at.x()).arg(at.y()));
            // Deep copies are needed because appending the original nodes would move them out of
            // the marker, leaving nothing for the next vertex.
            for (QDomNode child = marker.firstChild(); !child.isNull(); child = child.nextSibling())
                placed.appendChild(child.cloneNode(true));
            copies.appendChild(placed);
        }
        path.removeAttribute(QStringLiteral("marker-mid"));
        // Placed right after the path, so the copies are painted over it.
        path.parentNode().insertAfter(copies, path);
    }
    // Left in place, the renderer would draw a marker's content once, as if
    // it were a plain group.
    for (QDomElement marker : markerElements)
        marker.parentNode().removeChild(marker);
    return {};
}

// Qt's renderer drops a radial gradient without an "r" instead of taking the
// default radius, half the box; so does every gradient building on it.
void giveRadialGradientsARadius(QDomDocument &document)
{
    for (QDomElement gradient : elementsNamed(document, QStringLiteral("radialGradient"))) {
        // A gradient with a link is left alone, since it may take its radius from the linked one.
        // In user space units 0.5 would be a length and not half the box, so those are left alone
        // too.
        if (!gradient.hasAttribute(QStringLiteral("r"))
            && !gradient.hasAttribute(QStringLiteral("xlink:href"))
            && gradient.attribute(QStringLiteral("gradientUnits")) != QLatin1String("userSpaceOnUse"))
            gradient.setAttribute(QStringLiteral("r"), QStringLiteral("0.5"));
    }
}

} // namespace

std::optional<QByteArray> makeDrawable(const QByteArray &svg, QString *error)
{
    // A plain byte search avoids parsing files that need no change.
    const bool markers = svg.contains("<marker");
    const bool radialGradients = svg.contains("<radialGradient");
    if (!markers && !radialGradients)
        return svg;
    QDomDocument document;
    if (!document.setContent(svg)) {
        if (error)
            *error = QStringLiteral("not well-formed XML");
        return std::nullopt;
    }
    if (markers) {
        // May stop halfway through its changes; the document is then dropped, so no partly changed
        // SVG gets out.
        const QString problem = expandMidMarkers(document);
        if (!problem.isEmpty()) {
            if (error)
                *error = problem;
            return std::nullopt;
        }
    }
    giveRadialGradientsARadius(document);
    return document.toByteArray();
}
