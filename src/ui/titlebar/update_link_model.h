#pragma once

#include "app/update_check.h"
#include "models/version_info.h"
#include "ui/titlebar/update_link_machine.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace talvik {

// The update link's view model: follows the version check it is given and
// tells the link which state and text to show. It lives as long as the link,
// and with it the link's memory of a manual check and its timer.
class UpdateLinkModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        talvik::UpdateCheck *updateCheck READ updateCheck WRITE setUpdateCheck NOTIFY updateCheckChanged)
    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    enum State {
        Idle = int(UpdateLinkMachine::State::Idle),
        Checking = int(UpdateLinkMachine::State::Checking),
        Available = int(UpdateLinkMachine::State::Available),
        UpToDate = int(UpdateLinkMachine::State::UpToDate),
    };
    Q_ENUM(State)

    // Uses the clock of the user interface's services.
    explicit UpdateLinkModel(QObject *parent = nullptr);

    UpdateCheck *updateCheck() const { return m_updateCheck; }
    void setUpdateCheck(UpdateCheck *check);

    State state() const;
    // The link's text in the current language.
    QString text() const;

    // A tap on the link: installs, checks again, or does nothing while a
    // check runs.
    Q_INVOKABLE void tap();

    // The link's text for a state in the current language.
    static QString textFor(State state);

signals:
    void updateCheckChanged();
    void changed();
    // A tap on "Update available!": the screen starts the installation.
    void installRequested(const talvik::VersionInfo &version);

private:
    UpdateCheckState checkState() const;

    UpdateLinkMachine m_machine;
    QPointer<UpdateCheck> m_updateCheck;
};

} // namespace talvik
