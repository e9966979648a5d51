#pragma once

#include <QLoggingCategory>

namespace talvik {

// One category per subsystem, so a log line says where it comes from.
Q_DECLARE_LOGGING_CATEGORY(lcApp) // start-up, shut-down, the window and tray
Q_DECLARE_LOGGING_CATEGORY(lcAuth) // sign-in, sign-out, the session
Q_DECLARE_LOGGING_CATEGORY(lcVpn) // connection attempts, stages, recoveries, fail-overs
Q_DECLARE_LOGGING_CATEGORY(lcFirewall) // kill switch and leak protection rules
Q_DECLARE_LOGGING_CATEGORY(lcUpdate) // version checks and self-update

} // namespace talvik
