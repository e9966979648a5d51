#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace talvik {

// The status line of the update's progress card: "Connecting..." while no
// progress can be shown (0), else the whole percentage followed by "%".
QString installProgressStatus(double progress);

class InstallProgressText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString status(double progress) const { return installProgressStatus(progress); }
};

} // namespace talvik
