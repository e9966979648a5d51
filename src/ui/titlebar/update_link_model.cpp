/*
 * Connects the update link in QML to the version check and to UpdateLinkMachine. State and text
 * are computed on each read, so changed() must follow whatever can alter them: a new check object,
 * a change of its state, or "Up to date" coming and going.
 */
#include "ui/titlebar/update_link_model.h"

#include "l10n/l10n.h"
#include "ui/state/qml_services.h"

namespace talvik {

namespace {

Clock &uiClock()
{
    Clock *clock = qmlServices().clock;
    if (!clock)
        qFatal("The update link needs the user interface's clock, which was not provided");
    return *clock;
}

} // namespace

UpdateLinkModel::UpdateLinkModel(QObject *parent)
    : QObject(parent)
    , m_machine(uiClock())
{
    connect(&m_machine, &UpdateLinkMachine::upToDateChanged, this, &UpdateLinkModel::changed);
}

void UpdateLinkModel::setUpdateCheck(UpdateCheck *check)
{
    if (m_updateCheck == check)
        return;
    if (m_updateCheck)
        disconnect(m_updateCheck, nullptr, this, nullptr);
    m_updateCheck = check;
    if (check) {
        connect(check, &UpdateCheck::stateChanged, this,
                [this](const UpdateCheckState &previous, const UpdateCheckState &next) {
                    // The machine goes first, so bindings that read the state again on changed()
                    // see its new flags.
                    m_machine.onCheckChanged(previous, next);
                    emit changed();
                });
    }
    emit updateCheckChanged();
    emit changed();
}

UpdateCheckState UpdateLinkModel::checkState() const
{
    // Without a check, or once it has been destroyed, the link works from a default state.
    return m_updateCheck ? m_updateCheck->state() : UpdateCheckState {};
}

UpdateLinkModel::State UpdateLinkModel::state() const
{
    return State(m_machine.state(checkState()));
}

QString UpdateLinkModel::text() const
{
    return textFor(state());
}

QString UpdateLinkModel::textFor(State state)
{
    switch (state) {
    case Idle:
        return l10n().text("update_link_check");
    case Checking:
        return l10n().text("update_link_checking");
    case Available:
        return l10n().text("update_link_available");
    case UpToDate:
        return l10n().text("update_link_up_to_date");
    }
    return {};
}

void UpdateLinkModel::tap()
{
    // One copy serves both the decision and the version sent: Install is returned only when this
    // copy has a newer version, so the dereference below holds.
    const UpdateCheckState check = checkState();
    switch (m_machine.tap(check)) {
    case UpdateLinkMachine::TapAction::None:
        return;
    case UpdateLinkMachine::TapAction::Install:
        emit installRequested(*check.newer);
        return;
    case UpdateLinkMachine::TapAction::Recheck:
        emit changed();
        // Comes after the machine's tap(), which has to note the manual check before the check's
        // state changes.
        if (m_updateCheck)
            m_updateCheck->invalidate();
        return;
    }
}

} // namespace talvik
