// The client as a user starts it, when its interface library is missing or
// is not the interface library: a clear message and exit code 1, not a crash
// or a client that lives on without a window.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct BrokenInstall {
    const char *name;
    // Where the file named like the interface library goes, relative to the
    // client's folder ("" for no such file); it links to `source` ("" for a
    // text that is no library at all). A link, so that a library the client
    // has loaded already is not loaded twice.
    QString placedIn;
    QString source;
};

// The client copied into bin/ of a tree laid out like the package, with the
// named file in place of its interface library.
QString installClient(const QTemporaryDir &root, const BrokenInstall &install)
{
    const QString bin = root.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString client = bin + QStringLiteral("/talvik");
    QFile::copy(QStringLiteral(TALVIK_CLIENT_BINARY), client);
    if (!install.placedIn.isEmpty()) {
        const QString folder = QDir::cleanPath(bin + QLatin1Char('/') + install.placedIn);
        QDir().mkpath(folder);
        const QString library = folder + QStringLiteral("/" TALVIK_INTERFACE_FILE_NAME);
        if (install.source.isEmpty()) {
            QFile file(library);
            file.open(QIODevice::WriteOnly);
            file.write("not a library\n");
        } else {
            QFile::link(install.source, library);
        }
    }
    return client;
}

TEST(ClientProgram, MissingOrBrokenInterfaceLibraryEndsTheStartWithExitOne)
{
    const QList<BrokenInstall> installs {
        {"no library anywhere", "", ""},
        {"a text file beside the client", ".", ""},
        {"a text file in the installed folder", TALVIK_INTERFACE_INSTALLED_DIR, ""},
        {"a library without the entry point", TALVIK_INTERFACE_INSTALLED_DIR, TALVIK_CORE_LIBRARY},
    };
    for (const BrokenInstall &install : installs) {
        SCOPED_TRACE(install.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString client = installClient(root, install);
        ASSERT_TRUE(QFile::exists(client));

        // A home of its own, the backend on a closed loopback port, no
        // helper, no session bus: the start gets as far as the window.
        QFile deployment(root.filePath(QStringLiteral("deployment.json")));
        ASSERT_TRUE(deployment.open(QIODevice::WriteOnly));
        deployment.write(R"({"api_host":"127.0.0.1:9","fallback_urls":"https://127.0.0.1:9/v1",
            "website_domain":"localhost","support_chat_url":"https://127.0.0.1:9/chat",
            "public_ip_url":"https://127.0.0.1:9/ip","connectivity_check_urls":["http://127.0.0.1:9/a"],
            "flag_image_base_url":"http://127.0.0.1:9/flags/"})");
        deployment.close();
        QDir().mkpath(root.filePath(QStringLiteral("runtime")));
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", root.path());
        environment.insert("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")));
        environment.insert("XDG_DATA_HOME", root.filePath(QStringLiteral("data")));
        environment.insert("XDG_CACHE_HOME", root.filePath(QStringLiteral("cache")));
        environment.insert("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("runtime")));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TALVIK_DEPLOYMENT_FILE", deployment.fileName());
        environment.insert("TALVIK_HELPER_SOCKET", root.filePath(QStringLiteral("no-helper.sock")));
        environment.remove("DBUS_SESSION_BUS_ADDRESS");

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(client, {});
        ASSERT_TRUE(program.waitForFinished(30000)) << "the client must end, not live on without a window";
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(program.exitCode(), 1) << errors.toStdString();
        EXPECT_TRUE(errors.contains("talvik: the user interface could not be loaded: ")) << errors.toStdString();
        EXPECT_TRUE(errors.contains(TALVIK_INTERFACE_FILE_NAME)) << errors.toStdString();
    }
}

} // namespace
