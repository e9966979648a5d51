/*
 * Serves the client's texts in one language, each looked up by a stable id in a compiled
 * translation table. The named methods pass their id to text(); those that depend on a count go
 * through counted(), which first adds a plural suffix to the id. Values are put into the numbered
 * place markers only after the lookup. The translators come from appTranslator(), which keeps one
 * per language, so table objects are cheap to make and share the loaded texts.
 */
#include "l10n/app_localizations.h"

#include "l10n/plural_rules.h"

#include <QTranslator>

#include <stdexcept>

namespace talvik {

std::shared_ptr<const QTranslator> appTranslator(AppLanguage language)
{
    static std::shared_ptr<QTranslator> tables[2];
    auto &slot = tables[language == AppLanguage::Russian ? 1 : 0];
    if (!slot) {
        slot = std::make_shared<QTranslator>();
        const QString file = QStringLiteral(":/i18n/talvik_%1.qm").arg(languageCode(language));
        // A failed load still leaves the empty translator in the slot: the file is not tried
        // again, the warning is not repeated, and text() then answers with bare ids.
        if (!slot->load(file))
            qWarning("translation table %s is missing", qPrintable(file));
    }
    return slot;
}

// Both members derive from the one argument, so the plural rules and the texts cannot belong to
// different languages.
AppLocalizations::AppLocalizations(AppLanguage language)
    : m_localeName(languageCode(language))
    , m_translator(appTranslator(language))
{
}

QString AppLocalizations::text(const char *id) const
{
    // A null context is how Qt looks up id-based texts. An id whose translation is empty cannot be
    // told from an absent one, so it too comes back as the id.
    const QString translated = m_translator->translate(nullptr, id);
    return translated.isEmpty() ? QString::fromLatin1(id) : translated;
}

QString AppLocalizations::counted(const char *baseId, long long count) const
{
    // In Russian 21 gives "main_server_count_one", 3 ends in "_few" and 5 in "_many"; in English 5
    // ends in "_other". Each table needs an entry for every category its language can yield, or
    // the id itself is shown. The local array keeps the pointer valid while text() runs.
    const QByteArray id = QByteArray(baseId) + '_' + pluralCategoryName(pluralCategory(m_localeName, count));
    return text(id.constData());
}

QString AppLocalizations::mainServerCount(int count) const
{
    // The count is used twice: it picks the form, then fills the marker that counted() leaves
    // open.
    return counted("main_server_count", count).arg(count);
}

QString AppLocalizations::mainRegionNodesOnline(int online, int total) const
{
    // Each arg() fills the lowest-numbered marker left, so %1 is online and %2 is total, wherever
    // a translation places them.
    return counted("main_region_nodes_online", total).arg(online).arg(total);
}

// This and the other fixed texts rest on a literal that must match an id in both languages'
// tables; the compiler does not check it, and a mismatch shows only at run time.
QString AppLocalizations::vpnErrorUnsafeCredentials() const
{
    return text("vpn_error_unsafe_credentials");
}

QString AppLocalizations::vpnErrorUnsafeDnsSetting() const
{
    return text("vpn_error_unsafe_dns_setting");
}

QString AppLocalizations::vpnErrorSessionExpired() const
{
    return text("vpn_error_session_expired");
}

QString AppLocalizations::vpnErrorServerNotFound() const
{
    return text("vpn_error_server_not_found");
}

QString AppLocalizations::vpnErrorNoConnection() const
{
    return text("vpn_error_no_connection");
}

QString AppLocalizations::vpnErrorNoResponse() const
{
    return text("vpn_error_no_response");
}

QString AppLocalizations::vpnErrorFirewall() const
{
    return text("vpn_error_firewall");
}

QString AppLocalizations::vpnErrorConnectionLost() const
{
    return text("vpn_error_connection_lost");
}

QString AppLocalizations::vpnErrorNoDeviceId() const
{
    return text("vpn_error_no_device_id");
}

QString AppLocalizations::authErrorNoConnection() const
{
    return text("auth_error_no_connection");
}

QString AppLocalizations::authErrorInvalidCredentials() const
{
    return text("auth_error_invalid_credentials");
}

QString AppLocalizations::authErrorAccountBlocked() const
{
    return text("auth_error_account_blocked");
}

QString AppLocalizations::authErrorEmailRegistered() const
{
    return text("auth_error_email_registered");
}

QString AppLocalizations::authErrorInvalidData() const
{
    return text("auth_error_invalid_data");
}

QString AppLocalizations::authErrorTooManyAttempts() const
{
    return text("auth_error_too_many_attempts");
}

QString AppLocalizations::authErrorServer() const
{
    return text("auth_error_server");
}

QString AppLocalizations::authErrorGeneric() const
{
    return text("auth_error_generic");
}

QString AppLocalizations::loginErrorInvalidEmail() const
{
    return text("login_error_invalid_email");
}

QString AppLocalizations::loginErrorCodeLength() const
{
    return text("login_error_code_length");
}

QString AppLocalizations::cliPromptCode() const
{
    return text("cli_prompt_code");
}

QString AppLocalizations::cliErrorNoCode() const
{
    return text("cli_error_no_code");
}

QString AppLocalizations::cliErrorSecureStore() const
{
    return text("cli_error_secure_store");
}

QString AppLocalizations::cliHelpUsage() const
{
    return text("cli_help_usage");
}

QString AppLocalizations::cliHelpCommands() const
{
    return text("cli_help_commands");
}

QString AppLocalizations::cliHelpOptions() const
{
    return text("cli_help_options");
}

QString AppLocalizations::cliHelpOptionDeployment() const
{
    return text("cli_help_option_deployment");
}

QString AppLocalizations::cliHelpOptionHelp() const
{
    return text("cli_help_option_help");
}

QString AppLocalizations::cliHelpOptionVersion() const
{
    return text("cli_help_option_version");
}

QString AppLocalizations::cliHelpExitCodes() const
{
    return text("cli_help_exit_codes");
}

QString AppLocalizations::cliHelpLogin() const
{
    return text("cli_help_login");
}

QString AppLocalizations::cliHelpLogout() const
{
    return text("cli_help_logout");
}

QString AppLocalizations::cliHelpRegions() const
{
    return text("cli_help_regions");
}

QString AppLocalizations::cliHelpServers() const
{
    return text("cli_help_servers");
}

QString AppLocalizations::cliHelpConnect() const
{
    return text("cli_help_connect");
}

QString AppLocalizations::cliHelpDisconnect() const
{
    return text("cli_help_disconnect");
}

QString AppLocalizations::cliHelpStatus() const
{
    return text("cli_help_status");
}

QString AppLocalizations::cliHelpDiagnose() const
{
    return text("cli_help_diagnose");
}

QString AppLocalizations::cliHelpSettings() const
{
    return text("cli_help_settings");
}

QString AppLocalizations::cliHelpConfig() const
{
    return text("cli_help_config");
}

QString AppLocalizations::secureStoreMissing() const
{
    return text("secure_store_missing");
}

QString AppLocalizations::helperNotRunning() const
{
    return text("helper_not_running");
}

QString AppLocalizations::cliErrorReadFile(const QString &file) const
{
    // With a single arg() call, a "%1" inside the file name stays as it is. A second chained call
    // would take it for a marker, so further values need the arg() overload that takes several
    // strings at once.
    return text("cli_error_read_file").arg(file);
}

QString AppLocalizations::cliErrorBadCredentials(const QString &file) const
{
    return text("cli_error_bad_credentials").arg(file);
}

QString AppLocalizations::cliErrorNoDeviceKey() const
{
    return text("cli_error_no_device_key");
}

QString AppLocalizations::cliErrorBadPrivateKey() const
{
    return text("cli_error_bad_private_key");
}

QString AppLocalizations::cliErrorNoLastConnection() const
{
    return text("cli_error_no_last_connection");
}

QString AppLocalizations::cliErrorClientRunning() const
{
    return text("cli_error_client_running");
}

QString AppLocalizations::cliErrorCliRunning() const
{
    return text("cli_error_cli_running");
}

QString AppLocalizations::trayStatusConnected() const
{
    return text("tray_status_connected");
}

QString AppLocalizations::trayStatusConnecting() const
{
    return text("tray_status_connecting");
}

QString AppLocalizations::trayStatusNotConnected() const
{
    return text("tray_status_not_connected");
}

QString AppLocalizations::trayDisconnect() const
{
    return text("tray_disconnect");
}

QString AppLocalizations::trayConnect() const
{
    return text("tray_connect");
}

QString AppLocalizations::trayShow() const
{
    return text("tray_show");
}

QString AppLocalizations::trayQuit() const
{
    return text("tray_quit");
}

QString AppLocalizations::trayTooltip() const
{
    return text("tray_tooltip");
}

QString AppLocalizations::updateFailed(const QString &description) const
{
    // The description is inserted untouched, so the caller has to pass it already translated.
    return text("update_failed").arg(description);
}

QString AppLocalizations::updateErrorUntrustedSource(const QString &origin) const
{
    return text("update_error_untrusted_source").arg(origin);
}

QString AppLocalizations::updateErrorDownload() const
{
    return text("update_error_download");
}

QString AppLocalizations::updateErrorChecksum() const
{
    return text("update_error_checksum");
}

QString AppLocalizations::updateErrorSave(const QString &path) const
{
    return text("update_error_save").arg(path);
}

QString AppLocalizations::updateErrorStart() const
{
    return text("update_error_start");
}

QString AppLocalizations::appErrorCliRunning() const
{
    return text("app_error_cli_running");
}

// Each call makes a new object owned by the caller, while the translator inside is the shared one.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(AppLanguage language)
{
    if (language == AppLanguage::Russian)
        return std::make_unique<AppLocalizationsRu>();
    return std::make_unique<AppLocalizationsEn>();
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &code)
{
    // The match is exact and case-sensitive: "RU", "uk" and "system" all throw here. A code from
    // outside has to pass through resolveAppLocale first, which accepts anything.
    if (code == QLatin1String("en"))
        return std::make_unique<AppLocalizationsEn>();
    if (code == QLatin1String("ru"))
        return std::make_unique<AppLocalizationsRu>();
    throw std::invalid_argument("no text table for the locale \"" + code.toStdString() + "\"");
}

} // namespace talvik
