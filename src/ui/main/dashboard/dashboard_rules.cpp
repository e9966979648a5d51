/*
 * Turns tunnel state, regions and byte counts into what the dashboard shows and starts, as free
 * functions that keep no state. Texts are looked up through l10n() during the call, so a caller
 * has to ask again to get them in another language. The button and the circle choose separately:
 * connectTarget() puts regions before servers, while circleTapTarget() first asks
 * circleTakesTaps() and then considers servers alone.
 */
#include "ui/main/dashboard/dashboard_rules.h"

#include "l10n/l10n.h"

#include <algorithm>

namespace talvik {

namespace {

// Rounds the quotient to the nearest whole number, halves up (counts are
// never negative, so up is away from zero).
qint64 roundedQuotient(qint64 count, qint64 unit)
{
    // Adding half a unit before the truncating division does the rounding: 1535 bytes give 2047 /
    // 1024 = 1, 1536 bytes give 2048 / 1024 = 2.
    return (count + unit / 2) / unit;
}

} // namespace

QString fmtBytes(qint64 count)
{
    constexpr qint64 kib = 1024;
    constexpr qint64 mib = kib * 1024;
    constexpr qint64 gib = mib * 1024;
    const AppLocalizations &texts = l10n();
    if (count < kib)
        return texts.text("dashboard_bytes").arg(count);
    // The limits test the raw count, so one byte below a megabyte still lands here and reads as
    // 1024 kilobytes, not as 1 megabyte.
    if (count < mib)
        return texts.text("dashboard_kilobytes").arg(roundedQuotient(count, kib));
    if (count < gib)
        return texts.text("dashboard_megabytes").arg(roundedQuotient(count, mib));
    return texts.text("dashboard_gigabytes").arg(roundedQuotient(count, gib));
}

ConnectTarget connectTarget(const VpnState &state, const std::optional<QList<Region>> &latestRegions,
                            const std::optional<Server> &firstSortedServer)
{
    if (state.region())
        return {state.region(), std::nullopt};
    if (latestRegions && !latestRegions->isEmpty()) {
        // The list's order decides between several available regions. The list is known to be
        // non-empty here, which makes the fallback to first() valid.
        const auto available = std::find_if(latestRegions->begin(), latestRegions->end(),
                                            [](const Region &region) { return region.isAvailable(); });
        return {available != latestRegions->end() ? *available : latestRegions->first(), std::nullopt};
    }
    if (state.server())
        return {std::nullopt, state.server()};
    return {std::nullopt, firstSortedServer};
}

bool circleTakesTaps(VpnStatus status)
{
    return status == VpnStatus::Disconnected || status == VpnStatus::Error;
}

std::optional<Server> circleTapTarget(const VpnState &state, const std::optional<Server> &firstSortedServer)
{
    if (!circleTakesTaps(state.status()))
        return std::nullopt;
    return state.server() ? state.server() : firstSortedServer;
}

QString regionCardTitle(const Region &region, const QString &nodeName)
{
    // Without this comparison a node named like its region would show the same name twice.
    if (nodeName.isEmpty() || nodeName.toLower() == region.displayName().toLower())
        return region.displayName();
    return region.displayName() + QStringLiteral(", ") + nodeName;
}

Server serverForRegion(const Region &region, const QString &nodeName)
{
    std::optional<QString> endpoint;
    if (!region.pingHost().isEmpty())
        endpoint = region.pingHost() + QStringLiteral(":443");
    return Server(QStringLiteral("region:") + region.slug(), region.displayName(), nodeName,
                  region.countryCode(), endpoint);
}

StatusBarView statusBarView(const VpnState &state)
{
    const AppLocalizations &texts = l10n();
    switch (state.status()) {
    case VpnStatus::Connected:
        return {texts.text("dashboard_connected_title"), texts.text("dashboard_connected_subtitle"),
                StatusBarView::Button::Disconnect};
    case VpnStatus::Connecting:
        return {texts.text("dashboard_connecting_title"), texts.text("dashboard_connecting_subtitle"),
                StatusBarView::Button::None};
    case VpnStatus::Error:
        return {texts.text("dashboard_error_title"),
                state.errorMessage().value_or(texts.text("dashboard_error_subtitle")),
                StatusBarView::Button::Connect};
    case VpnStatus::Disconnected:
        // Leaves the switch for the return below, which also gives a status outside the
        // enumerators a usable view.
        break;
    }
    return {texts.text("dashboard_disconnected_title"), texts.text("dashboard_disconnected_subtitle"),
            StatusBarView::Button::Connect};
}

} // namespace talvik
