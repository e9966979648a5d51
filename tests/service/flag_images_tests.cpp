// Reading the flag pictures and finding one by its request path.

#include "flag_images.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvik::service;

namespace {

// The start of a PNG up to its width and height: all that loading looks at.
QByteArray pngHeader(quint32 width, quint32 height, const char *tail = "")
{
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // The 16 bytes are the 8-byte signature, the 4-byte chunk length and the chunk type.
    QByteArray out("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores numbers with the high byte first, so a width of 160 becomes 00 00 00 a0. Both
    // numbers bring the header to 24 bytes.
    for (const quint32 v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(static_cast<char>((v >> shift) & 0xff));
    }
    // The tail is no image data, just a mark by which a test can tell which file it got back.
    return out + tail;
}

void writeFile(const QString &path, const QByteArray &content)
{
    // The folder has to exist before the file can be opened for writing.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // In a helper, ASSERT_TRUE leaves only the helper: the calling test is marked as failed but
    // runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

TEST(FlagImages, OnlyTheExactPathOfALoadedFlagIsFound)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("w40/de.png"), pngHeader(40, 30, "de40"));
    writeFile(dir.filePath("w40/fr.png"), pngHeader(40, 30, "fr40"));
    writeFile(dir.filePath("w160/de.png"), pngHeader(160, 120, "de160"));
    // Not flags by their names or folders: never loaded, never checked.
    writeFile(dir.filePath("w40/DE.png"), "x");
    // One byte is no PNG, and a bad file under a proper flag name makes load() fail, so a
    // successful load shows that these were skipped.
    writeFile(dir.filePath("w40/deu.png"), "x");
    writeFile(dir.filePath("w40/it.svg"), "x");
    writeFile(dir.filePath("other/nl.png"), "x");
    writeFile(dir.filePath("w40x/nl.png"), "x");
    // A valid picture, left out just because it lies outside a width folder.
    writeFile(dir.filePath("nl.png"), pngHeader(40, 30));

    QString error;
    const auto flags = FlagImages::load(dir.path(), &error);
    ASSERT_TRUE(flags) << error.toStdString();
    EXPECT_EQ(flags->size(), 3u);

    for (const auto &[path, tail] :
         {std::pair {"/w40/de.png", "de40"}, {"/w40/fr.png", "fr40"}, {"/w160/de.png", "de160"}}) {
        const QByteArray *png = flags->find(path);
        ASSERT_TRUE(png) << path;
        EXPECT_TRUE(png->endsWith(tail)) << path;
    }
    // Near misses. Some, such as /w40/./de.png, would lead to a real file on disk, but find()
    // compares the text of the path and does not resolve it.
    for (const char *path :
         {"/w160/fr.png", "/w40/zz.png", "/w40/DE.png", "/w40/deu.png", "/w40/it.svg", "/other/nl.png",
          "/w40x/nl.png", "/nl.png", "/w40/../w40/de.png", "/w40/./de.png", "/w40//de.png", "//w40/de.png",
          "w40/de.png", "/w40/de.png/", "/w40/de", "/w040/de.png", "/W40/de.png", "/w40/de.png?x", ""}) {
        EXPECT_EQ(flags->find(path), nullptr) << path;
    }
}

TEST(FlagImages, AFolderWithoutFlagsOrWithAFlagOfTheWrongWidthIsRefused)
{
    struct Case {
        const char *name;
        const char *file; // relative to the folder; nullptr: none
        QByteArray content;
    };
    // The GIF is padded to 32 bytes so that it fails for its content and not its length. The cut
    // one keeps 20 bytes, 16 of header and 4 of width, so the height is gone.
    const Case cases[] = {
        {"empty folder", nullptr, {}},
        {"only other files", "w40/notes.txt", "x"},
        {"wider than its folder", "w40/de.png", pngHeader(160, 120)},
        {"not a PNG", "w40/de.png", QByteArray("GIF89a").leftJustified(32, '\0')},
        {"cut short", "w40/de.png", pngHeader(40, 30).left(20)},
    };
    for (const Case &c : cases) {
        // A new folder per case, so that a file from one case cannot decide the next.
        QTemporaryDir dir;
        if (c.file)
            writeFile(dir.filePath(c.file), c.content);
        QString error;
        EXPECT_FALSE(FlagImages::load(dir.path(), &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    QString error;
    // A folder that does not exist is refused like an empty one.
    EXPECT_FALSE(FlagImages::load(QStringLiteral("/nonexistent/talvik-flags"), &error));
}

} // namespace
