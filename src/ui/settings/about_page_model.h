#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace talvik {

class UpdateCheck;
class UpdateService;

// The About page: the running version, the platform, the web site, and the
// update card that follows the latest finished version check.
class AboutPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString platformName READ platformName CONSTANT)
    Q_PROPERTY(QString webSiteDomain READ webSiteDomain CONSTANT)
    // "Version 1.5.0 is available" while the latest finished check found a
    // newer release, else empty (no card).
    Q_PROPERTY(QString offer READ offer NOTIFY offerChanged)

public:
    struct Dependencies {
        UpdateCheck *updateCheck = nullptr;
        UpdateService *updateService = nullptr;
        // The running version; "1.0.0" when the platform cannot tell it.
        QString applicationVersion;
        QString webSiteDomain;
        std::function<void(QUrl)> openUrl;
    };

    explicit AboutPageModel(QObject *parent = nullptr);
    AboutPageModel(Dependencies dependencies, QObject *parent = nullptr);

    QString version() const;
    static QString platformName();
    QString webSiteDomain() const { return m_deps.webSiteDomain; }
    QString offer() const;

    // Opens https://<domain> in the default browser.
    Q_INVOKABLE void openWebSite();
    // Runs the version check again; the card keeps the previous result until
    // the new one arrives.
    Q_INVOKABLE void checkForUpdates();
    // The card's button: installs the offered release.
    Q_INVOKABLE void installUpdate();

signals:
    void offerChanged();

private:
    static Dependencies applicationDependencies();

    Dependencies m_deps;
};

} // namespace talvik
