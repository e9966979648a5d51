/*
 * Supplies the About page with its texts and passes its buttons on to the update and browser
 * services. The public constructor gathers the application's services and delegates to the one
 * taking Dependencies, which can also be given substitutes. The offer is computed from the update
 * check on demand, so a state change there only has to be signalled.
 */
#include "about_page_model.h"

#include "app/main_view/main_view_state.h"
#include "app/update_check.h"
#include "app/update_service.h"
#include "l10n/l10n.h"
#include "ui/settings/open_url.h"
#include "ui/settings/required_service.h"
#include "ui/state/qml_services.h"

namespace talvik {

AboutPageModel::Dependencies AboutPageModel::applicationDependencies()
{
    const QmlServices &services = qmlServices();
    return {
        .updateCheck = &requiredService(services.updateCheck, "the version check"),
        .updateService = &requiredService(services.updateService, "the self-update"),
        .applicationVersion = requiredService(services.mainView, "the main window's shared values").appVersion(),
        .webSiteDomain = services.webSiteDomain,
        .openUrl = urlOpener(),
    };
}

AboutPageModel::AboutPageModel(QObject *parent)
    : AboutPageModel(applicationDependencies(), parent)
{
}

AboutPageModel::AboutPageModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
{
    // Both service pointers are used without null checks and are not owned, so they must outlive
    // the calls made through this model. Forwarding the signal makes QML bindings read offer()
    // again.
    connect(m_deps.updateCheck, &UpdateCheck::stateChanged, this, &AboutPageModel::offerChanged);
}

QString AboutPageModel::version() const
{
    return m_deps.applicationVersion.isEmpty() ? QStringLiteral("1.0.0") : m_deps.applicationVersion;
}

QString AboutPageModel::platformName()
{
#ifdef Q_OS_WIN
    return l10n().text("settings_platform_windows");
#else
    return l10n().text("settings_platform_linux");
#endif
}

QString AboutPageModel::offer() const
{
    // The empty string is what hides the card, so newerOrEmpty() is read only once a newer release
    // is known.
    if (!m_deps.updateCheck->hasNewer())
        return QString();
    return l10n().text("settings_update_available").arg(m_deps.updateCheck->newerOrEmpty().latest());
}

void AboutPageModel::openWebSite()
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(m_deps.webSiteDomain);
    m_deps.openUrl(url);
}

void AboutPageModel::checkForUpdates()
{
    m_deps.updateCheck->invalidate();
}

void AboutPageModel::installUpdate()
{
    // Checked again at the click, since the state may have changed after the card was drawn.
    if (m_deps.updateCheck->hasNewer())
        m_deps.updateService->install(m_deps.updateCheck->newerOrEmpty());
}

} // namespace talvik
