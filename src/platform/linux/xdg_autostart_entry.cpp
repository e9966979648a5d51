#include "platform/linux/xdg_autostart_entry.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSaveFile>

namespace talvik {

namespace {

// One argument of an Exec line, quoted by the desktop-entry rules: inside
// double quotes a backslash must precede '"', '`', '$' and '\'. A literal '%'
// is doubled so it is not read as a field code.
QString quotedExecArgument(const QString &argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The escapes of a desktop-entry string value, applied after the Exec
// quoting: a backslash becomes "\\", control characters their escapes.
QString escapedStringValue(const QString &value)
{
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

XdgAutostartEntry::XdgAutostartEntry(QString configDirectory)
    : m_configDirectory(std::move(configDirectory))
{
}

QString XdgAutostartEntry::filePath() const
{
    return m_configDirectory + QLatin1String("/autostart/talvik.desktop");
}

QString XdgAutostartEntry::fileContent(const QString &executable, const QStringList &switches)
{
    QString exec = quotedExecArgument(executable);
    if (!switches.isEmpty())
        exec += QLatin1Char(' ') + switches.join(QLatin1Char(' '));
    return QLatin1String("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Talvik VPN\n"
                         "Exec=")
           + escapedStringValue(exec)
           + QLatin1String("\n"
                           "Terminal=false\n"
                           "X-GNOME-Autostart-enabled=true\n");
}

QString XdgAutostartEntry::configDirectory(const QProcessEnvironment &environment)
{
    const QString configured = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (QDir::isAbsolutePath(configured))
        return configured;
    return environment.value(QStringLiteral("HOME"), QDir::homePath()) + QLatin1String("/.config");
}

QCoro::Task<> XdgAutostartEntry::write(QString executable, QStringList switches)
{
    // Failures pass silently, as a refused registry write does on Windows.
    QDir().mkpath(m_configDirectory + QLatin1String("/autostart"));
    QSaveFile file(filePath());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(fileContent(executable, switches).toUtf8());
        file.commit();
    }
    co_return;
}

QCoro::Task<> XdgAutostartEntry::remove()
{
    QFile::remove(filePath());
    co_return;
}

} // namespace talvik
