/*
 * Builds the keepalive and MTU drop-downs from the stored settings and writes the user's picks
 * back. Each read by the base class ends in settingsRead(), which rebuilds both lists. A pick
 * turns its index into a value and hands a write to change(), whose read-back then rebuilds the
 * lists again.
 */
#include "vpn_page_model.h"

#include "l10n/l10n.h"
#include "ui/settings/required_service.h"
#include "ui/state/qml_services.h"

namespace talvik {

namespace {

const QList<int> kKeepaliveChoices {0, 15, 25, 60};
const QList<int> kMtuChoices {0, 1280, 1380, 1420};

} // namespace

NumberChoices NumberChoices::build(QList<int> fixed, int current, const std::function<QString(int)> &label)
{
    NumberChoices choices;
    choices.values = std::move(fixed);
    // With 1400 stored, the MTU list becomes 0, 1280, 1380, 1420, 1400 and the index 4.
    if (!choices.values.contains(current))
        choices.values.append(current);
    for (int value : std::as_const(choices.values))
        choices.labels.append(label(value));
    choices.index = int(choices.values.indexOf(current));
    return choices;
}

VpnPageModel::VpnPageModel(QObject *parent)
    : VpnPageModel(requiredService(qmlServices().vpnSettings, "the tunnel settings"), parent)
{
}

VpnPageModel::VpnPageModel(VpnSettingsService &service, QObject *parent)
    : VpnSettingsPage(service, parent)
{
}

QString VpnPageModel::keepaliveLabel(int seconds)
{
    if (seconds <= 0)
        return l10n().text("settings_keepalive_off");
    return l10n().text("settings_keepalive_seconds").arg(seconds);
}

QString VpnPageModel::mtuLabel(int bytes)
{
    if (bytes <= 0)
        return l10n().text("settings_mtu_auto");
    return QString::number(bytes);
}

void VpnPageModel::settingsRead()
{
    // Zero and below both mean "off" / "automatic" to the tunnel.
    m_keepalive = NumberChoices::build(kKeepaliveChoices, qMax(0, settings().keepaliveSec()), keepaliveLabel);
    m_mtu = NumberChoices::build(kMtuChoices, qMax(0, settings().mtu()), mtuLabel);
    emit choicesChanged();
}

void VpnPageModel::chooseKeepalive(int index)
{
    // An index outside the list, such as -1 for no selection, writes nothing.
    if (index < 0 || index >= m_keepalive.values.size())
        return;
    // Taken out before the write starts, as a read arriving meanwhile may replace the list.
    const int seconds = m_keepalive.values.at(index);
    change([seconds](VpnSettingsService &service) { return service.setKeepalive(seconds); });
}

void VpnPageModel::chooseMtu(int index)
{
    if (index < 0 || index >= m_mtu.values.size())
        return;
    const int bytes = m_mtu.values.at(index);
    change([bytes](VpnSettingsService &service) { return service.setMtu(bytes); });
}

} // namespace talvik
