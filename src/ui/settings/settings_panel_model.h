#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace talvik {

class AuthNotifier;

// The settings panel's frame: the avatar letter of the signed-in user, the
// two outside links of the sidebar and the sign-out entry.
class SettingsPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString avatarLetter READ avatarLetter NOTIFY avatarLetterChanged)

public:
    struct Dependencies {
        // The sign-in state: the avatar follows its user.
        AuthNotifier *auth = nullptr;
        // Signs out; never fails (the sign-in state ends with no user).
        std::function<QCoro::Task<>()> logout;
        // Opens an address in the default browser; failures are ignored.
        std::function<void(QUrl)> openUrl;
        QString webSiteDomain;
        QString supportChatUrl;
    };

    // Over the application's services (the QML singletons' sources).
    explicit SettingsPanelModel(QObject *parent = nullptr);
    SettingsPanelModel(Dependencies dependencies, QObject *parent = nullptr);

    // The first character of the e-mail in upper case, "?" for an empty one.
    static QString avatarLetterFor(const QString &email);
    // The web site's frequently-asked-questions section: https://<domain>/#faq.
    static QUrl faqUrl(const QString &webSiteDomain);

    QString avatarLetter() const;

    Q_INVOKABLE void openFaq();
    Q_INVOKABLE void openSupport();
    // Signs out without asking. The application root replaces every screen
    // with the sign-in screen when the user is gone.
    Q_INVOKABLE void signOut();

signals:
    void avatarLetterChanged();

private:
    static Dependencies applicationDependencies();
    QCoro::Task<> runSignOut(std::function<QCoro::Task<>()> logout);

    Dependencies m_deps;
    bool m_signingOut = false;
};

} // namespace talvik
