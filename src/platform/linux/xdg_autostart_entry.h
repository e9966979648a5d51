#pragma once

#include "platform/autostart_entry.h"

class QProcessEnvironment;

namespace talvik {

// The desktop entry "talvik.desktop" in the user's XDG autostart folder,
// which desktop sessions start at log-on.
class XdgAutostartEntry final : public AutostartEntry {
public:
    // `configDirectory` is the user's XDG configuration folder; the entry
    // lives in its "autostart" subfolder.
    explicit XdgAutostartEntry(QString configDirectory);

    QCoro::Task<> write(QString executable, QStringList switches) override;
    QCoro::Task<> remove() override;

    QString filePath() const;

    // The whole entry for `executable` started with `switches`.
    static QString fileContent(const QString &executable, const QStringList &switches);
    // $XDG_CONFIG_HOME when it names an absolute path, else ~/.config.
    static QString configDirectory(const QProcessEnvironment &environment);

private:
    QString m_configDirectory;
};

} // namespace talvik
