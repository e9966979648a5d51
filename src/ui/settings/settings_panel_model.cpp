/*
 * Supplies the avatar letter, opens the sidebar's links and signs the user out. The letter is not
 * stored: it is worked out from the sign-in state at each read, and that state's change signal is
 * passed on so that the view reads again. Sign-out is a coroutine, and m_signingOut holds off
 * further requests until it ends.
 */
#include "settings_panel_model.h"

#include "services/auth_notifier.h"
#include "ui/settings/open_url.h"
#include "ui/state/qml_services.h"

namespace talvik {

SettingsPanelModel::Dependencies SettingsPanelModel::applicationDependencies()
{
    const QmlServices &services = qmlServices();
    // The lambda below captures this pointer by value, so it does not depend on the locals of this
    // function.
    AuthNotifier *auth = services.auth;
    return {
        .auth = auth,
        .logout = [auth]() -> QCoro::Task<> { return auth->logout(); },
        .openUrl = urlOpener(),
        .webSiteDomain = services.webSiteDomain,
        .supportChatUrl = services.supportChatUrl,
    };
}

SettingsPanelModel::SettingsPanelModel(QObject *parent)
    : SettingsPanelModel(applicationDependencies(), parent)
{
}

SettingsPanelModel::SettingsPanelModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
{
    if (m_deps.auth)
        connect(m_deps.auth, &AuthNotifier::stateChanged, this, &SettingsPanelModel::avatarLetterChanged);
}

QString SettingsPanelModel::avatarLetterFor(const QString &email)
{
    // Blanks around the address do not count: "  anna" gives "A", and blanks alone give "?".
    const QString trimmed = email.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // A whole character, also one outside the basic plane.
    const int length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(length).toUpper();
}

QUrl SettingsPanelModel::faqUrl(const QString &webSiteDomain)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(webSiteDomain);
    url.setPath(QStringLiteral("/"));
    // Set apart from the path, where a "#" would be percent-encoded instead of starting the
    // fragment.
    url.setFragment(QStringLiteral("faq"));
    return url;
}

QString SettingsPanelModel::avatarLetter() const
{
    // Without a sign-in state the e-mail is empty, which shows as "?".
    const QString email = m_deps.auth ? m_deps.auth->state().userOrEmpty().email() : QString();
    return avatarLetterFor(email);
}

void SettingsPanelModel::openFaq()
{
    m_deps.openUrl(faqUrl(m_deps.webSiteDomain));
}

void SettingsPanelModel::openSupport()
{
    m_deps.openUrl(QUrl(m_deps.supportChatUrl));
}

void SettingsPanelModel::signOut()
{
    // A second tap while the first sign-out runs asks nothing more.
    if (m_signingOut)
        return;
    // Set before the task starts, because a sign-out that finishes without waiting resets the flag
    // within the next line. The callable is copied into the coroutine, so it outlives the page if
    // need be.
    m_signingOut = true;
    QCoro::connect(runSignOut(m_deps.logout), this, [] {});
}

QCoro::Task<> SettingsPanelModel::runSignOut(std::function<QCoro::Task<>()> logout)
{
    QPointer<SettingsPanelModel> self(this);
    try {
        co_await logout();
    } catch (const std::exception &) {
        // Signing out ends with no user in every case; nothing to show here.
    }
    // Also reached after a caught failure, so the entry works again.
    if (self)
        self->m_signingOut = false;
}

} // namespace talvik
