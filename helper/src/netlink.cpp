/*
 * Reads and changes the kernel's policy rules, routes, addresses and links with binary rtnetlink
 * messages. A listing goes out as a dump request, and its replies are copied, walked attribute by
 * attribute and turned into rule or route records. A change is first turned into zero or more
 * requests, which are then sent together on one socket and matched to their answers by sequence
 * number. A socket keeps its first failure as text, and the listing and exchange steps look at
 * that text before they send. For this reason a fresh socket is opened for each listing and for
 * each batch of changes.
 */
#include "netlink.h"

#include <QByteArray>
#include <QDebug>

#include <linux/fib_rules.h>
#include <linux/if_addr.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace talvik::helper {

namespace {

// The kernel answers at once; the limit only keeps a request from hanging
// the helper, which serves one request at a time.
constexpr int kTimeoutSeconds = 5;
// Bytes read by one recv call, which may bring several messages. With the 16-byte message header
// as element type, the buffer in receive() has 65536 / 16 = 4096 elements.
constexpr size_t kReceiveBuffer = 64 * 1024;

// One request being put together: header, fixed part, attributes.
class Message {
public:
    // Leaves nlmsg_len at zero; the first append fills it in. A message therefore needs its fixed
    // part appended before its bytes are sent.
    Message(std::uint16_t type, std::uint16_t flags)
        : m_bytes(NLMSG_HDRLEN, '\0')
    {
        nlmsghdr *header = this->header();
        header->nlmsg_type = type;
        header->nlmsg_flags = NLM_F_REQUEST | flags;
    }

    // Must come before any attribute: the kernel looks for attributes right after the fixed part
    // that belongs to the message type.
    template<typename Fixed> void append(const Fixed &fixed) { appendPadded(&fixed, sizeof fixed); }

    void attribute(std::uint16_t type, const void *data, size_t size)
    {
        rtattr header {};
        // rta_len counts the 4-byte attribute header and the payload but not the padding. A 5-byte
        // payload gives rta_len 9, while 12 bytes are stored.
        header.rta_len = static_cast<unsigned short>(RTA_LENGTH(size));
        header.rta_type = type;
        m_bytes.append(reinterpret_cast<const char *>(&header), sizeof header);
        appendPadded(data, size);
    }

    void attribute32(std::uint16_t type, std::uint32_t value) { attribute(type, &value, sizeof value); }

    QByteArray bytes() const { return m_bytes; }

private:
    // Taken anew on each use, because appending to m_bytes may move its storage and leave an older
    // pointer dangling.
    nlmsghdr *header() { return reinterpret_cast<nlmsghdr *>(m_bytes.data()); }

    void appendPadded(const void *data, size_t size)
    {
        m_bytes.append(static_cast<const char *>(data), static_cast<qsizetype>(size));
        // Pads to a multiple of 4, so the next attribute, or the next message of a batch, starts
        // where the kernel expects it.
        m_bytes.append(static_cast<qsizetype>(NLMSG_ALIGN(size) - size), '\0');
        // Kept up to date on each append, padding included. An IPv4 throw route grows from 16
        // bytes to 28 with its rtmsg, to 36 with the table and to 44 with the destination.
        header()->nlmsg_len = static_cast<std::uint32_t>(m_bytes.size());
    }

    QByteArray m_bytes;
};

// The attributes that follow a fixed part of `fixedSize` bytes.
void forEachAttribute(const nlmsghdr *message, size_t fixedSize,
                      const std::function<void(const rtattr *)> &visit)
{
    const size_t offset = NLMSG_HDRLEN + NLMSG_ALIGN(fixedSize);
    // The lengths are unsigned: without this check a message shorter than its fixed part would
    // wrap the subtraction below into a huge remainder.
    if (message->nlmsg_len < offset)
        return;
    auto *attribute = reinterpret_cast<const rtattr *>(reinterpret_cast<const char *>(message) + offset);
    // Signed on purpose: RTA_NEXT subtracts the padded length, so a last attribute of 9 bytes
    // takes the remainder from 9 to -3, and RTA_OK then ends the loop.
    int remaining = static_cast<int>(message->nlmsg_len - offset);
    for (; RTA_OK(attribute, remaining); attribute = RTA_NEXT(attribute, remaining))
        visit(attribute);
}

// Reads a number in host byte order. A payload shorter than four bytes gives 0, so a caller can't
// tell it from a real zero.
std::uint32_t attribute32(const rtattr *attribute)
{
    std::uint32_t value = 0;
    if (RTA_PAYLOAD(attribute) >= sizeof value)
        std::memcpy(&value, RTA_DATA(attribute), sizeof value);
    return value;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The kernel's answer to one request; for a refusal, its reason with the
// kernel's own explanation when it gives one.
struct Answer {
    // A default Answer means success; answer() returns one for a plain acknowledgement.
    bool ok = true;
    QString reason;
};

// An rtnetlink socket for one exchange.
class Socket {
public:
    // A constructor can't return an error, so a failed open is kept in m_failure, and dump() and
    // exchange() check it before they use the descriptor.
    Socket()
        : m_fd(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE))
    {
        if (m_fd < 0) {
            m_failure = QStringLiteral("cannot open a routing socket: %1").arg(errorText(errno));
            return;
        }
        const int on = 1;
        // Acknowledgements carry the kernel's explanation, not our request.
        setsockopt(m_fd, SOL_NETLINK, NETLINK_EXT_ACK, &on, sizeof on);
        // The results of these options are not checked; answer() reads the flags of each reply and
        // copes with both the capped and the full form.
        setsockopt(m_fd, SOL_NETLINK, NETLINK_CAP_ACK, &on, sizeof on);
        const timeval timeout {kTimeoutSeconds, 0};
        // Limits each recv call, not the whole exchange: the wait starts again with every datagram
        // that arrives.
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~Socket()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    // The destructor closes the descriptor, so a copy would close it a second time.
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;

    // Empty while the socket works.
    QString failure() const { return m_failure; }

    // Sends the messages in one write, numbered from 1 in their order.
    bool send(const QList<QByteArray> &messages)
    {
        QByteArray batch;
        for (qsizetype i = 0; i < messages.size(); ++i) {
            QByteArray message = messages.at(i);
            // Written into a local copy, which leaves the caller's list unchanged. exchange()
            // relies on this numbering: sequence n answers the message at index n - 1.
            reinterpret_cast<nlmsghdr *>(message.data())->nlmsg_seq = static_cast<std::uint32_t>(i + 1);
            batch += message;
        }
        // The zeroed nl_pid addresses the kernel rather than another process.
        sockaddr_nl kernel {};
        kernel.nl_family = AF_NETLINK;
        const ssize_t sent = sendto(m_fd, batch.constData(), static_cast<size_t>(batch.size()), 0,
                                    reinterpret_cast<const sockaddr *>(&kernel), sizeof kernel);
        if (sent != batch.size()) {
            m_failure = QStringLiteral("cannot send to the routing socket: %1").arg(errorText(errno));
            return false;
        }
        return true;
    }

    // Reads answers and hands each message to `visit` until it returns false.
    bool receive(const std::function<bool(const nlmsghdr *)> &visit)
    {
        // Aligned for the message headers inside.
        std::vector<nlmsghdr> buffer(kReceiveBuffer / sizeof(nlmsghdr));
        for (;;) {
            const ssize_t received = recv(m_fd, buffer.data(), kReceiveBuffer, 0);
            // A signal cut the wait short; nothing was read, so the call is simply repeated.
            if (received < 0 && errno == EINTR)
                continue;
            if (received == 0) {
                m_failure = QStringLiteral("the routing socket closed");
                return false;
            }
            if (received < 0) {
                // With SO_RCVTIMEO set, an expired wait is reported as EAGAIN or EWOULDBLOCK,
                // hence the separate text.
                m_failure = errno == EAGAIN || errno == EWOULDBLOCK
                                ? QStringLiteral("the kernel did not answer on the routing socket")
                                : QStringLiteral("cannot read the routing socket: %1").arg(errorText(errno));
                return false;
            }
            int remaining = static_cast<int>(received);
            for (const nlmsghdr *message = buffer.data(); NLMSG_OK(message, remaining);
                 message = NLMSG_NEXT(message, remaining)) {
                // True means that the visitor had what it wanted, not that the kernel agreed: a
                // refusal also ends here. Messages left in the buffer are dropped.
                if (!visit(message))
                    return true;
            }
        }
    }

    // Every message of a dump request, or none when it fails.
    QList<QByteArray> dump(Message request)
    {
        QList<QByteArray> parts;
        if (!m_failure.isEmpty() || !send({request.bytes()}))
            return {};
        // A dump spans many messages and ends with NLMSG_DONE. An error message ends it too, but
        // leaves its reason in m_failure.
        const bool complete = receive([&](const nlmsghdr *message) {
            if (message->nlmsg_type == NLMSG_DONE)
                return false;
            if (message->nlmsg_type == NLMSG_ERROR) {
                m_failure = QStringLiteral("the kernel refused to list: %1").arg(answer(message).reason);
                return false;
            }
            // Copied because the next recv overwrites the buffer the message points into.
            parts.append(QByteArray(reinterpret_cast<const char *>(message), message->nlmsg_len));
            return true;
        });
        // After a refusal receive() still returns true, so m_failure has to be checked as well.
        // Parts gathered before a failure are discarded, so callers never work on half a list.
        return complete && m_failure.isEmpty() ? parts : QList<QByteArray>();
    }

    // The answer of each message, in their order.
    QList<Answer> exchange(const QList<QByteArray> &messages)
    {
        QList<Answer> answers(messages.size());
        // With nothing sent no answer would come, and the read below would wait until the timeout.
        if (messages.isEmpty())
            return answers;
        if (!m_failure.isEmpty() || !send(messages))
            return failAll(answers);
        QList<bool> answered(messages.size(), false);
        qsizetype pending = messages.size();
        // Counts acknowledgements, so each message must carry NLM_F_ACK; one without it would keep
        // pending above zero until the read times out. For three requests of which the second is
        // refused, sequence 2 fills index 1, and reading goes on until pending falls from 3 to 0.
        const bool complete = receive([&](const nlmsghdr *message) {
            // Widened to a signed type before the subtraction, so sequence 0 becomes -1 and is
            // ignored instead of wrapping to a large index.
            const qsizetype index = qsizetype(message->nlmsg_seq) - 1;
            if (message->nlmsg_type == NLMSG_ERROR && index >= 0 && index < answers.size()
                && !answered[index]) {
                answers[index] = answer(message);
                answered[index] = true;
                --pending;
            }
            return pending > 0;
        });
        // When reading breaks off, answers already received stand, since the kernel has dealt with
        // those requests; the others take the socket's failure.
        return complete ? answers : failAll(answers, answered);
    }

private:
    static Answer answer(const nlmsghdr *message)
    {
        if (message->nlmsg_len < NLMSG_LENGTH(sizeof(nlmsgerr)))
            return {false, QStringLiteral("short answer from the kernel")};
        const auto *error = static_cast<const nlmsgerr *>(NLMSG_DATA(message));
        // An acknowledgement is an error message with code 0.
        if (error->error == 0)
            return {};
        // The kernel sends negative errno values, such as -EEXIST, so the sign is turned before
        // the text is looked up.
        Answer result {false, errorText(-error->error)};
        if (!(message->nlmsg_flags & NLM_F_ACK_TLVS))
            return result;
        // With NETLINK_CAP_ACK the request is not echoed: the explanation
        // follows the error record directly.
        size_t fixed = sizeof(nlmsgerr);
        // An uncapped reply repeats the whole request. Its header is already counted within
        // nlmsgerr, so only the rest is added: for a 44-byte request, 20 + (44 - 16) = 48 bytes
        // come before the attributes.
        if (!(message->nlmsg_flags & NLM_F_CAPPED))
            fixed += error->msg.nlmsg_len - sizeof(nlmsghdr);
        forEachAttribute(message, fixed, [&](const rtattr *attribute) {
            if (attribute->rta_type == NLMSGERR_ATTR_MSG)
                result.reason += QStringLiteral(" (%1)").arg(
                    QString::fromUtf8(static_cast<const char *>(RTA_DATA(attribute))).trimmed());
        });
        return result;
    }

    // The requests not answered yet fail with the socket's failure.
    QList<Answer> failAll(QList<Answer> answers, const QList<bool> &answered = {}) const
    {
        // value() gives false past the end of a list, so the default empty list marks every
        // request as unanswered.
        for (qsizetype i = 0; i < answers.size(); ++i) {
            if (!answered.value(i))
                answers[i] = {false, m_failure};
        }
        return answers;
    }

    int m_fd = -1;
    QString m_failure;
};

std::uint8_t family(bool v6)
{
    return v6 ? AF_INET6 : AF_INET;
}

// The length of the address as sent. IPv4 takes the first 4 bytes of the array, the same place
// where addressRequest looks for its first octet.
size_t addressSize(const IpAddress &address)
{
    return address.v6 ? 16 : 4;
}

// Tables past 255 travel only in the attribute; the header says "unspecified".
std::uint8_t headerTable(std::uint32_t table)
{
    // A plain cast would name another table: 300 would turn into 44. Callers also send the full
    // number as an attribute.
    return table < 256 ? static_cast<std::uint8_t>(table) : std::uint8_t {RT_TABLE_UNSPEC};
}

// The same values as the "ip" tool gives: routes are marked as made at boot
// by an administrator, a route through a device without gateway is on-link.
QByteArray routeRequest(const NetChange &change, int deviceIndex)
{
    const bool thrown = change.kind == NetChange::Kind::AddThrowRoute;
    // NLM_F_EXCL makes the kernel refuse a route that already exists instead of changing it, so a
    // duplicate comes back as a failure.
    Message message(RTM_NEWROUTE, NLM_F_ACK | NLM_F_CREATE | NLM_F_EXCL);
    rtmsg route {};
    route.rtm_family = family(change.network.address.v6);
    route.rtm_dst_len = static_cast<unsigned char>(change.network.prefix);
    route.rtm_table = headerTable(change.table);
    route.rtm_protocol = RTPROT_BOOT;
    route.rtm_scope = thrown ? RT_SCOPE_UNIVERSE : RT_SCOPE_LINK;
    route.rtm_type = thrown ? RTN_THROW : RTN_UNICAST;
    message.append(route);
    message.attribute32(RTA_TABLE, change.table);
    message.attribute(RTA_DST, change.network.address.bytes.data(), addressSize(change.network.address));
    // A throw route ends the lookup in its table and lets the next policy rule decide, so it has
    // no outgoing device.
    if (!thrown)
        message.attribute32(RTA_OIF, static_cast<std::uint32_t>(deviceIndex));
    return message.bytes();
}

QByteArray ruleRequest(const NetChange &change)
{
    const bool adding = change.kind == NetChange::Kind::AddRule;
    const PolicyRule &rule = change.rule;
    // The create flags belong to an addition alone. With NLM_F_EXCL a second identical rule is
    // refused.
    Message message(adding ? RTM_NEWRULE : RTM_DELRULE, NLM_F_ACK | (adding ? NLM_F_CREATE | NLM_F_EXCL : 0));
    fib_rule_hdr header {};
    header.family = family(rule.v6);
    header.table = headerTable(rule.table);
    // A deletion names no action, so it matches whatever the rule does.
    header.action = adding ? FR_ACT_TO_TBL : FR_ACT_UNSPEC;
    header.flags = rule.invert ? FIB_RULE_INVERT : 0;
    message.append(header);
    message.attribute32(FRA_TABLE, rule.table);
    message.attribute32(FRA_PRIORITY, static_cast<std::uint32_t>(rule.priority));
    // Tests whether a mark is given, not its value: a mark of 0 is still sent.
    if (rule.fwmark)
        message.attribute32(FRA_FWMARK, *rule.fwmark);
    return message.bytes();
}

QByteArray addressRequest(const NetChange &change, int deviceIndex)
{
    const IpAddress &address = change.network.address;
    Message message(RTM_NEWADDR, NLM_F_ACK | NLM_F_CREATE | NLM_F_EXCL);
    ifaddrmsg header {};
    header.ifa_family = family(address.v6);
    header.ifa_prefixlen = static_cast<unsigned char>(change.network.prefix);
    // As "ip" does: IPv4 loopback addresses are host-scoped.
    header.ifa_scope = !address.v6 && address.bytes[0] == 127 ? RT_SCOPE_HOST : RT_SCOPE_UNIVERSE;
    header.ifa_index = static_cast<unsigned>(deviceIndex);
    message.append(header);
    // On a point-to-point link IFA_ADDRESS is the peer's address and IFA_LOCAL our own. The same
    // value in both means that there is no separate peer.
    message.attribute(IFA_LOCAL, address.bytes.data(), addressSize(address));
    message.attribute(IFA_ADDRESS, address.bytes.data(), addressSize(address));
    return message.bytes();
}

QByteArray linkRequest(const NetChange &change, int deviceIndex)
{
    const bool deleting = change.kind == NetChange::Kind::DeleteLink;
    // Without NLM_F_CREATE, RTM_NEWLINK changes an existing link and does not make one.
    Message message(deleting ? RTM_DELLINK : RTM_NEWLINK, NLM_F_ACK);
    ifinfomsg header {};
    header.ifi_family = AF_UNSPEC;
    header.ifi_index = deviceIndex;
    if (!deleting) {
        header.ifi_flags = IFF_UP;
        // The mask of flags to change: just the up bit is touched, and the link's other flags stay
        // as they are.
        header.ifi_change = IFF_UP;
    }
    message.append(header);
    // The MTU travels in the same request that brings the link up, so no second message is needed.
    if (!deleting)
        message.attribute32(IFLA_MTU, static_cast<std::uint32_t>(change.mtu));
    return message.bytes();
}

Message routeDump(bool v6)
{
    // Asks for no acknowledgement, since NLMSG_DONE marks the end of a dump. The request names a
    // family but no table, so callers pick out the table themselves.
    Message message(RTM_GETROUTE, NLM_F_DUMP);
    rtmsg route {};
    route.rtm_family = family(v6);
    message.append(route);
    return message;
}

// The table of a listed route or rule: the attribute when present, which
// holds tables past 255.
std::uint32_t listedTable(const nlmsghdr *message, size_t fixedSize, std::uint8_t headerTable,
                          std::uint16_t tableAttribute)
{
    std::uint32_t table = headerTable;
    // The attribute wins over the header byte: if it holds 300, the result is 300 whatever the
    // byte says.
    forEachAttribute(message, fixedSize, [&](const rtattr *attribute) {
        if (attribute->rta_type == tableAttribute)
            table = attribute32(attribute);
    });
    return table;
}

// Deletions of every route of a table, each the listed route sent back as
// a deletion, which matches it exactly.
QList<QByteArray> flushRequests(const NetChange &change, QString *failure)
{
    Socket socket;
    QList<QByteArray> requests;
    const QList<QByteArray> routes = socket.dump(routeDump(change.v6));
    // A failed dump gives an empty list, so the loop below adds nothing and the text is the
    // change's whole result. An empty table also gives no requests, but no failure text, and
    // counts as success.
    if (!socket.failure().isEmpty())
        *failure = QStringLiteral("%1 failed: %2").arg(change.operation(), socket.failure());
    for (QByteArray route : routes) {
        auto *header = reinterpret_cast<nlmsghdr *>(route.data());
        const auto *fixed = static_cast<const rtmsg *>(NLMSG_DATA(header));
        // Cloned entries are cached results of lookups, not routes of the table. The table has to
        // be compared here because the listing covers all tables of the family.
        if (fixed->rtm_flags & RTM_F_CLONED
            || listedTable(header, sizeof(rtmsg), fixed->rtm_table, RTA_TABLE) != change.table)
            continue;
        header->nlmsg_type = RTM_DELROUTE;
        // Replaces the flags of the listing reply. The acknowledgement is needed by exchange(),
        // and send() later overwrites the old sequence number.
        header->nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK;
        requests.append(route);
    }
    return requests;
}

// The requests of one change. A change on a missing device gives none and
// a failure text.
QList<QByteArray> requestsFor(const NetChange &change, QString *failure)
{
    // Stays 0 for a change that names no device, such as a rule or a flush.
    int deviceIndex = 0;
    if (!change.device.isEmpty()) {
        // Looked up while the requests are being built, before the batch is sent, so the device
        // must already exist when apply() is called.
        deviceIndex = static_cast<int>(if_nametoindex(change.device.toLatin1().constData()));
        if (deviceIndex == 0) {
            *failure = QStringLiteral("%1 failed: no device %2").arg(change.operation(), change.device);
            return {};
        }
    }
    switch (change.kind) {
    case NetChange::Kind::AddAddress:
        return {addressRequest(change, deviceIndex)};
    case NetChange::Kind::SetLinkUp:
    case NetChange::Kind::DeleteLink:
        return {linkRequest(change, deviceIndex)};
    case NetChange::Kind::AddRoute:
    case NetChange::Kind::AddThrowRoute:
        return {routeRequest(change, deviceIndex)};
    case NetChange::Kind::AddRule:
    case NetChange::Kind::DeleteRule:
        return {ruleRequest(change)};
    case NetChange::Kind::FlushTable:
        return flushRequests(change, failure);
    }
    return {};
}

} // namespace

// A failed listing is logged and gives an empty list, the same result as a family without rules.
QList<PolicyRule> NetlinkRouting::rules(bool v6)
{
    Message request(RTM_GETRULE, NLM_F_DUMP);
    fib_rule_hdr header {};
    header.family = family(v6);
    request.append(header);
    Socket socket;
    QList<PolicyRule> rules;
    for (const QByteArray &part : socket.dump(request)) {
        const auto *message = reinterpret_cast<const nlmsghdr *>(part.constData());
        const auto *fixed = static_cast<const fib_rule_hdr *>(NLMSG_DATA(message));
        PolicyRule rule;
        rule.v6 = v6;
        // A first value from the one-byte header field; the FRA_TABLE attribute below replaces it
        // with the full number.
        rule.table = fixed->table;
        rule.invert = fixed->flags & FIB_RULE_INVERT;
        forEachAttribute(message, sizeof(fib_rule_hdr), [&rule](const rtattr *attribute) {
            // Attributes not named here are skipped, and a rule listed without a priority or mark
            // keeps the defaults of PolicyRule.
            if (attribute->rta_type == FRA_TABLE)
                rule.table = attribute32(attribute);
            else if (attribute->rta_type == FRA_PRIORITY)
                rule.priority = static_cast<int>(attribute32(attribute));
            else if (attribute->rta_type == FRA_FWMARK)
                rule.fwmark = attribute32(attribute);
        });
        rules.append(rule);
    }
    if (!socket.failure().isEmpty())
        qWarning().noquote() << "policy rules not read:" << socket.failure();
    return rules;
}

QList<KernelRoute> NetlinkRouting::kernelRoutes(bool v6)
{
    Socket socket;
    QList<KernelRoute> routes;
    for (const QByteArray &part : socket.dump(routeDump(v6))) {
        const auto *message = reinterpret_cast<const nlmsghdr *>(part.constData());
        const auto *fixed = static_cast<const rtmsg *>(NLMSG_DATA(message));
        // Keeps the routes that the kernel made itself in the main table, and leaves out those
        // added by administrators or daemons as well as cached entries.
        if (fixed->rtm_protocol != RTPROT_KERNEL || fixed->rtm_flags & RTM_F_CLONED
            || listedTable(message, sizeof(rtmsg), fixed->rtm_table, RTA_TABLE) != kMainTable)
            continue;
        KernelRoute route;
        // Set before the attributes are read, because the length check on RTA_DST depends on it.
        route.destination.address.v6 = v6;
        route.destination.prefix = fixed->rtm_dst_len;
        forEachAttribute(message, sizeof(rtmsg), [&route](const rtattr *attribute) {
            // The exact length, 4 or 16 bytes, bounds the copy into the address. A route without
            // this attribute keeps the default address bytes.
            if (attribute->rta_type == RTA_DST
                && RTA_PAYLOAD(attribute) == addressSize(route.destination.address)) {
                std::memcpy(route.destination.address.bytes.data(), RTA_DATA(attribute),
                            RTA_PAYLOAD(attribute));
            } else if (attribute->rta_type == RTA_OIF) {
                char name[IF_NAMESIZE] = {};
                // The device may vanish between the listing and this lookup; the route is then
                // still returned, with its device name unset.
                if (if_indextoname(attribute32(attribute), name))
                    route.device = QString::fromLatin1(name);
            }
        });
        routes.append(route);
    }
    if (!socket.failure().isEmpty())
        qWarning().noquote() << "routes not read:" << socket.failure();
    return routes;
}

// Builds the requests for all changes before sending any, so a flush deletes the routes listed
// beforehand, not ones added earlier in the same batch. The batch is no transaction: the kernel
// takes the messages in order, and a refusal neither stops the later ones nor undoes the earlier.
QStringList NetlinkRouting::apply(const QList<NetChange> &changes)
{
    QList<QByteArray> requests;
    // For each request, the change it belongs to.
    QList<qsizetype> owners;
    // One slot for each change, empty while nothing has gone wrong; requestsFor() may already fill
    // it before anything is sent.
    QStringList failures(changes.size());
    for (qsizetype i = 0; i < changes.size(); ++i) {
        for (const QByteArray &request : requestsFor(changes.at(i), &failures[i])) {
            requests.append(request);
            // Grows in step with requests. A flush of three routes followed by one added route
            // gives owners 0, 0, 0, 1, so a refusal of the third request is reported for change 0.
            owners.append(i);
        }
    }
    Socket socket;
    const QList<Answer> answers = socket.exchange(requests);
    for (qsizetype i = 0; i < answers.size(); ++i) {
        QString &failure = failures[owners.at(i)];
        // A flush is many requests; its first refusal says enough.
        if (!answers.at(i).ok && failure.isEmpty())
            failure = QStringLiteral("%1 failed: %2")
                          .arg(changes.at(owners.at(i)).operation(), answers.at(i).reason);
    }
    // Drops the slots of changes that succeeded. An empty result means full success; otherwise the
    // texts keep the order of the changes, but their positions no longer match.
    failures.removeAll(QString());
    return failures;
}

} // namespace talvik::helper
