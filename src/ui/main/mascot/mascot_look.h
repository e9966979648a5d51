#pragma once

#include "services/vpn_state.h"

#include <QString>
#include <QUrl>

namespace talvik {

// How the mascot shows a tunnel status: which animation, the share of the
// mascot's box the animation's area takes (centred), and how far that area is
// shifted to the left, in pixels.
struct MascotLook {
    QUrl asset;
    double sizeFactor = 1;
    double shiftLeft = 0;
};

MascotLook mascotLook(VpnStatus status);

// The country whose flag the ball shows: the region's, else the server's,
// else none; lower-case.
QString flagCountryCode(const VpnState &state);

// Decides which flags to load ahead of their first use: a country's picture
// once, when it differs from the one loaded last.
class FlagPrecache {
public:
    // True when the picture of `countryCode` should be loaded now; it then
    // counts as the last one loaded.
    bool take(const QString &countryCode);

private:
    QString m_last;
};

} // namespace talvik
