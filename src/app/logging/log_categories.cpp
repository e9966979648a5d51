/*
 * Defines the log categories with information as the lowest level, so debug messages stay off
 * unless logging rules enable them.
 */
#include "app/logging/log_categories.h"

namespace talvik {

Q_LOGGING_CATEGORY(lcApp, "talvik.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAuth, "talvik.auth", QtInfoMsg)
Q_LOGGING_CATEGORY(lcVpn, "talvik.vpn", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFirewall, "talvik.firewall", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUpdate, "talvik.update", QtInfoMsg)

} // namespace talvik
