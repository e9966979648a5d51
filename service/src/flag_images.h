#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <string>

namespace talvik::service {

// The flag pictures served at /w<width>/<code>.png, read into memory once at
// start from DIR/w<width>/<code>.png (the files that talvik-flag-raster
// writes). A request is answered by an exact look-up of its whole path among
// the files read, so no part of a request ever reaches the file system.
class FlagImages {
public:
    // Reads every PNG named by a two-letter lower-case code in every w<width>
    // folder of `directory`; other files and folders are left alone. Fails
    // when the directory holds no flags or a file is not a PNG of its
    // folder's width.
    static std::optional<FlagImages> load(const QString &directory, QString *error);

    // The PNG for a request path such as "/w40/de.png", or null.
    const QByteArray *find(const std::string &path) const;

    size_t size() const { return m_images.size(); }

private:
    std::map<std::string, QByteArray> m_images; // request path -> PNG
};

} // namespace talvik::service
