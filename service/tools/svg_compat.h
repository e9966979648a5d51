#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Rewrites the two things in the flag SVGs that Qt's SVG renderer does not
// draw into equivalents it does:
// - markers: a few flags place their stars with one (a star at every inner
//   vertex of a path, "marker-mid"); each becomes a copy of the marker's
//   content moved to each inner vertex, and the markers go. Only what those
//   flags use is understood: paths of straight segments (M L H V Z, absolute
//   or relative) and markers without viewBox, orient or markerUnits; anything
//   else with a marker is an error, so a new flag that needs more stops the
//   build instead of losing its stars;
// - radial gradients without a radius, which the renderer drops: they get
//   the default one.
// An SVG without either comes back unchanged.
std::optional<QByteArray> makeDrawable(const QByteArray &svg, QString *error);
