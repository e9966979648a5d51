#pragma once

#include "platform/clock.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace talvik {

// The port every latency probe connects to, whatever port a host text names.
inline constexpr quint16 tcpPingPort = 443;
inline constexpr milliseconds tcpPingTimeout {3000};

// Measures how long opening a TCP connection takes: to the host before the
// first ":" of `hostAndPort` (a port written after it is ignored), on `port`,
// with a time-out of 3 seconds on `clock`. The time includes resolving a host
// name; the connection is closed at once without sending anything. Gives
// whole milliseconds, or nothing for an empty host and for every failure
// (resolution, refusal, time-out). The measurement runs on a thread of its
// own, so it is the network's time, not the user interface's. Never throws.
// The clock must outlive the probe.
QCoro::Task<std::optional<int>> tcpPing(QString hostAndPort, Clock &clock, quint16 port = tcpPingPort);

} // namespace talvik
