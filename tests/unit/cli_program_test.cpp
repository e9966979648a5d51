// talvik-cli as a user runs it: what each kind of line prints where, and the
// exit code (0 success, 1 failure, 2 wrong usage).

#include "deployment_defaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ProgramLine {
    QStringList arguments;
    int exitCode;
    QString inOutput; // expected in standard output ("" when it must stay empty)
    QString inErrors; // expected in standard error ("" when it must stay empty)
};

TEST(CliProgram, HelpVersionAndExitCodes)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString missingFile = home.filePath("missing.json");
    const QString version = QStringLiteral("talvik-cli %1\n").arg(TALVIK_APPLICATION_VERSION);

    const QList<ProgramLine> lines {
        // Help at every level, exit 0, on standard output.
        {{"--help"}, 0, "commands:", ""},
        {{"-h"}, 0, "exit codes: 0 success, 1 failure, 2 wrong usage", ""},
        {{"help"}, 0, "commands:", ""},
        {{"help", "connect"}, 0, "talvik-cli [--deployment FILE] connect --region SLUG", ""},
        {{"connect", "--help"}, 0, "connect --region SLUG | --node ID | --last", ""},
        {{"connect", "--region", "de", "-h"}, 0, "connect --region SLUG", ""},
        {{"settings", "kill-switch", "--help"}, 0, "settings kill-switch on|off", ""},
        {{"--deployment", missingFile, "status", "--help"}, 0, "status", ""},
        {{"--version"}, 0, version, ""},
        {{"status", "--version"}, 0, version, ""},
        // Wrong usage: exit 2, the reason and the way to help on standard error.
        {{}, 2, "", "no command given\nTry 'talvik-cli --help'."},
        {{"bogus"}, 2, "", "unknown command bogus"},
        {{"bogus", "--help"}, 2, "", "unknown command bogus"},
        {{"help", "bogus"}, 2, "", "unknown command bogus"},
        {{"help", "status", "connect"}, 2, "", "help: give at most one command"},
        {{"status", "now"}, 2, "", "status: unknown option now"},
        {{"connect", "--region"}, 2, "", "connect: --region needs a value"},
        // A failure of a well-formed command: exit 1, the message on standard error.
        {{"config", "--credentials", missingFile}, 1, "", missingFile},
    };

    // The program's preferences and language live in a folder of the test's own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("LANGUAGE", "en");
    environment.insert("LC_ALL", "C.UTF-8");

    for (const ProgramLine &line : lines) {
        SCOPED_TRACE(line.arguments.join(' ').toStdString());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TALVIK_CLI_BINARY), line.arguments);
        ASSERT_TRUE(program.waitForFinished(20000));
        const QString output = QString::fromUtf8(program.readAllStandardOutput());
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), line.exitCode);
        if (line.inOutput.isEmpty())
            EXPECT_TRUE(output.isEmpty()) << output.toStdString();
        else
            EXPECT_TRUE(output.contains(line.inOutput)) << output.toStdString();
        if (line.inErrors.isEmpty())
            EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
        else
            EXPECT_TRUE(errors.contains(line.inErrors)) << errors.toStdString();
    }
}

TEST(CliProgram, HelpFollowsTheClientsLanguage)
{
    struct Case {
        const char *savedChoice; // the client's setting; "" when never chosen
        const char *systemLanguage;
        QStringList arguments;
        QStringList inOutput;
    };
    const Case cases[] = {
        {"",
         "ru",
         {"--help"},
         {"использование: talvik-cli",
          "команды:", "параметры:", "коды выхода: 0 успех, 1 ошибка, 2 неверный вызов"}},
        {"ru",
         "en",
         {"help", "connect"},
         {"connect --region SLUG", "подключиться и выводить каждое изменение"}},
        {"en", "ru", {"status", "-h"}, {"print the tunnel's state", "exit codes: 0 success"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        if (*c.savedChoice) {
            ASSERT_TRUE(QDir(home.path()).mkpath("config/Talvik"));
            QFile settings(home.filePath("config/Talvik/Talvik VPN.conf"));
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
            settings.write(QByteArray("[General]\napp_locale=") + c.savedChoice + '\n');
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("LANGUAGE", c.systemLanguage);
        environment.insert("LC_ALL", "C.UTF-8");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TALVIK_CLI_BINARY), c.arguments);
        ASSERT_TRUE(program.waitForFinished(20000));
        const QString output = QString::fromUtf8(program.readAllStandardOutput());
        EXPECT_EQ(program.exitCode(), 0);
        for (const QString &part : c.inOutput)
            EXPECT_TRUE(output.contains(part)) << output.toStdString();
    }
}

// What a newcomer meets on a computer without a secure store or a running
// helper, and with a typing error, in the language the client is set to.
TEST(CliProgram, NewcomerMessagesSayWhatIsMissingAndHowToGetIt)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Every outside address is a closed port on loopback: a request that
    // went out would end in a network diagnosis, not in these messages.
    const QString deployment = home.filePath("deployment.json");
    QFile file(deployment);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"api_host": "https://127.0.0.1:9/v1", "fallback_urls": "",
                   "public_ip_url": "https://127.0.0.1:9/ip",
                   "connectivity_check_urls": ["http://127.0.0.1:9/generate_204"]})");
    file.close();

    struct Message {
        QStringList arguments;
        QString english;
        QString russian;
    };
    const QString noStore[]
        = {"No secure store to keep the sign-in: the Secret Service is not running. Sign in to a desktop "
           "session "
           "or install the gnome-keyring package",
           "Нет защищённого хранилища для данных входа: служба Secret Service не запущена. Войдите в сеанс "
           "рабочего стола или установите пакет gnome-keyring"};
    const QString noHelper[]
        = {"The Talvik helper service is not running. Start it with: sudo systemctl start talvik-helper",
           "Служба Talvik helper не запущена. Запустите её командой: sudo systemctl start talvik-helper"};
    const QList<Message> messages {
        {{"login", "not-an-address"}, "Enter a valid email", "Введите корректный email"},
        {{"login", "  user@example"}, "Enter a valid email", "Введите корректный email"},
        {{"settings"}, noStore[0], noStore[1]},
        // The tunnel controller's start asks the helper about its tunnel: one
        // line about the helper.
        {{"connect", "--last"}, noHelper[0], noHelper[1]},
    };

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.insert("LC_ALL", "C.UTF-8");
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath("no-bus"));
    environment.insert("TALVIK_HELPER_SOCKET", home.filePath("no-helper.sock"));
    environment.insert("TALVIK_DEPLOYMENT_FILE", deployment);

    for (const char *language : {"en", "ru"}) {
        environment.insert("LANGUAGE", language);
        for (const Message &message : messages) {
            const QString expected = QLatin1String(language) == "en" ? message.english : message.russian;
            SCOPED_TRACE((QLatin1String(language) + ' ' + message.arguments.join(' ')).toStdString());
            QProcess program;
            program.setProcessEnvironment(environment);
            program.start(QStringLiteral(TALVIK_CLI_BINARY), message.arguments);
            ASSERT_TRUE(program.waitForFinished(60000));
            const QStringList lines = QString::fromUtf8(program.readAllStandardError()).split('\n');
            EXPECT_EQ(program.exitCode(), 1);
            EXPECT_EQ(lines.count(expected), 1) << lines.join('\n').toStdString();
        }
    }
}

} // namespace
