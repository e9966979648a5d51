#pragma once

#include <QString>

namespace talvik::service {

enum class Language { English, Russian };

// From the client's X-App-Language header; anything but "ru" is English.
Language languageFromHeader(const std::string &value);

// The human-readable text for an error code, in the client's language. The
// client shows these texts to the user as they are, so they are written for
// people, not for logs.
QString errorText(const QString &errorCode, Language language);

} // namespace talvik::service
