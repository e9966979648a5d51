import QtQuick
import Talvik.Settings

// The language drop-down: follow the system, Русский, English.
SelectItem {
    required property PreferencesPageModel preferences

    objectName: "settings-language"
    label: qsTrId("settings_language")
    options: preferences.languageLabels
    currentIndex: preferences.languageIndex
    onChosen: index => preferences.chooseLanguage(index)
}
