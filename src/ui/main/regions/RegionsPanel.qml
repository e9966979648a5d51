import QtQuick
import QtQuick.Controls.Basic
import Talvik.Components
import Talvik.Main

// The regions panel: a header with sort, filter and refresh, the search box,
// and the regions card (a spinner while the list first loads, "No
// connection" with a retry after a failure, else the rows). Tab 0 lists all
// regions, tab 1 the favourites.
Item {
    id: panel

    property int tab: 0
    // A message for the floating snack bar of the main screen.
    signal message(string text)

    RegionsPanelModel {
        id: model
        tab: panel.tab
        onMessage: text => panel.message(text)
    }

    Row {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 16
        height: 40
        spacing: 6

        Text {
            width: header.width - 3 * 38 - 3 * header.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: panel.tab === 1 ? qsTrId("regions_title_favourites") : qsTrId("regions_title")
            color: AppTheme.text
            elide: Text.ElideRight
            font.pixelSize: AppTheme.textTitle
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        IconBtn {
            objectName: "regions-sort"
            icon: "swapVertical"
            active: model.sortMode !== 0
            tooltip: model.sortLabel
            Accessible.name: qsTrId("regions_sort_button").arg(model.sortLabel)
            onTapped: model.cycleSort()
        }
        IconBtn {
            id: filterButton
            objectName: "regions-filter"
            icon: "tune"
            active: model.fastOnly
            Accessible.name: qsTrId("regions_filter_button")
            onTapped: {
                filterMenu.returnFocusTo = activeFocus ? filterButton : null;
                filterMenu.open();
            }

            FilterMenu {
                id: filterMenu
                objectName: "regions-filter-menu"
                y: filterButton.height + 8
                x: filterButton.width - width
                fastOnly: model.fastOnly
                onFastOnlyToggled: model.toggleFastOnly()
                onResetChosen: model.resetFilters()
            }
        }
        IconBtn {
            objectName: "regions-refresh"
            icon: "refresh"
            tooltip: qsTrId("regions_refresh")
            Accessible.name: qsTrId("regions_refresh")
            onTapped: model.refresh()
        }
    }

    SearchInput {
        id: search
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.topMargin: 14
        text: model.searchText
        onEdited: text => model.setSearchText(text)
    }

    Text {
        id: section
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.top: search.bottom
        anchors.topMargin: 16
        text: panel.tab === 1 ? qsTrId("regions_section_favourites") : qsTrId("regions_section_all")
        color: AppTheme.textSecondary
        font.pixelSize: AppTheme.textSmall
        font.weight: Font.DemiBold
        font.capitalization: Font.AllUppercase
        font.letterSpacing: 0.6
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Rectangle {
        id: card
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: section.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        radius: AppTheme.cornerPanel
        color: AppTheme.mainCard

        Spinner {
            anchors.centerIn: parent
            visible: model.phase === RegionsPanelModel.Loading
            color: AppTheme.accent
        }

        Column {
            objectName: "regions-error"
            anchors.centerIn: parent
            visible: model.phase === RegionsPanelModel.Error
            spacing: 12

            LineIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "wifiOff"
                size: 36
                color: AppTheme.unlitBar
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTrId("regions_no_connection")
                color: AppTheme.textSecondary
                font.pixelSize: AppTheme.textBodyLarge
                font.weight: Font.DemiBold
            }
            FilledButton {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 180
                objectName: "regions-retry"
                text: qsTrId("regions_retry")
                onClicked: model.retry()
            }
        }

        // Keyboard: the fastest tile and the show-all button are Tab stops;
        // of the region rows only one is, the current one (the first while
        // no region row is current), with its star. The arrow keys move the
        // focus along the rows; a row that gains focus becomes current and
        // is scrolled into view. Tab follows the order
        // of the items in the tree, so the rows are kept there in list order
        // as they are made and moved.
        ListView {
            id: list
            objectName: "regionList"

            readonly property bool currentIsRegion: currentItem !== null
                                                    && (currentItem.kind === regionKind || currentItem.kind === pinnedKind)
            readonly property int pinnedKind: 1
            readonly property int regionKind: 2
            readonly property int emptyKind: 4

            anchors.fill: parent
            anchors.margins: 8
            // Room for the focus ring of the first and the last row.
            topMargin: AppTheme.focusRingWidth + 1
            bottomMargin: AppTheme.focusRingWidth + 1
            visible: model.phase === RegionsPanelModel.Data
            clip: true
            spacing: 2
            model: model.rows
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            function restackRows() {
                let previous = null;
                for (let i = 0; i < count; ++i) {
                    const item = itemAtIndex(i);
                    if (!item)
                        continue;
                    if (previous)
                        TabOrder.placeAfter(item, previous);
                    previous = item;
                }
            }

            delegate: Loader {
                id: row

                required property int index
                required property int kind
                required property var region
                required property string slug
                required property string displayName
                required property string countryCode
                required property bool available
                required property bool favourite
                required property var latency
                required property string latencyText
                required property string subtitle
                required property bool current
                required property bool pinned
                required property int count
                required property string accessibleName

                // The region row that Tab stops at (see the list).
                readonly property bool tabStop: ListView.isCurrentItem || (!list.currentIsRegion && index <= 1)

                // A region row that gains focus becomes the list's current
                // row (its Tab stop); every row that gains focus is shown.
                function takeFocus() {
                    if (row.kind === list.regionKind || row.kind === list.pinnedKind)
                        list.currentIndex = index;
                    list.positionViewAtIndex(index, ListView.Contain);
                }

                // The focus moves first and the current row follows it (see
                // takeFocus), so the row left behind stops being a Tab stop
                // only once it has lost the focus.
                function focusRow(step) {
                    const target = index + step;
                    if (target < 0 || target >= list.count)
                        return;
                    list.positionViewAtIndex(target, ListView.Contain);
                    const next = list.itemAtIndex(target);
                    if (next && next.item && next.kind !== list.emptyKind)
                        next.item.forceActiveFocus(Qt.TabFocusReason);
                }

                Keys.onUpPressed: focusRow(-1)
                Keys.onDownPressed: focusRow(1)

                // Inset so that the focus ring is not cut by the list's edges.
                x: AppTheme.focusRingWidth + 1
                width: ListView.view.width - 2 * x
                sourceComponent: [fastest, regionTile, regionTile, showAll, empty][kind]
                Component.onCompleted: Qt.callLater(list.restackRows)
                onIndexChanged: Qt.callLater(list.restackRows)

                Component {
                    id: fastest
                    FastRegionTile {
                        objectName: "region-fastest"
                        detail: row.subtitle
                        latency: row.latency
                        latencyText: row.latencyText
                        accessibleName: row.accessibleName
                        onTapped: model.tapRegion(row.region)
                        onActiveFocusChanged: if (activeFocus) row.takeFocus()
                    }
                }
                Component {
                    id: regionTile
                    RegionTile {
                        objectName: (row.pinned ? "pinned-" : "region-") + row.slug
                        slug: row.slug
                        displayName: row.displayName
                        countryCode: row.countryCode
                        subtitle: row.subtitle
                        latency: row.latency
                        latencyText: row.latencyText
                        available: row.available
                        favourite: row.favourite
                        current: row.current
                        pinned: row.pinned
                        accessibleName: row.accessibleName
                        activeFocusOnTab: row.tabStop
                        onTapped: model.tapRegion(row.region)
                        onStarTapped: model.toggleFavourite(row.region)
                        onActiveFocusChanged: if (activeFocus) row.takeFocus()
                    }
                }
                Component {
                    id: showAll
                    ShowAllBtn {
                        objectName: "regions-show-all"
                        count: row.count
                        onTapped: model.showAll()
                        onActiveFocusChanged: if (activeFocus) row.takeFocus()
                    }
                }
                Component {
                    id: empty
                    Text {
                        objectName: "regions-empty"
                        height: 80
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: panel.tab === 1 ? qsTrId("regions_empty_favourites") : qsTrId("regions_empty")
                        color: AppTheme.textSecondary
                        font.pixelSize: AppTheme.textBody
                    }
                }
            }
        }
    }
}
