/*
 * Checks how helper settings are built up in a HelperOptions, from config text and from
 * command-line arguments. Each test starts with fresh options, feeds them to applyConfigText or
 * parseCommandLine, and compares the resulting fields. Bad input must surface as an OptionsError
 * whose message tells the user what to correct. No test depends on another.
 */
#include "helper_options.h"

#include <gtest/gtest.h>

namespace talvik::helper {
namespace {

TEST(HelperOptions, ConfigFileAddsUsersAndSettings)
{
    HelperOptions options;
    applyConfigText(QStringLiteral("# installed for the user\nallow_uid = 1000\nallow_user = root\n"
                                   "allow_group = 4321\n"
                                   "socket = /run/x/helper.sock  # moved\ndns = report\n"
                                   "backend_address = 192.0.2.10\nbackend_address = 2001:db8::10\n"
                                   "backend_resolver = 192.0.2.53\n"),
                    options);
    // Uid 1000 comes from allow_uid, and root resolves to uid 0. Uid 0 is in the set even without
    // that line, as the refusal test below shows, and a set holds it once.
    EXPECT_EQ(options.allowedUids, (QSet<uint> {0, 1000}));
    EXPECT_EQ(options.allowedGroup, 4321u);
    // The value ends before the trailing "# moved", and the spaces in front of it are trimmed too.
    EXPECT_EQ(options.socketPath, QStringLiteral("/run/x/helper.sock"));
    EXPECT_EQ(options.dns, DnsMode::Report);
    // A repeated backend_address appends instead of replacing. The list comparison also fixes the
    // order, which is that of the lines.
    EXPECT_EQ(options.backend.addresses,
              (QList<IpAddress> {*IpAddress::parse(QStringLiteral("192.0.2.10")), *IpAddress::parse(QStringLiteral("2001:db8::10"))}));
    EXPECT_EQ(options.backend.resolvers, QList<IpAddress> {*IpAddress::parse(QStringLiteral("192.0.2.53"))});
}

TEST(HelperOptions, RefusesWhatItDoesNotKnow)
{
    // Each text breaks one rule. The second member is only a fragment of the expected message, so
    // the wording around it may change.
    const QList<std::pair<QString, const char *>> cases {
        {QStringLiteral("allow_uid 1000"), "expected \"key = value\""},
        {QStringLiteral("allow_any = yes"), "unknown key \"allow_any\""},
        {QStringLiteral("allow_user = no-such-user-here"), "unknown user"},
        {QStringLiteral("allow_group = no-such-group-here"), "unknown group"},
        {QStringLiteral("socket = helper.sock"), "absolute path"},
        {QStringLiteral("dns = on"), "dns must be"},
        {QStringLiteral("backend_address = api.example"), "line 1: backend_address must be an IPv4 or IPv6 address"},
        {QStringLiteral("backend_resolver = 192.0.2.0/24"), "line 1: backend_resolver must be an IPv4 or IPv6 address"},
    };
    for (const auto &[text, reason] : cases) {
        HelperOptions options;
        try {
            applyConfigText(text, options);
            // Reached only if nothing was thrown. It records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << text.toStdString();
        } catch (const OptionsError &error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
        // After a refusal the set still holds just the uid it started with.
        EXPECT_EQ(options.allowedUids, QSet<uint> {0});
    }
}

TEST(HelperOptions, CommandLineWinsOverTheFile)
{
    // /dev/null reads as an empty file, so no config file on the test machine can influence the
    // result.
    const HelperOptions options =
        parseCommandLine({QStringLiteral("talvik-helper"), QStringLiteral("--config"), QStringLiteral("/dev/null"),
                          QStringLiteral("--socket"), QStringLiteral("/tmp/h.sock"), QStringLiteral("--allow-uid"),
                          QStringLiteral("4242"), QStringLiteral("--dns"), QStringLiteral("report")});
    EXPECT_EQ(options.socketPath, QStringLiteral("/tmp/h.sock"));
    EXPECT_EQ(options.allowedUids, (QSet<uint> {0, 4242}));
    // An option at the end of the line without its value is an error.
    EXPECT_THROW(parseCommandLine({QStringLiteral("talvik-helper"), QStringLiteral("--allow-uid")}), OptionsError);
    // A config file named explicitly must be readable: a missing one is refused, not skipped.
    EXPECT_THROW(parseCommandLine({QStringLiteral("talvik-helper"), QStringLiteral("--config"),
                                   QStringLiteral("/nonexistent/helper.conf")}),
                 OptionsError);
}

} // namespace
} // namespace talvik::helper
