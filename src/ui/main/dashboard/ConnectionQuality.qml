import QtQuick
import Talvik.Components
import Talvik.Main

// The quality line under the card's title: the verdict's sign and text, and
// a 150 × 4 bar filled by the verdict. Measuring runs in the model for as
// long as this item exists.
Column {
    id: quality

    // {id, endpoint} of the server to measure.
    property var server: ({})
    property bool connected: false
    property var initialLatency

    readonly property color verdictColor: {
        switch (qualityModel.verdict) {
        case ConnectionQualityModel.Excellent:
            return AppTheme.qualityExcellent;
        case ConnectionQualityModel.Good:
            return AppTheme.qualityGood;
        case ConnectionQualityModel.Weak:
            return AppTheme.qualityWeak;
        default:
            return AppTheme.qualityNone;
        }
    }
    readonly property string iconName: {
        switch (qualityModel.verdict) {
        case ConnectionQualityModel.NoConnection:
            return "wifiOff";
        case ConnectionQualityModel.Measuring:
            return "timer";
        case ConnectionQualityModel.Excellent:
            return "signal3";
        case ConnectionQualityModel.Good:
            return "signal2";
        default:
            return "signal1";
        }
    }

    spacing: 4

    Accessible.role: Accessible.StaticText
    Accessible.name: qualityModel.text

    ConnectionQualityModel {
        id: qualityModel
        server: quality.server
        connected: quality.connected
        initialLatency: quality.initialLatency
    }

    Row {
        spacing: 6

        LineIcon {
            anchors.verticalCenter: parent.verticalCenter
            size: 14
            name: quality.iconName
            color: quality.verdictColor
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qualityModel.text
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.textSmall
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
    }

    Rectangle {
        width: 150
        height: 4
        radius: height / 2
        color: AppTheme.qualityTrack

        Rectangle {
            width: parent.width * qualityModel.fill
            height: parent.height
            radius: height / 2
            color: quality.verdictColor
        }
    }
}
