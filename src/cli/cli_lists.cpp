// Words of the backend's lists: regions, servers.

#include "cli/cli_commands.h"

#include "api/api_client.h"
#include "app/app_container.h"
#include "app/wait_for.h"
#include "models/model_error.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace talvik {

int runRecordList(CliWord word, AppContainer &container, CliIo &io)
{
    // The answer's elements are printed as they came, so fields this client
    // does not know reach the caller too.
    ApiRequest request;
    request.method = "GET";
    request.path = word == CliWord::Regions ? QStringLiteral("/regions") : QStringLiteral("/servers");
    const ApiResponse response = talvik::waitFor(container.apiClient().send(request));

    const QJsonDocument document = QJsonDocument::fromJson(response.body);
    if (!document.isArray())
        throw ModelError(word == CliWord::Regions ? QStringLiteral("region list")
                                                  : QStringLiteral("server list"),
                         QStringLiteral("$"), QStringLiteral("is not an array"));
    const QJsonArray records = document.array();
    for (const QJsonValue &record : records) {
        const QJsonDocument line
            = record.isObject() ? QJsonDocument(record.toObject()) : QJsonDocument(QJsonArray {record});
        QByteArray text = line.toJson(QJsonDocument::Compact);
        if (!record.isObject()) // a bare value: strip the array around it
            text = text.mid(1, text.size() - 2);
        io.out << QString::fromUtf8(text) << '\n';
    }
    return 0;
}

} // namespace talvik
