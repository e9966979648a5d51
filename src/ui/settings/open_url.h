#pragma once

#include <QUrl>

#include <functional>

namespace talvik {

// Opens addresses for the settings pages: the tests' recorder when one is
// set in the QML services, else the default browser (or file manager).
// A failure to open is ignored.
std::function<void(QUrl)> urlOpener();

} // namespace talvik
