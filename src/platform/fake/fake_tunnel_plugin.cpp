#include "platform/fake/fake_tunnel_plugin.h"

namespace talvik {

QCoro::Task<std::optional<QString>> FakeTunnelPlugin::request(QString method, QMap<QString, QString> arguments)
{
    calls.append(Call{method, arguments});
    if (failingMethods.contains(method))
        throw TunnelPluginError("tunnel plug-in request failed: " + method.toStdString());
    if (method == QLatin1String("stage"))
        co_return stageAnswer;
    co_return std::nullopt;
}

} // namespace talvik
