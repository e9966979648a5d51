#pragma once

#include "platform/tunnel_plugin.h"

#include <QList>

namespace talvik {

// A scriptable tunnel plug-in: records requests and answers "stage" with a
// chosen code; any request can be made to fail.
class FakeTunnelPlugin final : public TunnelPlugin {
public:
    struct Call {
        QString method;
        QMap<QString, QString> arguments;
    };

    QCoro::Task<std::optional<QString>> request(QString method, QMap<QString, QString> arguments) override;

    std::optional<QString> stageAnswer = QStringLiteral("disconnected");
    // Methods whose requests throw TunnelPluginError.
    QStringList failingMethods;
    QList<Call> calls;
};

} // namespace talvik
