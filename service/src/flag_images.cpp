/*
 * Loads a directory of flag pictures into memory and answers look-ups from that copy. Loading
 * walks the width folders, checks each file's PNG header against the folder's number and stores
 * the bytes under the request path they will be served at. One bad file fails the whole load, so a
 * caller gets either a complete set or an error text.
 */
#include "flag_images.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace talvik::service {

namespace {

// The width a PNG's header gives, or nothing when `data` does not start
// like a PNG.
std::optional<int> pngWidth(const QByteArray &data)
{
    // The signature, then the IHDR chunk (length 13) whose data starts with
    // the width as a big-endian 32-bit number.
    static const QByteArray start = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // 24 bytes cover the 8-byte signature, the chunk's length and type (4 each), then width and
    // height (4 each), so the reads at 16 to 19 stay in bounds.
    if (data.size() < 24 || !data.startsWith(start))
        return std::nullopt;
    const auto byte = [&](int i) { return static_cast<quint32>(static_cast<unsigned char>(data.at(i))); };
    // Bytes 00 00 00 28 give 40.
    const quint32 width = byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19);
    return width > 0 && width < 65536 ? std::optional<int>(static_cast<int>(width)) : std::nullopt;
}

} // namespace

std::optional<FlagImages> FlagImages::load(const QString &directory, QString *error)
{
    const auto failWith = [error](const QString &message) -> std::optional<FlagImages> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    const QDir root(directory);
    if (!root.exists())
        return failWith(QStringLiteral("%1 does not exist").arg(directory));

    // No leading zero is accepted, so "w40" counts and "w040" is skipped; one width cannot come
    // from two folder names.
    static const QRegularExpression widthFolder(QStringLiteral("^w([1-9][0-9]{0,3})$"));
    static const QRegularExpression flagFile(QStringLiteral("^[a-z]{2}\\.png$"));
    FlagImages images;
    for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const auto width = widthFolder.match(folder);
        if (!width.hasMatch())
            continue;
        const QDir dir(root.filePath(folder));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            if (!flagFile.match(name).hasMatch())
                continue;
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                return failWith(QStringLiteral("cannot read %1").arg(file.fileName()));
            const QByteArray png = file.readAll();
            // An empty optional differs from every int, so a file without a PNG header fails here
            // too.
            if (pngWidth(png) != width.captured(1).toInt())
                return failWith(
                    QStringLiteral("%1 is not a PNG %2 pixels wide").arg(file.fileName(), width.captured(1)));
            images.m_images.emplace(QStringLiteral("/%1/%2").arg(folder, name).toStdString(), png);
        }
    }
    if (images.m_images.empty())
        return failWith(QStringLiteral("no flags in %1").arg(directory));
    return images;
}

const QByteArray *FlagImages::find(const std::string &path) const
{
    const auto it = m_images.find(path);
    // The pointer refers to the map's own entry and is valid only while that entry exists.
    return it == m_images.end() ? nullptr : &it->second;
}

} // namespace talvik::service
