/*
 * Lets the user choose tunnel DNS servers from a preset list or type a custom pair. Both
 * selectPreset() and applyCustom() write through change(), handing it a function that calls
 * setDns(). In the other direction, settingsRead() derives the selected preset or custom mode from
 * the stored addresses. Typed text lives in the two custom fields and reaches the service only
 * through applyCustom().
 */
#include "dns_page_model.h"

#include "l10n/l10n.h"
#include "ui/settings/required_service.h"
#include "ui/state/qml_services.h"

#include <QHostAddress>
#include <QVariantMap>

namespace talvik {

DnsPageModel::DnsPageModel(QObject *parent)
    : DnsPageModel(requiredService(qmlServices().vpnSettings, "the tunnel settings"), parent)
{
}

DnsPageModel::DnsPageModel(VpnSettingsService &service, QObject *parent)
    : VpnSettingsPage(service, parent)
{
}

const QList<DnsPreset> &DnsPageModel::presets()
{
    // A preset is identified by its position here: presetMatching() returns it, selectPreset()
    // accepts it and presetsForView() keeps the same order.
    static const QList<DnsPreset> list {
        {QStringLiteral("Cloudflare"), QStringLiteral("1.1.1.1"), QStringLiteral("1.0.0.1")},
        {QStringLiteral("Google"), QStringLiteral("8.8.8.8"), QStringLiteral("8.8.4.4")},
        {QStringLiteral("AdGuard"), QStringLiteral("94.140.14.14"), QStringLiteral("94.140.15.15")},
        {QStringLiteral("Quad9"), QStringLiteral("9.9.9.9"), QStringLiteral("149.112.112.112")},
    };
    return list;
}

int DnsPageModel::presetMatching(const QString &primary, const QString &backup)
{
    const QList<DnsPreset> &list = presets();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).primary == primary && list.at(i).backup == backup)
            return i;
    }
    return -1;
}

bool DnsPageModel::isIpAddress(const QString &text)
{
    // A colon never occurs in a dotted IPv4 address, so it decides which of the two checks
    // applies.
    if (text.contains(QLatin1Char(':'))) {
        // A zone ("%eth0") names an interface of this computer, which means
        // nothing inside the tunnel.
        QHostAddress address;
        return !text.contains(QLatin1Char('%')) && address.setAddress(text)
            && address.protocol() == QAbstractSocket::IPv6Protocol;
    }
    // Strictly four decimal parts: the host-address parser would also take
    // short forms such as "1.1" that no resolver setting means.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        if (part.toInt() > 255)
            return false;
    }
    return true;
}

QVariantList DnsPageModel::presetsForView() const
{
    QVariantList list;
    for (const DnsPreset &preset : presets()) {
        list.append(QVariantMap {
            {QStringLiteral("label"), preset.label},
            {QStringLiteral("servers"), preset.primary + QStringLiteral(", ") + preset.backup},
        });
    }
    return list;
}

void DnsPageModel::setCustomPrimary(const QString &text)
{
    if (text == m_customPrimary)
        return;
    m_customPrimary = text;
    emit customFieldsChanged();
}

void DnsPageModel::setCustomBackup(const QString &text)
{
    if (text == m_customBackup)
        return;
    m_customBackup = text;
    emit customFieldsChanged();
}

void DnsPageModel::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

void DnsPageModel::settingsRead()
{
    m_matchingPreset = presetMatching(settings().dnsPrimary(), settings().dnsBackup());
    m_customMode = m_matchingPreset < 0;
    // The custom fields are overwritten only when the stored pair matches no preset; otherwise
    // text typed earlier stays available for enterCustom().
    if (m_customMode) {
        m_customPrimary = settings().dnsPrimary();
        m_customBackup = settings().dnsBackup();
        emit customFieldsChanged();
    }
    emit selectionChanged();
}

void DnsPageModel::selectPreset(int index)
{
    if (index < 0 || index >= presets().size())
        return;
    // The preset is copied and captured by value, so the function given to change() does not
    // depend on this call's locals.
    const DnsPreset preset = presets().at(index);
    setError(QString());
    change([preset](VpnSettingsService &service) { return service.setDns(preset.primary, preset.backup); });
}

void DnsPageModel::enterCustom()
{
    // Only empty fields are filled from the current settings, which gives the user a starting
    // point without losing typed text. Nothing is saved until applyCustom().
    if (m_customPrimary.isEmpty())
        m_customPrimary = settings().dnsPrimary();
    if (m_customBackup.isEmpty())
        m_customBackup = settings().dnsBackup();
    emit customFieldsChanged();
    if (!m_customMode) {
        m_customMode = true;
        emit selectionChanged();
    }
}

void DnsPageModel::applyCustom()
{
    const QString primary = m_customPrimary.trimmed();
    const QString typedBackup = m_customBackup.trimmed();
    if (primary.isEmpty())
        return;
    // A blank backup is allowed, but a non-blank one must be valid too; either failure stops
    // before change(), leaving the settings untouched.
    if (!isIpAddress(primary) || (!typedBackup.isEmpty() && !isIpAddress(typedBackup))) {
        setError(l10n().text("settings_dns_invalid_address"));
        return;
    }
    setError(QString());
    const QString backup = typedBackup.isEmpty() ? primary : typedBackup;
    change([primary, backup](VpnSettingsService &service) { return service.setDns(primary, backup); });
}

} // namespace talvik
