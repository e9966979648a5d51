#pragma once

#include <QCoro/QCoroTask>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>
#include <stdexcept>

namespace talvik {

// The stage codes of the tunnel plug-in.
enum class TunnelStage {
    Connected,
    Connecting,
    Disconnecting,
    Disconnected,
    WaitConnection,
    Authenticating,
    Reconnect,
    NoConnection,
    Prepare,
    Denied,
    Exiting,
};

// The answer of the "stage" request: a missing answer or an unknown code
// counts as Disconnected.
TunnelStage stageFromAnswer(const std::optional<QString> &answer);
// A stage event: "denied" counts as Disconnected, an unknown code as NoConnection.
TunnelStage stageFromEvent(const QString &code);

class TunnelPluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The plug-in's process cannot be reached at all: it is not running. Every
// request fails the same way until it is started.
class TunnelPluginUnavailable : public TunnelPluginError {
public:
    using TunnelPluginError::TunnelPluginError;
};

// The component that runs the tunnel: a request channel (a method name with
// text arguments, answered asynchronously) and an event channel of stage
// codes. Methods: "initialize", "start", "stop", "stage".
class TunnelPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The answer text, or nothing. Throws TunnelPluginError when the request fails.
    virtual QCoro::Task<std::optional<QString>> request(QString method, QMap<QString, QString> arguments) = 0;

signals:
    void stageEvent(const QString &code);
};

} // namespace talvik
