/*
 * Chooses how links open at the moment of the call; a replacement set later does not reach
 * functions already returned.
 */
#include "open_url.h"

#include "ui/state/qml_services.h"

#include <QDesktopServices>

namespace talvik {

std::function<void(QUrl)> urlOpener()
{
    if (qmlServices().openUrl)
        return qmlServices().openUrl;
    return [](const QUrl &url) { QDesktopServices::openUrl(url); };
}

} // namespace talvik
