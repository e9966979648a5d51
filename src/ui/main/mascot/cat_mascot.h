#pragma once

#include "mascot_look.h"
#include "repeating_controller.h"
#include "services/vpn_state.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace talvik {

// What the mascot shows for a tunnel state: the animation and its place, the
// loop controller that drives the playing cat and its ball while connected,
// and the flag on the ball, whose picture is asked for ahead of its first use.
class CatMascot : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(talvik::VpnState vpnState READ vpnState WRITE setVpnState NOTIFY vpnStateChanged)
    Q_PROPERTY(QString flagImageBaseUrl READ flagImageBaseUrl WRITE setFlagImageBaseUrl NOTIFY flagChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY lookChanged)
    Q_PROPERTY(QUrl asset READ asset NOTIFY lookChanged)
    Q_PROPERTY(double sizeFactor READ sizeFactor NOTIFY lookChanged)
    Q_PROPERTY(double shiftLeft READ shiftLeft NOTIFY lookChanged)
    Q_PROPERTY(QUrl flagUrl READ flagUrl NOTIFY flagChanged)
    Q_PROPERTY(talvik::RepeatingController *controller READ controller CONSTANT)

public:
    // The playing loop's length until the animation says its own.
    static constexpr int defaultPeriod = 4033;

    explicit CatMascot(QObject *parent = nullptr);

    const VpnState &vpnState() const { return m_state; }
    void setVpnState(const VpnState &state);
    QString flagImageBaseUrl() const { return m_flagBaseUrl; }
    void setFlagImageBaseUrl(const QString &url);

    bool connected() const { return m_state.status() == VpnStatus::Connected; }
    QUrl asset() const { return m_look.asset; }
    double sizeFactor() const { return m_look.sizeFactor; }
    double shiftLeft() const { return m_look.shiftLeft; }
    QUrl flagUrl() const;
    RepeatingController *controller() { return &m_controller; }

    // The player loaded an animation of `frames` frames lasting
    // `milliseconds`; while connected it is the playing one, and the loop
    // takes its length and steps from frame to frame.
    Q_INVOKABLE void animationLoaded(double milliseconds, int frames);

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

signals:
    void vpnStateChanged();
    void lookChanged();
    void flagChanged();
    // The picture at `url` should be put into the image cache after the next
    // frame: once per country, as soon as the state names it.
    void precacheRequested(const QUrl &url);

private:
    void maybePrecacheFlag();

    VpnState m_state;
    MascotLook m_look;
    QString m_flagBaseUrl;
    RepeatingController m_controller {defaultPeriod};
    FlagPrecache m_precache;
    // Made by QML: the first pre-load waits until the handlers are in place.
    bool m_complete = true;
};

} // namespace talvik
