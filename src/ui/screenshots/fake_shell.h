#pragma once

#include "app/app_container.h"
#include "app/update_check.h"
#include "l10n/app_language.h"
#include "platform/fake/virtual_clock.h"
#include "ui/state/qml_services.h"

#include <memory>

namespace talvik::screens {

class FakeMainView;
class FakeTunnelView;

// The client's holders over in-memory platform services with every outside
// address on a closed loopback port, so nothing leaves the machine. Nobody
// is signed in; the language is the one given.
class FakeShell {
public:
    explicit FakeShell(AppLanguage language);

    // One English shell for the whole test program, as the client's
    // container lives as long as the client: requests of its backend client
    // still in flight must never outlive it.
    static FakeShell &processWide();

    AppContainer &container() { return *m_container; }
    // The container's virtual clock: time moves only when asked.
    VirtualClock &clock() { return *m_clock; }

    // An installer address on the closed loopback port: an installation
    // started in a scene fails at once instead of waiting on whatever this
    // machine's HTTPS port does. Offered versions that may be installed
    // carry it as their direct address.
    static QString unreachableInstallerUrl();

    // Version checks with a fixed outcome. The backend's answer is `latest`
    // (newer than the running 1.0.0 or not), given after `delay` of the
    // virtual clock.
    std::unique_ptr<UpdateCheck> checkThatNeverEnds();
    std::unique_ptr<UpdateCheck> checkFinding(const VersionInfo &latest,
                                              std::chrono::milliseconds delay = std::chrono::milliseconds(0));

    // What the screens reach through their singletons: this shell's holders
    // and services, the given version check, the main window's values and
    // tunnel, and a latency probe answering from `mainView`'s table.
    QmlServices services(UpdateCheck &check, FakeMainView &mainView, FakeTunnelView &tunnel);

private:
    VirtualClock *m_clock = nullptr;
    std::unique_ptr<AppContainer> m_container;
};

} // namespace talvik::screens
