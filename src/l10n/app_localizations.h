#pragma once

#include "l10n/app_language.h"

#include <QString>

#include <memory>

class QTranslator;

namespace talvik {

// The text table of one language. Every user-visible text of the client is a
// method here; the texts themselves live in the translation files
// (translations/talvik_en.ts, talvik_ru.ts) under stable ids, so QML reaches the
// same texts with qsTrId.
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;

    // "en" or "ru"; the plural rules are chosen by it.
    QString localeName() const { return m_localeName; }

    // "5 servers", "21 сервер".
    QString mainServerCount(int count) const;
    // "3 of 21 servers", "3 из 21 сервера": the form follows the total.
    QString mainRegionNodesOnline(int online, int total) const;

    // Refusals of tunnel configuration values that could break the
    // configuration's line format.
    QString vpnErrorUnsafeCredentials() const;
    QString vpnErrorUnsafeDnsSetting() const;
    // Tunnel controller messages: a failed connection attempt, a tunnel that
    // never carried traffic, a connection that could not be restored.
    QString vpnErrorSessionExpired() const;
    QString vpnErrorServerNotFound() const;
    QString vpnErrorNoConnection() const;
    QString vpnErrorNoResponse() const;
    // The protection rules could not be put in force, so the connection ended.
    QString vpnErrorFirewall() const;
    QString vpnErrorConnectionLost() const;
    QString vpnErrorNoDeviceId() const;

    // Messages of failed sign-in steps.
    QString authErrorNoConnection() const;
    QString authErrorInvalidCredentials() const;
    QString authErrorAccountBlocked() const;
    QString authErrorEmailRegistered() const;
    QString authErrorInvalidData() const;
    QString authErrorTooManyAttempts() const;
    QString authErrorServer() const;
    QString authErrorGeneric() const;

    // Refusals of the sign-in screen's fields before anything is sent.
    QString loginErrorInvalidEmail() const;
    QString loginErrorCodeLength() const;

    // Messages of the command-line front end: the prompt for the sign-in
    // code and its failures.
    QString cliPromptCode() const;
    QString cliErrorNoCode() const;
    QString cliErrorSecureStore() const;

    // What a newcomer's system lacks, and how to get it: a secure store
    // (the Secret Service on Linux) and the running tunnel helper.
    QString secureStoreMissing() const;
    QString helperNotRunning() const;
    QString cliErrorReadFile(const QString &file) const;
    QString cliErrorBadCredentials(const QString &file) const;
    QString cliErrorNoDeviceKey() const;
    QString cliErrorBadPrivateKey() const;
    QString cliErrorNoLastConnection() const;
    QString cliErrorClientRunning() const;
    QString cliErrorCliRunning() const;

    // The help of talvik-cli: headings, options and one summary a command.
    QString cliHelpUsage() const;
    QString cliHelpCommands() const;
    QString cliHelpOptions() const;
    QString cliHelpOptionDeployment() const;
    QString cliHelpOptionHelp() const;
    QString cliHelpOptionVersion() const;
    QString cliHelpExitCodes() const;
    QString cliHelpLogin() const;
    QString cliHelpLogout() const;
    QString cliHelpRegions() const;
    QString cliHelpServers() const;
    QString cliHelpConnect() const;
    QString cliHelpDisconnect() const;
    QString cliHelpStatus() const;
    QString cliHelpDiagnose() const;
    QString cliHelpSettings() const;
    QString cliHelpConfig() const;

    // The tray menu: status lines, actions and the icon's tooltip.
    QString trayStatusConnected() const;
    QString trayStatusConnecting() const;
    QString trayStatusNotConnected() const;
    QString trayDisconnect() const;
    QString trayConnect() const;
    QString trayShow() const;
    QString trayQuit() const;
    QString trayTooltip() const;

    // The self-update's snack bar: "Update failed: " and a description.
    QString updateFailed(const QString &description) const;
    // Descriptions: the address is not the service's own site (origin is
    // "scheme://host"), the download or saving it failed, the installer did
    // not start.
    QString updateErrorUntrustedSource(const QString &origin) const;
    QString updateErrorDownload() const;
    QString updateErrorChecksum() const;
    QString updateErrorSave(const QString &path) const;
    QString updateErrorStart() const;

    // The client refused to start because talvik-cli holds the front-end lock.
    QString appErrorCliRunning() const;

    // The text with the given id in this table's language. A missing id comes
    // back as the id itself, so a gap is visible rather than blank.
    QString text(const char *id) const;

protected:
    AppLocalizations(AppLanguage language);

private:
    QString counted(const char *baseId, long long count) const;

    QString m_localeName;
    std::shared_ptr<const QTranslator> m_translator;
};

class AppLocalizationsEn final : public AppLocalizations {
public:
    AppLocalizationsEn()
        : AppLocalizations(AppLanguage::English)
    {
    }
};

class AppLocalizationsRu final : public AppLocalizations {
public:
    AppLocalizationsRu()
        : AppLocalizations(AppLanguage::Russian)
    {
    }
};

// The table of a language.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(AppLanguage language);
// The table of a language code ("en" or "ru"). Any other code is a programming
// error and raises std::invalid_argument naming it.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &languageCode);

// The translator holding the texts of a language, loaded once per process.
std::shared_ptr<const QTranslator> appTranslator(AppLanguage language);

} // namespace talvik
