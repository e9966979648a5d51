#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

namespace talvik {

class Clock;

// Asks the public-IP echo service at `serviceUrl` for the caller's address
// (GET with "?format=json"; the answer's "ip"). A fresh client with a 5 s
// connect time-out, without the backend pipeline's token, language or
// certificate rule; its network access manager belongs to `networkOwner`.
// Never throws: a missing "ip" or any failure gives "".
QCoro::Task<QString> getCurrentIp(Clock &clock, QObject &networkOwner, QString serviceUrl);

} // namespace talvik
