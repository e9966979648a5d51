// talvik-screens: renders the user interface's screens and pieces from fake
// state to PNG files, in English and Russian, for review. Run offscreen:
//   QT_QPA_PLATFORM=offscreen talvik-screens <output directory>
// With TALVIK_SCREENS_PAUSE set, each screen stays shown until a line arrives
// on standard input (tests/atspi/check_names.py reads them meanwhile).

#include "app/logging/log_writer.h"
#include "app/update_service.h"
#include "fake_main_view.h"
#include "fake_shell.h"
#include "fake_tunnel_view.h"
#include "screen_hold.h"
#include "l10n/l10n.h"
#include "platform/window_manager.h"
#include "services/vpn_state.h"
#include "ui/main/regions/regions_panel_model.h"
#include "ui/settings/dns_page_model.h"
#include "ui/settings/logging_page_model.h"
#include "ui/settings/split_page_model.h"
#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <optional>

using namespace talvik;
using namespace talvik::screens;

namespace {

// Lets bindings, loaders and the first frames happen.
void settle(int milliseconds = 400)
{
    // Measured in real time, not on the shell's virtual clock. processEvents() returns as soon as
    // nothing is pending, so the loop keeps turning until the time is up rather than stopping at
    // the first quiet moment.
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void waitUntilFinished(const UpdateCheck &check)
{
    // Gives up after five seconds of real time, so a check that never ends cannot hang the tool;
    // the caller has to look at finished() if it matters.
    QElapsedTimer elapsed;
    elapsed.start();
    while (!check.finished() && elapsed.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Renders the pictures of one language. The shell, the main view and the tunnel are shared by all
// its scenes, while each scene gets a QML engine and window of its own that go when the method
// returns. What a scene changes in the shared values is still there for the next one, so callers
// set the state they need before each scene.
class Shooter {
public:
    // The services are filled in the body, after the members they point to have been built by
    // their initialisers below.
    Shooter(const QDir &out, AppLanguage language)
        : m_out(out)
        , m_suffix(languageCode(language))
        , m_shell(language)
    {
        // The version check is the scene's; this one stands in until then.
        m_services = m_shell.services(*m_noCheck, m_mainView, m_tunnel);
        showFlags(true);
        m_services.webSiteDomain = QStringLiteral("talvik.example");
        m_services.supportChatUrl = QStringLiteral("https://chat.talvik.example/");
        // The log folder is a temporary one.
        m_services.logWriter = &m_logWriter;
    }

    // The whole client from its root, with the version check given.
    void root(const QString &name, UpdateCheck &check)
    {
        // Local to the method, so the window is destroyed with it and no two scenes are open at
        // once.
        QQmlApplicationEngine engine;
        m_services.updateCheck = &check;
        // Before load(): the QML objects look up their services while they are being built.
        prepareUserInterface(engine, m_services);
        engine.load(QUrl(QStringLiteral("qrc:/Talvik/App/TalvikApp.qml")));
        shoot(engine, name);
    }

    // One scene of this tool, with its initial properties.
    void scene(const QString &file, const QVariantMap &properties, UpdateCheck &check,
               const QList<std::pair<QString, std::function<void(QQuickWindow &)>>> &shots)
    {
        // All shots are taken of one window in turn, so each preparation starts from what the
        // earlier ones left behind and their order matters.
        QQmlApplicationEngine engine;
        m_services.updateCheck = &check;
        prepareUserInterface(engine, m_services);
        engine.setInitialProperties(properties);
        engine.load(QUrl(QStringLiteral("qrc:/Talvik/Screens/%1").arg(file)));
        QQuickWindow *window = windowOf(engine);
        if (!window)
            return;
        window->show();
        for (const auto &[name, prepare] : shots) {
            prepare(*window);
            settle();
            save(*window, name);
        }
    }

    // The dashboard at `size` (its share of the main window) showing the
    // tunnel in `state`; then each further shot after its preparation.
    void dashboard(const QString &name, QSize size, UpdateCheck &check, const VpnState &state,
                   const QList<std::pair<QString, std::function<void(QQuickWindow &)>>> &more = {})
    {
        // Set before the scene loads, so its first frame already shows this state.
        m_tunnel.setState(state);
        QQmlApplicationEngine engine;
        m_services.updateCheck = &check;
        prepareUserInterface(engine, m_services);
        engine.load(QUrl(QStringLiteral("qrc:/Talvik/Screens/DashboardScene.qml")));
        QQuickWindow *window = windowOf(engine);
        if (!window)
            return;
        window->resize(size);
        window->show();
        settle();
        save(*window, name);
        for (const auto &[moreName, prepare] : more) {
            prepare(*window);
            settle();
            save(*window, moreName);
        }
    }

    FakeShell &shell() { return m_shell; }
    // The flags from the pictures the build rendered, or from an address
    // where nothing answers (every flag shows its letters).
    void showFlags(bool shown)
    {
        // Touches only the services, so it has to be called before the scene it is meant for. The
        // pictures' folder comes from the build as a string literal.
        m_services.flagImageBaseUrl
            = shown ? QUrl::fromLocalFile(QStringLiteral(TALVIK_FLAG_IMAGES_DIR)).toString()
                    : m_shell.container().platform().deployment.flagImageBaseUrl;
    }
    FakeMainView &mainView() { return m_mainView; }
    FakeTunnelView &tunnel() { return m_tunnel; }

    // The main screen with the region list answering as given, after the
    // shared values are reset as for a newly signed-in user.
    void mainScreen(FakeMainView::Answer answer, UpdateCheck &check,
                    const QList<std::pair<QString, std::function<void(QQuickWindow &)>>> &shots)
    {
        // Set before the user changes: a fake fetch reads the answer at the moment it is asked.
        m_mainView.answer = answer;
        m_mainView.state().mainNavTabProvider().setValue(0);
        // Otherwise latencies measured in an earlier scene would show in this one's list.
        m_mainView.state().regionPingsProvider().clear();
        m_mainView.state().onUserChanged(QStringLiteral("screens-user"));
        scene(QStringLiteral("MainScene.qml"), {}, check, shots);
    }

private:
    QQuickWindow *windowOf(QQmlApplicationEngine &engine)
    {
        // value(0) is null for an empty list, so QML that failed to load is reported here too, as
        // is a root that is no window. Callers then skip their pictures.
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (!window) {
            std::fprintf(stderr, "talvik-screens: no window to render\n");
            m_failed = true;
        }
        return window;
    }

    void shoot(QQmlApplicationEngine &engine, const QString &name)
    {
        QQuickWindow *window = windowOf(engine);
        if (!window)
            return;
        window->resize(WindowManager::kStartSize);
        window->show();
        // Active, so a control holding the keyboard focus shows its ring.
        window->requestActivate();
        settle();
        save(*window, name);
    }

    void save(QQuickWindow &window, const QString &name)
    {
        // With the suffix "en" the name "splash" gives "splash-en.png", so the languages do not
        // overwrite each other.
        const QString path = m_out.filePath(QStringLiteral("%1-%2.png").arg(name, m_suffix));
        if (!window.grabWindow().save(path)) {
            std::fprintf(stderr, "talvik-screens: could not write %s\n", qPrintable(path));
            m_failed = true;
            return;
        }
        std::printf("%s\n", qPrintable(path));
        holdForAccessibilityCheck(window, QStringLiteral("%1-%2").arg(name, m_suffix));
    }

    QDir m_out;
    QString m_suffix;
    // Members are built in this order and destroyed in reverse: the shell comes before the check,
    // the main view and the services, which use its clock and container, and so outlives them.
    FakeShell m_shell;
    std::unique_ptr<UpdateCheck> m_noCheck = m_shell.checkThatNeverEnds();
    FakeMainView m_mainView {m_shell.clock()};
    FakeTunnelView m_tunnel;
    // Deletes its folder when destroyed; declared before the log writer, so the writer goes first.
    QTemporaryDir m_logFolder;
    LogWriter m_logWriter {m_logFolder.path()};
    QmlServices m_services;
    bool m_failed = false;
};

// Puts the pointer over the named item, at a point given from its top right
// corner (its centre when none is given), so its hover look shows.
std::function<void(QQuickWindow &)> hover(const QString &objectName, std::optional<QPointF> fromTopRight = {})
{
    // The item is looked up when the shot is prepared, not when hover() is called, because the
    // shot lists are written before their window exists. A missing item is reported and the
    // picture taken without the hover look.
    return [objectName, fromTopRight](QQuickWindow &window) {
        auto *item = window.findChild<QQuickItem *>(objectName);
        if (!item) {
            std::fprintf(stderr, "talvik-screens: no item %s to hover\n", qPrintable(objectName));
            return;
        }
        // x counts leftwards from the right edge: (24, 22) on an item 900 wide is the local point
        // (876, 22).
        const QPointF local = fromTopRight ? QPointF(item->width() - fromTopRight->x(), fromTopRight->y())
                                           : QPointF(item->width() / 2, item->height() / 2);
        const QPoint at = item->mapToScene(local).toPoint();
        // Hover follows a change of the pointer's place.
        QTest::mouseMove(&window, at + QPoint(2, 2));
        QTest::mouseMove(&window, at);
    };
}

// The named item shown in the item tree under `from`: list rows made after a
// list was first shown have no object parent to be found by.
QQuickItem *shownItem(QQuickItem *from, const QString &objectName)
{
    // Searches depth first, a child's whole subtree before the next child, and returns the first
    // match, so a repeated name finds the item that comes earliest in that order.
    if (from->objectName() == objectName)
        return from;
    for (QQuickItem *child : from->childItems()) {
        if (QQuickItem *found = shownItem(child, objectName))
            return found;
    }
    return nullptr;
}

// Gives the keyboard focus to the named item, as Tab would, so its focus
// ring shows; then presses `key`, if one is given, on the window.
std::function<void(QQuickWindow &)> focusOn(const QString &objectName, std::optional<Qt::Key> key = {})
{
    return [objectName, key](QQuickWindow &window) {
        // An item has active focus only in an active window, so this comes first.
        window.requestActivate();
        QQuickItem *item = shownItem(window.contentItem(), objectName);
        if (!item) {
            std::fprintf(stderr, "talvik-screens: no item %s to focus\n", qPrintable(objectName));
            return;
        }
        // The reason tells controls that the focus came by keyboard; with a mouse reason Qt Quick
        // Controls would not report visualFocus, on which a focus ring is usually drawn.
        item->forceActiveFocus(Qt::TabFocusReason);
        if (key)
            QTest::keyClick(&window, *key);
    };
}

// Runs `change` on the regions panel's model of the window.
std::function<void(QQuickWindow &)> onRegionsPanel(std::function<void(RegionsPanelModel &)> change)
{
    return [change](QQuickWindow &window) {
        // Finds the model by its type in the window's object tree, so it works only once the panel
        // is loaded; otherwise the shot goes on unchanged after a message.
        if (auto *model = window.findChild<RegionsPanelModel *>())
            change(*model);
        else
            std::fprintf(stderr, "talvik-screens: no regions panel\n");
    };
}

VpnState tunnelAt(VpnStatus status, const Region &region)
{
    return VpnState().copyWith({.status = status, .region = region});
}

// Renders the main screen while loading, after a failure and with the list, then once more without
// flag pictures. The tunnel and the flags are put back afterwards, because later scenes use the
// same shooter.
void renderMainScreen(Shooter &shooter, UpdateCheck &check)
{
    FakeTunnelView &tunnel = shooter.tunnel();
    FakeMainView &view = shooter.mainView();
    const auto none = [](QQuickWindow &) {};
    tunnel.setState(VpnState());
    shooter.mainScreen(FakeMainView::Answer::Never, check, {{QStringLiteral("main-loading"), none}});
    shooter.mainScreen(FakeMainView::Answer::Failure, check, {{QStringLiteral("main-error"), none}});

    const Region sweden = FakeMainView::sampleRegions().at(3);
    const Region germany = FakeMainView::sampleRegions().at(0);
    // One window passes through all these shots, so each undoes what would spoil it from the last:
    // the pointer leaves the sort button, the menu is closed, the filters are reset and the search
    // text is emptied.
    shooter.mainScreen(
        FakeMainView::Answer::Lists, check,
        {{QStringLiteral("main-regions"), none},
         {QStringLiteral("main-sort-tooltip"),
          [](QQuickWindow &window) {
              onRegionsPanel([](RegionsPanelModel &model) { model.cycleSort(); })(window);
              hover(QStringLiteral("regions-sort"))(window);
              // The tooltip shows after its delay.
              settle(800);
          }},
         {QStringLiteral("main-filter-menu"),
          [](QQuickWindow &window) {
              // Off the sort button, whose tooltip would otherwise stay over the picture.
              QTest::mouseMove(&window, QPoint(1000, 600));
              onRegionsPanel([](RegionsPanelModel &model) {
                  // Two steps, by way of Z to A, bring the A to Z order of the last shot back to
                  // latency; only the fast filter is then on.
                  model.cycleSort();
                  model.cycleSort();
                  model.toggleFastOnly();
              })(window);
              // Found as a plain QObject because a Qt Quick Controls menu is not an item; open is
              // called by name, as its C++ type is not public.
              if (auto *menu = window.findChild<QObject *>(QStringLiteral("regions-filter-menu")))
                  QMetaObject::invokeMethod(menu, "open");
          }},
         {QStringLiteral("main-search-empty"),
          [](QQuickWindow &window) {
              if (auto *menu = window.findChild<QObject *>(QStringLiteral("regions-filter-menu")))
                  QMetaObject::invokeMethod(menu, "close");
              onRegionsPanel([](RegionsPanelModel &model) {
                  // Turns the fast filter off again, so that the search text alone empties the
                  // list; no sample region's name, slug or cities contain it.
                  model.resetFilters();
                  model.setSearchText(QStringLiteral("atlantis"));
              })(window);
          }},
         {QStringLiteral("main-pinned-connecting"),
          [&tunnel, sweden](QQuickWindow &window) {
              onRegionsPanel([](RegionsPanelModel &model) { model.setSearchText(QString()); })(window);
              tunnel.setState(tunnelAt(VpnStatus::Connecting, sweden));
          }},
         {QStringLiteral("main-pinned-connected"),
          [&tunnel, germany](QQuickWindow &) { tunnel.setState(tunnelAt(VpnStatus::Connected, germany)); }},
         {QStringLiteral("main-favourites"),
          [&view](QQuickWindow &) { view.state().mainNavTabProvider().setValue(1); }},
         {QStringLiteral("main-keyboard-row"), focusOn(QStringLiteral("region-nl-amsterdam"))},
         {QStringLiteral("main-keyboard-feature"), focusOn(QStringLiteral("feature-killswitch"))}});
    tunnel.setState(VpnState());
    shooter.showFlags(false);
    shooter.mainScreen(FakeMainView::Answer::Lists, check, {{QStringLiteral("main-flags-failed"), none}});
    shooter.showFlags(true);
}

// A flag-like picture of the flag service's size (160 wide) for the ball,
// since no flag service answers here: three bands and a triangle at the
// hoist, so that the ball's turn shows.
QString writeSampleFlag(const QDir &dir)
{
    QImage flag(160, 107, QImage::Format_ARGB32);
    QPainter painter(&flag);
    painter.fillRect(0, 0, 160, 36, QColor("#1D4ED8"));
    painter.fillRect(0, 36, 160, 35, Qt::white);
    painter.fillRect(0, 71, 160, 36, QColor("#DC2626"));
    // Only the triangle has slanted edges; the bands are drawn without smoothing, so they meet
    // sharply.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#FACC15"));
    // Its tip lies at half the height, 107 / 2 = 53.5.
    painter.drawPolygon(QPolygonF({{0, 0}, {70, 53.5}, {0, 107}}));
    // The painter has to let go of the image before it is saved.
    painter.end();
    const QString path = dir.filePath(QStringLiteral("sample-flag.png"));
    flag.save(path);
    return path;
}

// The mascot in each status, the playing ones held at a place of their loop.
void showMascots(QQuickWindow &window)
{
    const Region germany = Region().copyWith({.slug = QStringLiteral("de"), .countryCode = QStringLiteral("DE")});
    const auto state = [&germany](VpnStatus status) {
        return QVariant::fromValue(VpnState().copyWith({.status = status, .region = germany}));
    };
    // Progress is a fraction of the loop and is used only for the connected cats; 75.0 / 121 is
    // about 0.62, and the .0 keeps it from being a whole-number division that gives 0.
    const struct {
        const char *name;
        VpnStatus status;
        double progress;
    } cats[] = {
        {"cat-disconnected", VpnStatus::Disconnected, 0},  {"cat-connecting", VpnStatus::Connecting, 0},
        {"cat-connected", VpnStatus::Connected, 75.0 / 121}, {"cat-error", VpnStatus::Error, 0},
        {"cat-rest", VpnStatus::Connected, 0.25},          {"cat-rolling", VpnStatus::Connected, 90.0 / 121},
    };
    // The states are set in one pass and the loops held in a second, so one wait for loading
    // serves all the cats.
    for (const auto &cat : cats) {
        auto *item = window.findChild<QQuickItem *>(QLatin1String(cat.name));
        if (!item) {
            std::fprintf(stderr, "talvik-screens: no %s\n", cat.name);
            continue;
        }
        item->setProperty("vpnState", state(cat.status));
    }
    // The players load their animations.
    settle(1000);
    for (const auto &cat : cats) {
        auto *item = window.findChild<QQuickItem *>(QLatin1String(cat.name));
        // Each step passes a null on, so a cat already reported as missing, or one without a
        // player, is skipped quietly.
        auto *mascot = item ? item->findChild<QObject *>(QStringLiteral("catMascot")) : nullptr;
        auto *loop = mascot ? mascot->property("controller").value<QObject *>() : nullptr;
        if (!loop || cat.status != VpnStatus::Connected)
            continue;
        // Paused first, or the running loop would move on from the place set next.
        loop->setProperty("paused", true);
        loop->setProperty("progress", cat.progress);
    }
    // The held frames are drawn.
    settle(1000);
}

// Clicks the centre of the named item.
std::function<void(QQuickWindow &)> click(const QString &objectName)
{
    return [objectName](QQuickWindow &window) {
        auto *item = window.findChild<QQuickItem *>(objectName);
        if (!item) {
            std::fprintf(stderr, "talvik-screens: no item %s to click\n", qPrintable(objectName));
            return;
        }
        // QTest wants window coordinates, which are the scene's, so the item's centre is mapped
        // before the click.
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    };
}

// The dashboard in its four situations, at the main window's first size and
// at its minimum size.
void renderDashboard(Shooter &shooter, UpdateCheck &check)
{
    MainViewState &mainView = shooter.mainView().state();
    // The regions panel measured Germany at 45 ms. No ping host: the scene
    // measures nothing itself.
    mainView.regionPingsProvider().set(QStringLiteral("de"), 45);
    // The slug must be the one the latency was stored under, as the table goes by slug.
    const Region germany = Region().copyWith({.slug = QStringLiteral("de"),
                                              .displayName = QStringLiteral("Germany"),
                                              .countryCode = QStringLiteral("DE"),
                                              .isAvailable = true});
    const Region netherlands = Region().copyWith({.slug = QStringLiteral("nl"),
                                                  .displayName = QStringLiteral("Netherlands"),
                                                  .countryCode = QStringLiteral("NL"),
                                                  .isAvailable = true});
    const Server amsterdam(QStringLiteral("nl-ams-1"), QStringLiteral("Amsterdam 1"), QStringLiteral("Amsterdam"),
                           QStringLiteral("NL"), std::nullopt);
    const VpnState disconnected = VpnState().copyWith({.server = amsterdam});
    const VpnState connecting = VpnState().copyWith({.status = VpnStatus::Connecting, .region = netherlands});
    // 754 seconds are 12 minutes 34 seconds; 734003200 bytes are 700 MiB and 48234496 are 46 MiB.
    // The address belongs to a range reserved for documentation.
    const VpnState connected = VpnState().copyWith({.status = VpnStatus::Connected,
                                                    .region = germany,
                                                    .currentNodeId = QStringLiteral("de-fra-2"),
                                                    .currentNodeName = QStringLiteral("Frankfurt 2"),
                                                    .connectedDuration = std::chrono::seconds(754),
                                                    .bytesIn = 734003200,
                                                    .bytesOut = 48234496,
                                                    .currentIp = QStringLiteral("203.0.113.7")});
    // l10n() gives the text in the language current now, so the shooter, whose shell sets it, must
    // exist before this runs.
    const VpnState failed = VpnState().copyWith(
        {.status = VpnStatus::Error, .region = germany, .errorMessage = l10n().vpnErrorNoResponse()});
    // Protection rules that could not be put in force: the longest message
    // the dashboard shows.
    const VpnState unprotected = VpnState().copyWith(
        {.status = VpnStatus::Error, .region = germany, .errorMessage = l10n().vpnErrorFirewall()});

    // The window less the rail, the regions panel, the gap and the title bar.
    const QSize besideDashboard(84 + 420 + 6, 40);
    const QSize wide = WindowManager::kStartSize - besideDashboard;
    const QSize smallest = WindowManager::kMinimumSize - besideDashboard;
    // The suffix keeps the small pictures from overwriting the wide ones: "dashboard-error" and
    // "dashboard-error-min". Both pairs hold a QSize and a QString, as the braced list requires
    // elements of one type.
    for (const auto &[size, suffix] : {std::pair {wide, QStringLiteral("")}, std::pair {smallest, QStringLiteral("-min")}}) {
        shooter.dashboard(QStringLiteral("dashboard-disconnected") + suffix, size, check, disconnected);
        shooter.dashboard(QStringLiteral("dashboard-connecting") + suffix, size, check, connecting);
        shooter.dashboard(QStringLiteral("dashboard-connected") + suffix, size, check, connected,
                          {{QStringLiteral("dashboard-connected-auto-connect") + suffix,
                            click(QStringLiteral("feature-autoconnect"))}});
        shooter.dashboard(QStringLiteral("dashboard-error") + suffix, size, check, failed,
                          {{QStringLiteral("dashboard-error-hover-connect") + suffix,
                            hover(QStringLiteral("dashboard-connect"))}});
        shooter.dashboard(QStringLiteral("dashboard-firewall-error") + suffix, size, check, unprotected);
    }
}

// Runs `change` on the one object of the model type in the window.
template<typename Model> std::function<void(QQuickWindow &)> onModel(std::function<void(Model &)> change)
{
    // Takes the first object of the type; none is found while its page is not loaded, and then the
    // message names the class and the shot goes on.
    return [change](QQuickWindow &window) {
        if (auto *model = window.findChild<Model *>())
            change(*model);
        else
            std::fprintf(stderr, "talvik-screens: no %s\n", Model::staticMetaObject.className());
    };
}

// Every settings page, and the pages' states worth seeing.
void renderSettings(Shooter &shooter, UpdateCheck &check)
{
    MainViewState &view = shooter.mainView().state();
    const auto page = [&view](MainViewState::SettingsPage index) {
        return [&view, index](QQuickWindow &) { view.settingsIndexProvider().setValue(index); };
    };
    // Runs two preparations in a row with a short wait between, for a second one that needs what
    // the first has to load, such as the model of a page just opened.
    const auto then = [](std::function<void(QQuickWindow &)> first, std::function<void(QQuickWindow &)> second) {
        return [first, second](QQuickWindow &window) {
            first(window);
            settle(200);
            second(window);
        };
    };
    const auto settingsTab = [&view](QQuickWindow &) { view.mainNavTabProvider().setValue(MainViewState::SettingsTab); };
    // The settings tab is opened in the first shot only: mainScreen() starts at the first tab, and
    // the same window then stays in the settings. Shots that use a page's model without opening
    // the page rely on an earlier shot having opened it.
    shooter.mainScreen(
        FakeMainView::Answer::Lists, check,
        {{QStringLiteral("settings-vpn"), then(settingsTab, page(MainViewState::VpnPage))},
         {QStringLiteral("settings-dns"), page(MainViewState::DnsPage)},
         {QStringLiteral("settings-dns-custom-error"), onModel<DnsPageModel>([](DnsPageModel &dns) {
              dns.enterCustom();
              // A proper IPv4 address, so the host name given as backup is the only entry that is
              // not one.
              dns.setCustomPrimary(QStringLiteral("9.9.9.9"));
              dns.setCustomBackup(QStringLiteral("dns.example"));
              dns.applyCustom();
          })},
         {QStringLiteral("settings-kill-switch"), page(MainViewState::KillSwitchPage)},
         {QStringLiteral("settings-keyboard-page"), focusOn(QStringLiteral("settings-nav-dns"), Qt::Key_Return)},
         {QStringLiteral("settings-split-all"), page(MainViewState::SplitPage)},
         {QStringLiteral("settings-split-empty"), onModel<SplitPageModel>([](SplitPageModel &split) { split.setMode(2); })},
         {QStringLiteral("settings-split-chips-error"), onModel<SplitPageModel>([](SplitPageModel &split) {
              split.applyPreset(1);
              split.setFieldText(QStringLiteral("192.168.1.7"));
              split.addSubnet();
              // An IPv4 prefix has at most 32 bits, so this entry is no valid subnet, unlike the
              // plain address before it.
              split.setFieldText(QStringLiteral("10.0.0.0/33"));
              split.addSubnet();
          })},
         {QStringLiteral("settings-preferences"), page(MainViewState::PreferencesPage)},
         {QStringLiteral("settings-logging-cleared"),
          then(page(MainViewState::LoggingPage),
               onModel<LoggingPageModel>([](LoggingPageModel &logs) { logs.clearLogs(); }))},
         {QStringLiteral("settings-about"), page(MainViewState::AboutPage)}});
    // The next run starts from the first page again.
    view.settingsIndexProvider().setValue(MainViewState::VpnPage);
}

// Renders all scenes of one language with one shooter, which must come first: its shell sets the
// language that the texts made here are taken in. The version checks are kept in this function
// because the shooter holds only pointers to them.
void renderLanguage(const QDir &out, AppLanguage language)
{
    Shooter shooter(out, language);
    FakeShell &shell = shooter.shell();
    // Both are newer than the running 1.0.0; the last argument makes the first a forced update,
    // the second a mere offer.
    const VersionInfo required(QStringLiteral("2.0.0"), std::nullopt, true);
    const VersionInfo offered(QStringLiteral("1.5.0"), std::nullopt, false);

    auto running = shell.checkThatNeverEnds();
    shooter.root(QStringLiteral("splash"), *running);

    auto blocking = shell.checkFinding(required);
    shooter.root(QStringLiteral("force-update"), *blocking);

    const QString failure = l10n().updateFailed(
        l10n().updateErrorUntrustedSource(QStringLiteral("http://downloads.example.test")));
    const auto none = [](QQuickWindow &) {};
    shooter.scene(QStringLiteral("InstallScene.qml"),
                  {{"version", QVariant::fromValue(required)}, {"showProgress", true}, {"progress", 0.0}},
                  *blocking, {{QStringLiteral("progress-connecting"), none}});
    shooter.scene(QStringLiteral("InstallScene.qml"),
                  {{"version", QVariant::fromValue(required)}, {"showProgress", true}, {"progress", 0.42}},
                  *blocking, {{QStringLiteral("progress-42"), none}});
    shooter.scene(QStringLiteral("InstallScene.qml"),
                  {{"version", QVariant::fromValue(required)}, {"failure", failure}}, *blocking,
                  {{QStringLiteral("update-failed"), none}});

    auto offering = shell.checkFinding(offered);
    // Started and awaited here, since the shots below need the offer from their first picture on.
    offering->ensureStarted();
    waitUntilFinished(*offering);
    // The window buttons from the right: close 24, maximise 72 pixels in.
    shooter.scene(
        QStringLiteral("TitleBarScene.qml"), {}, *offering,
        {{QStringLiteral("title-bars"), none},
         {QStringLiteral("title-bars-hover-close"), hover(QStringLiteral("winTitleBar"), QPointF(24, 22))},
         {QStringLiteral("title-bars-hover-maximise"),
          hover(QStringLiteral("mainTitleBar"), QPointF(72, 22))},
         {QStringLiteral("title-bars-hover-offer"), hover(QStringLiteral("updatePill"))},
         {QStringLiteral("title-bars-hover-offer-cross"),
          hover(QStringLiteral("updatePill"), QPointF(19, 14))},
         {QStringLiteral("title-bars-focus-close"), focusOn(QStringLiteral("titlebar-close"))},
         {QStringLiteral("title-bars-focus-update"), focusOn(QStringLiteral("update-link"))}});
    renderMainScreen(shooter, *offering);
    renderDashboard(shooter, *offering);
    renderSettings(shooter, *offering);
    shooter.scene(QStringLiteral("WidgetScene.qml"), {}, *offering,
                  {{QStringLiteral("update-link-and-nav"), none},
                   {QStringLiteral("update-link-and-nav-hover"), hover(QStringLiteral("hoveredNavBtn"))}});

    // The mascot has no text: once is enough.
    if (language == AppLanguage::English) {
        // Must live until scene() returns: the picture is loaded from this folder, which is
        // deleted with it.
        QTemporaryDir pictures;
        shooter.scene(QStringLiteral("MascotScene.qml"),
                      {{"flagPicture", QUrl::fromLocalFile(writeSampleFlag(QDir(pictures.path())))}}, *offering,
                      {{QStringLiteral("mascot"), showMascots}});
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before the first window is made; drawing in software needs no graphics card.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "talvik-screens: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    // One after the other: a shooter's shell sets the language for the whole program, so the first
    // must be done before the second is built.
    renderLanguage(out, AppLanguage::English);
    renderLanguage(out, AppLanguage::Russian);
    return 0;
}
