/*
 * Shortens a version at its first plus; "+abc" becomes an empty string.
 */
#include "platform/system_info.h"

namespace talvik {

QString cutBuildSuffix(const QString &version)
{
    const qsizetype plus = version.indexOf(QLatin1Char('+'));
    return plus < 0 ? version : version.left(plus);
}

} // namespace talvik
