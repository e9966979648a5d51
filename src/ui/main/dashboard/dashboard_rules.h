#pragma once

#include "services/vpn_state.h"

#include <QList>
#include <QString>

#include <optional>

namespace talvik {

// A byte count as a short text in the current language: units of 1024, the
// unit chosen from the count before rounding, the quotient rounded to a whole
// number (halves away from zero), a space before the unit ("1023 B", "2 KB").
QString fmtBytes(qint64 count);

// What the dashboard's "Connect" starts: a region, a server, or nothing.
struct ConnectTarget {
    std::optional<Region> region;
    std::optional<Server> server;

    bool operator==(const ConnectTarget &) const = default;
};

// The "Connect" button: the state's region; else the first available region
// of the latest region list (its first region when none is available); else
// the state's server; else the first server of the latest sorted list; else
// nothing. An absent list (none arrived yet) counts like an empty one.
ConnectTarget connectTarget(const VpnState &state, const std::optional<QList<Region>> &latestRegions,
                            const std::optional<Server> &firstSortedServer);

// The connection circle takes taps only while disconnected or failed.
bool circleTakesTaps(VpnStatus status);

// A tap on the circle connects to a server, never a region: the state's
// server, else the first of the latest sorted list; nothing while the circle
// takes no taps or no server is known.
std::optional<Server> circleTapTarget(const VpnState &state, const std::optional<Server> &firstSortedServer);

// The region card's title: the display name, followed by ", " and the node's
// name when one is known and it differs from the display name apart from
// letter case.
QString regionCardTitle(const Region &region, const QString &nodeName);

// The record the region card hands to the quality indicator so that the
// region's ping host can be measured like a server: id "region:" + slug,
// endpoint the ping host on port 443 (none without a ping host).
Server serverForRegion(const Region &region, const QString &nodeName);

// The status bar: what it says and which button it offers.
struct StatusBarView {
    enum class Button { None, Connect, Disconnect };

    QString title;
    QString subtitle;
    Button button = Button::None;

    bool operator==(const StatusBarView &) const = default;
};

StatusBarView statusBarView(const VpnState &state);

} // namespace talvik
