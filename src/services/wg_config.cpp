#include "services/wg_config.h"

#include "models/wg_credentials.h"
#include "services/split_tunneling.h"
#include "services/vpn_settings.h"

#include <algorithm>

namespace talvik {

namespace {

// True for a character that can end or break a line for some reader of the
// text: the control characters (C0, DEL, C1 with NEL) and the Unicode line
// and paragraph separators.
bool breaksLineFormat(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

void requireSafe(const QString &value, UnsafeConfigValue::Kind kind, const QString &field)
{
    // The text is line-based and goes to a privileged component that starts the
    // tunnel. A value with a line break could add lines of its own choosing (a
    // hook command, a second peer, another DNS server), and other control
    // characters are read differently by different parsers. Such a value is
    // refused instead of being cleaned, so a tampered answer or setting never
    // reaches the tunnel. The exception names the field only: the private key
    // and the credentials must not end up in a message.
    if (std::any_of(value.cbegin(), value.cend(), breaksLineFormat))
        throw UnsafeConfigValue(kind, field);
}

int orDefault(int value, int fallback)
{
    return value == 0 ? fallback : value;
}

quint32 headerOrDefault(quint32 value, int index)
{
    // 1..4 are the record's stand-ins for a header the backend did not send.
    return value < 5 ? kDefaultHeaderValues[index] : value;
}

} // namespace

UnsafeConfigValue::UnsafeConfigValue(Kind kind, const QString &field)
    : std::runtime_error(
        QStringLiteral("unsafe %1 value in \"%2\"")
            .arg(kind == Kind::Credentials ? QStringLiteral("credentials") : QStringLiteral("DNS setting"),
                 field)
            .toStdString())
    , m_kind(kind)
    , m_field(field)
{
}

QString buildWgConfig(const WgCredentials &credentials, const QString &privateKey,
                      const VpnSettings &settings)
{
    using Kind = UnsafeConfigValue::Kind;
    // Every text written into the configuration, in the order of its lines.
    // Numbers are safe by type; the networks are written from parsed values.
    requireSafe(privateKey, Kind::Credentials, QStringLiteral("wg_private_key"));
    requireSafe(credentials.clientIp(), Kind::Credentials, QStringLiteral("client_ip"));
    requireSafe(settings.dnsPrimary(), Kind::DnsSetting, QStringLiteral("vpn_dns_primary"));
    requireSafe(settings.dnsBackup(), Kind::DnsSetting, QStringLiteral("vpn_dns_backup"));
    requireSafe(credentials.serverPubkey(), Kind::Credentials, QStringLiteral("server_pubkey"));
    requireSafe(credentials.endpoint(), Kind::Credentials, QStringLiteral("endpoint"));

    QString text;
    auto line = [&text](const QString &content) {
        text += content;
        text += u'\n';
    };
    auto number = [](qint64 value) { return QString::number(value); };

    line(QStringLiteral("[Interface]"));
    line(QStringLiteral("PrivateKey = ") + privateKey);
    line(QStringLiteral("Address = ") + credentials.clientIp());
    line(QStringLiteral("DNS = ") + settings.dnsPrimary() + QStringLiteral(", ") + settings.dnsBackup());
    if (settings.mtu() > 0)
        line(QStringLiteral("MTU = ") + number(settings.mtu()));
    line(QStringLiteral("Jc = ") + number(orDefault(credentials.jc(), 4)));
    line(QStringLiteral("JMin = ") + number(orDefault(credentials.jmin(), 40)));
    line(QStringLiteral("JMax = ") + number(orDefault(credentials.jmax(), 70)));
    line(QStringLiteral("S1 = ") + number(orDefault(credentials.s1(), 86)));
    line(QStringLiteral("S2 = ") + number(orDefault(credentials.s2(), 39)));
    line(QStringLiteral("H1 = ") + number(headerOrDefault(credentials.h1(), 0)));
    line(QStringLiteral("H2 = ") + number(headerOrDefault(credentials.h2(), 1)));
    line(QStringLiteral("H3 = ") + number(headerOrDefault(credentials.h3(), 2)));
    line(QStringLiteral("H4 = ") + number(headerOrDefault(credentials.h4(), 3)));
    line(QString());
    line(QStringLiteral("[Peer]"));
    line(QStringLiteral("PublicKey = ") + credentials.serverPubkey());
    line(QStringLiteral("AllowedIPs = ") + computeAllowedIPs(settings.splitMode(), settings.splitSubnets()));
    line(QStringLiteral("Endpoint = ") + credentials.endpoint());
    if (settings.keepaliveSec() >= 1)
        line(QStringLiteral("PersistentKeepalive = ") + number(settings.keepaliveSec()));
    return text;
}

QString toWgBase64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace talvik
