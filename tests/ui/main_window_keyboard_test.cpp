#include "fake_main_view.h"
#include "fake_shell.h"
#include "fake_tunnel_view.h"
#include "l10n/l10n.h"
#include "main_screen_scene.h"
#include "ui/main/regions/region_rows.h"
#include "ui/main/regions/region_rows_model.h"
#include "ui/main/regions/regions_panel_model.h"
#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include <QAccessible>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace talvik;
using namespace talvik::screens;

namespace {


// One shell per language for the whole test program, as the client's own
// container lives as long as the client.
FakeShell &shellIn(AppLanguage language)
{
    if (language == AppLanguage::English) {
        detail::setCurrentLanguage(language);
        return FakeShell::processWide();
    }
    static auto *russian = new FakeShell(AppLanguage::Russian);
    detail::setCurrentLanguage(language);
    return *russian;
}

// The stable name of the control that holds the keyboard focus: the nearest
// item, from the focused one up, whose objectName is a driver's name (they
// all have a dash: "region-de-frankfurt", "settings-keepalive").
std::string focusOwner(QQuickWindow *window)
{
    for (QQuickItem *item = window->activeFocusItem(); item; item = item->parentItem()) {
        if (item->objectName().contains(u'-'))
            return item->objectName().toStdString();
    }
    return {};
}

// The main window as a keyboard and screen-reader user meets it: the main
// screen over the fake lists (whose latencies arrive after the rows are
// first shown, so the rows move) and a tunnel that records the requests.
class MainWindowKeyboard : public ::testing::Test {
protected:
    explicit MainWindowKeyboard(AppLanguage language = AppLanguage::English)
        : shell(shellIn(language))
        , check(shell.checkThatNeverEnds())
        , mainView(shell.clock())
    {
        QAccessible::setActive(true);
        prepareUserInterface(engine, shell.services(*check, mainView, tunnel));
        engine.loadData(test::kMainScreenSceneQml);
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (!window)
            return;
        window->show();
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        // Every sample region with a ping host measured, the list re-sorted.
        EXPECT_TRUE(QTest::qWaitFor([this] { return regionRow(1).startsWith(u"region-"); }));
        QTest::qWait(20);
    }

    // Searched in the item tree: a list's rows made after it was first shown
    // have no object parent to be found by.
    QQuickItem *item(const QString &name) const { return findItem(window->contentItem(), name); }
    static QQuickItem *findItem(QQuickItem *from, const QString &name)
    {
        if (from->objectName() == name)
            return from;
        for (QQuickItem *child : from->childItems()) {
            if (QQuickItem *found = findItem(child, name))
                return found;
        }
        return nullptr;
    }
    QAccessibleInterface *accessible(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? QAccessible::queryAccessibleInterface(found) : nullptr;
    }
    // The objectName of the region row at `row` of the list.
    QString regionRow(int row) const
    {
        auto *panel = window->findChild<RegionsPanelModel *>();
        if (!panel || row >= panel->rows()->rowCount())
            return {};
        const QModelIndex index = panel->rows()->index(row);
        if (index.data(RegionRowsModel::KindRole).toInt() != int(RegionRow::Kind::Region))
            return {};
        return QStringLiteral("region-") + index.data(RegionRowsModel::SlugRole).toString();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window, key, modifiers);
        QCoreApplication::processEvents();
    }
    void focus(const QString &name)
    {
        QQuickItem *target = item(name);
        ASSERT_TRUE(target) << name.toStdString();
        target->forceActiveFocus(Qt::TabFocusReason);
    }
    void showTab(MainViewState::NavTab tab)
    {
        mainView.state().mainNavTabProvider().setValue(tab);
        QCoreApplication::processEvents();
    }

    FakeShell &shell;
    std::unique_ptr<UpdateCheck> check;
    FakeMainView mainView;
    FakeTunnelView tunnel;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};

TEST_F(MainWindowKeyboard, TabPassesTheRegionsPanelInReadingOrderAndEnterConnectsTheFocusedRow)
{
    ASSERT_NE(window, nullptr);
    const QString first = regionRow(1);
    const QString second = regionRow(2);
    const QString third = regionRow(3);
    ASSERT_FALSE(third.isEmpty());

    // One stop for the fastest tile, one for the list (its first row, then
    // that row's star), one for show-all: however the rows moved.
    focus(QStringLiteral("regions-search"));
    const QString forward[] = {QStringLiteral("region-fastest"), first,
                               QStringLiteral("region-star-") + first.mid(7), QStringLiteral("regions-show-all")};
    for (const QString &expected : forward) {
        key(Qt::Key_Tab);
        EXPECT_EQ(focusOwner(window), expected.toStdString());
    }
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusOwner(window), first.toStdString());

    // The arrows move along the rows and the focus goes with them.
    key(Qt::Key_Down);
    EXPECT_EQ(focusOwner(window), second.toStdString());
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    key(Qt::Key_Down);
    EXPECT_EQ(focusOwner(window), third.toStdString());
    key(Qt::Key_Return);
    ASSERT_EQ(tunnel.regionConnects.size(), 1);
    EXPECT_EQ(QStringLiteral("region-") + tunnel.regionConnects.first().slug(), third);

    // Tab and Shift+Tab come back to the row last moved to.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusOwner(window), "region-fastest");
    key(Qt::Key_Tab);
    EXPECT_EQ(focusOwner(window), third.toStdString());

    key(Qt::Key_Up);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(focusOwner(window), "region-fastest") << "the arrows reach the fastest tile";
    key(Qt::Key_Space);
    ASSERT_EQ(tunnel.regionConnects.size(), 2);
    EXPECT_EQ(tunnel.regionConnects.last().slug(), QStringLiteral("de-frankfurt")) << "the fastest region";
}

TEST_F(MainWindowKeyboard, ARowIsNamedByItsRegionAndLatencyAndItsPressActionIsATap)
{
    ASSERT_NE(window, nullptr);
    const Region germany = FakeMainView::sampleRegions().first();
    tunnel.setState(VpnState().copyWith({.status = VpnStatus::Connected, .region = germany}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return item(QStringLiteral("pinned-de-frankfurt")) != nullptr; }));

    struct Case {
        const char *search;
        const char *row;
        const char *name;
        bool selected;
    };
    const Case cases[] = {
        {"", "pinned-de-frankfurt", "Germany, 24 ms", true},
        {"", "region-nl-amsterdam", "Netherlands, 31 ms", false},
        {"", "region-fi-helsinki", "Finland, 47 ms", false},
        {"turk", "region-tr-istanbul", "Turkey, not measured", false},
    };
    auto *panel = window->findChild<RegionsPanelModel *>();
    for (const Case &c : cases) {
        panel->setSearchText(QString::fromLatin1(c.search));
        const QString name = QString::fromLatin1(c.row);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(name) != nullptr; })) << c.row;
        QAccessibleInterface *row = accessible(name);
        ASSERT_TRUE(row) << c.row;
        EXPECT_EQ(row->role(), QAccessible::Button) << c.row;
        EXPECT_EQ(row->text(QAccessible::Name), QString::fromLatin1(c.name)) << c.row;
        EXPECT_EQ(row->state().selected, c.selected) << c.row;
    }
    // The whole list comes back with the next frame's layout.
    panel->setSearchText(QString());

    struct Star {
        const char *star;
        const char *name;
        bool checked;
    };
    const Star stars[] = {
        {"pinned-star-de-frankfurt", "Remove from favorites", true},
        {"region-star-nl-amsterdam", "Remove from favorites", true},
        {"region-star-fi-helsinki", "Add to favorites", false}};
    for (const Star &s : stars) {
        const QString name = QString::fromLatin1(s.star);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(name) != nullptr; })) << s.star;
        QAccessibleInterface *button = accessible(name);
        ASSERT_TRUE(button) << s.star;
        EXPECT_EQ(button->role(), QAccessible::Button) << s.star;
        EXPECT_EQ(button->text(QAccessible::Name), QString::fromLatin1(s.name)) << s.star;
        EXPECT_EQ(button->state().checked, s.checked) << s.star;
    }

    accessible(QStringLiteral("region-fi-helsinki"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(tunnel.regionConnects.size(), 1);
    EXPECT_EQ(tunnel.regionConnects.first().slug(), QStringLiteral("fi-helsinki"));
}

TEST_F(MainWindowKeyboard, EscapeClosesTheFilterMenuAndChangesNothing)
{
    ASSERT_NE(window, nullptr);
    auto *menu = window->findChild<QObject *>(QStringLiteral("regions-filter-menu"));
    ASSERT_TRUE(menu);
    focus(QStringLiteral("regions-filter"));
    key(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->property("opened").toBool(); }));
    key(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->property("visible").toBool(); }));
    EXPECT_FALSE(window->findChild<RegionsPanelModel *>()->fastOnly());
    EXPECT_EQ(focusOwner(window), "regions-filter") << "the focus goes back to the button";
}

TEST_F(MainWindowKeyboard, EnterSpaceAndThePressActionFlipAFeatureSwitch)
{
    ASSERT_NE(window, nullptr);
    const QString killSwitch = QStringLiteral("feature-killswitch");
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(killSwitch) && item(killSwitch)->property("active").toBool(); }));
    bool on = accessible(killSwitch)->state().checked;
    for (const Qt::Key flip : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        focus(killSwitch);
        key(flip);
        EXPECT_NE(accessible(killSwitch)->state().checked, on) << flip;
        on = !on;
    }
    accessible(killSwitch)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_NE(accessible(killSwitch)->state().checked, on);
    accessible(killSwitch)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(accessible(killSwitch)->state().checked, on);
    QCoreApplication::processEvents();
}

// The state line is a static text named by the state it shows: a change of
// state changes its accessible name, which screen readers announce.
TEST_F(MainWindowKeyboard, TheStateLineIsNamedByTheConnectionState)
{
    ASSERT_NE(window, nullptr);
    QStringList names;
    for (const VpnStatus status :
         {VpnStatus::Disconnected, VpnStatus::Connecting, VpnStatus::Connected, VpnStatus::Error}) {
        tunnel.setState(VpnState().copyWith({.status = status}));
        QCoreApplication::processEvents();
        QAccessibleInterface *line = accessible(QStringLiteral("dashboard-status"));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->role(), QAccessible::StaticText);
        EXPECT_EQ(line->text(QAccessible::Name), item(QStringLiteral("dashboard-status"))->property("text").toString());
        names << line->text(QAccessible::Name);
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 4) << names.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(MainWindowKeyboard, AChosenSettingsPageTakesTheFocus)
{
    ASSERT_NE(window, nullptr);
    showTab(MainViewState::SettingsTab);
    // Entry of the sidebar, and the first control of its page.
    const std::pair<const char *, const char *> pages[] = {
        {"settings-nav-dns", "settings-dns-preset-0"},
        {"settings-nav-killswitch", "settings-killswitch-toggle"},
        {"settings-nav-split", "settings-split-all"},
        {"settings-nav-preferences", "settings-language"},
        {"settings-nav-logging", "settings-logging-toggle"},
        {"settings-nav-about", "settings-website"},
        {"settings-nav-vpn", "settings-keepalive"},
    };
    for (const auto &[entry, control] : pages) {
        focus(QString::fromLatin1(entry));
        key(Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusOwner(window) == control; }))
            << entry << " left the focus on " << focusOwner(window);
    }

    // Chosen with the mouse or from elsewhere, a page leaves the focus alone.
    focus(QStringLiteral("rail-settings"));
    mainView.state().settingsIndexProvider().setValue(MainViewState::DnsPage);
    QTest::qWait(50);
    EXPECT_EQ(focusOwner(window), "rail-settings");
}

TEST_F(MainWindowKeyboard, EscapeClosesADropDownWithoutAChoice)
{
    ASSERT_NE(window, nullptr);
    showTab(MainViewState::SettingsTab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("settings-keepalive")) != nullptr; }));
    auto *box = item(QStringLiteral("settings-keepalive"))->findChild<QQuickItem *>(QStringLiteral("selectBox"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->isVisible(); }));
    const int before = box->property("currentIndex").toInt();
    auto *popup = box->property("popup").value<QObject *>();
    ASSERT_TRUE(popup);

    box->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }));
    key(Qt::Key_Down);
    key(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([popup] { return !popup->property("visible").toBool(); }));
    EXPECT_EQ(box->property("currentIndex").toInt(), before);
    EXPECT_EQ(focusOwner(window), "settings-keepalive");
}

// Tab goes round the whole window in reading order on the regions tab and on
// the settings tab: the rail, then the regions panel (its header, the search,
// the fastest tile, the list as one stop, show-all) and the dashboard with its
// features, or the settings' entries, their links and the page's controls;
// then the title bar, and round to the rail again. Shift+Tab goes the same
// way back, and every stop is a control with a stable name.
TEST_F(MainWindowKeyboard, TabGoesRoundTheWindowInReadingOrderAndShiftTabBack)
{
    ASSERT_NE(window, nullptr);
    // The focus stops from the first rail entry until the focus is back there.
    const auto round = [this](bool backwards) {
        focus(QStringLiteral("rail-regions"));
        std::vector<std::string> stops;
        for (int i = 0; i < 80; ++i) {
            key(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            const std::string owner = focusOwner(window);
            if (owner == "rail-regions")
                return stops;
            stops.push_back(owner);
        }
        ADD_FAILURE() << "Tab never came back to the first rail entry";
        return stops;
    };
    // The areas in reading order, each by the names of its controls.
    const std::pair<MainViewState::NavTab, std::vector<QRegularExpression>> tabs[] = {
        {MainViewState::RegionsTab,
         {QRegularExpression(QStringLiteral("^rail-")), QRegularExpression(QStringLiteral("^regions-(sort|filter|refresh)$")),
          QRegularExpression(QStringLiteral("^regions-search$")), QRegularExpression(QStringLiteral("^region-fastest$")),
          QRegularExpression(QStringLiteral("^region-(star-)?[a-z]+-[a-z]+$")),
          QRegularExpression(QStringLiteral("^regions-show-all$")), QRegularExpression(QStringLiteral("^dashboard-")),
          QRegularExpression(QStringLiteral("^feature-")), QRegularExpression(QStringLiteral("^(update|titlebar)-"))}},
        {MainViewState::SettingsTab,
         {QRegularExpression(QStringLiteral("^rail-")), QRegularExpression(QStringLiteral("^settings-nav-")),
          QRegularExpression(QStringLiteral("^settings-(link-|logout)")),
          QRegularExpression(QStringLiteral("^settings-(?!nav-|link-|logout)")),
          QRegularExpression(QStringLiteral("^(update|titlebar)-"))}},
    };
    for (const auto &[tab, areas] : tabs) {
        showTab(tab);
        QTest::qWait(50);
        const std::vector<std::string> forward = round(false);
        std::vector<std::string> backward = round(true);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, forward) << "tab " << tab;

        // Each area is met in its turn, none skipped, none come back to.
        std::string seen;
        size_t area = 0;
        std::vector<int> stopsIn(areas.size());
        for (const std::string &stop : forward) {
            seen += stop + ' ';
            const QString name = QString::fromStdString(stop);
            while (area < areas.size() && !areas[area].match(name).hasMatch())
                ++area;
            ASSERT_LT(area, areas.size()) << "tab " << tab << ": " << stop << " out of order after " << seen;
            ++stopsIn[area];
        }
        EXPECT_EQ(std::count(stopsIn.begin(), stopsIn.end(), 0), 0) << "tab " << tab << " missed an area: " << seen;
    }
    // The list is one stop: only one region row and its star among them.
    showTab(MainViewState::RegionsTab);
    QTest::qWait(50);
    const std::vector<std::string> stops = round(false);
    EXPECT_EQ(std::count_if(stops.begin(), stops.end(),
                            [](const std::string &stop) { return stop.rfind("region-star-", 0) == 0; }),
              1);
}

// Every control of the regions panel, the dashboard, the rail and each
// settings page has a name in the language shown: never empty, never a text
// id that has no text in the table.
class MainWindowNames : public MainWindowKeyboard, public ::testing::WithParamInterface<AppLanguage> {
protected:
    MainWindowNames()
        : MainWindowKeyboard(GetParam())
    {
    }

    // The names of the interactive nodes under `node` that are shown, and
    // those of them that are not properly named.
    struct Walk {
        QStringList names;
        QStringList faults;
    };
    static void walk(QAccessibleInterface *node, Walk &result)
    {
        static const QSet<QAccessible::Role> interactive {
            QAccessible::Button,   QAccessible::CheckBox,     QAccessible::RadioButton, QAccessible::PageTab,
            QAccessible::Link,     QAccessible::ComboBox,     QAccessible::EditableText, QAccessible::ListItem,
            QAccessible::MenuItem, QAccessible::ButtonMenu,   QAccessible::Slider};
        static const QRegularExpression textId(QStringLiteral("^[a-z0-9]+(_[a-z0-9]+)+$"));
        if (!node || node->state().invisible)
            return;
        auto *item = qobject_cast<QQuickItem *>(node->object());
        // The title bar and the shared components answer for themselves.
        if (item && item->objectName() == QLatin1String("mainTitleBar"))
            return;
        if (interactive.contains(node->role())) {
            const QString name = node->text(QAccessible::Name);
            result.names << name;
            if (name.trimmed().isEmpty() || textId.match(name).hasMatch())
                result.faults << QStringLiteral("%1 (role %2) named '%3'")
                                     .arg(item ? item->objectName() : QString(), QString::number(node->role()), name);
        }
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), result);
    }

    Walk walkWindow() const
    {
        Walk result;
        walk(QAccessible::queryAccessibleInterface(window), result);
        return result;
    }

    QString text(const char *english, const char *russian) const
    {
        return GetParam() == AppLanguage::Russian ? QString::fromUtf8(russian) : QString::fromUtf8(english);
    }
};

TEST_P(MainWindowNames, EveryControlHasANameInTheLanguageShown)
{
    ASSERT_NE(window, nullptr);
    const Walk main = walkWindow();
    EXPECT_EQ(main.faults, QStringList()) << "regions and dashboard";
    // The walk reaches the rail, the rows, their stars and the features.
    for (const QString &name :
         {text("Settings", "Настройки"), text("Finland, 47 ms", "Finland, 47 мс"),
          text("Add to favorites", "Добавить в избранное"), QStringLiteral("Kill Switch")})
        EXPECT_TRUE(main.names.contains(name)) << name.toStdString();

    showTab(MainViewState::SettingsTab);
    for (int page = MainViewState::VpnPage; page <= MainViewState::AboutPage; ++page) {
        mainView.state().settingsIndexProvider().setValue(page);
        QTest::qWait(20);
        EXPECT_EQ(walkWindow().faults, QStringList()) << "settings page " << page;
    }
    EXPECT_TRUE(walkWindow().names.contains(text("Sign out", "Выйти из аккаунта")));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, MainWindowNames, ::testing::Values(AppLanguage::English, AppLanguage::Russian),
                         [](const ::testing::TestParamInfo<AppLanguage> &info) {
                             return info.param == AppLanguage::Russian ? "Russian" : "English";
                         });

} // namespace
