/*
 * Covers the path from a language code to the text on screen: a code is resolved to English or
 * Russian, the language picks a table, and a count picks the plural form within it. The current
 * language is state shared by the whole process; loading the saved choice or selecting another one
 * sets it, and l10n() reads from it. Tests that depend on it therefore load or select first. The
 * last test compares the translation sources with each other and with the compiled tables.
 */
#include "l10n/l10n.h"
#include "l10n/locale_notifier.h"
#include "l10n/plural_rules.h"
#include "platform/fake/fixed_system_info.h"
#include "platform/fake/memory_preferences_store.h"

#include <QDomDocument>
#include <QFile>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace talvik;

TEST(PluralRules, RussianFormsFollowTheLastDigits)
{
    // The last digit decides unless the last two are 11 to 14: 21 and 101 end in 1 and take One,
    // while 11 and 111 take Many. Likewise 22 is Few but 12 is Many.
    for (int n : {1, 21, 101})
        EXPECT_EQ(pluralCategory("ru", n), PluralCategory::One) << n;
    for (int n : {2, 3, 4, 22, 104})
        EXPECT_EQ(pluralCategory("ru", n), PluralCategory::Few) << n;
    for (int n : {0, 5, 11, 12, 14, 20, 111})
        EXPECT_EQ(pluralCategory("ru", n), PluralCategory::Many) << n;
    EXPECT_EQ(pluralCategory("en", 1), PluralCategory::One);
    // In English 21 is Other: the whole number counts, not its last digit.
    for (int n : {0, 2, 21})
        EXPECT_EQ(pluralCategory("en", n), PluralCategory::Other) << n;
}

TEST(CountedTexts, ServerCountAndRegionLineInBothLanguages)
{
    const auto ru = lookupAppLocalizations(AppLanguage::Russian);
    const auto en = lookupAppLocalizations(AppLanguage::English);
    struct Case {
        QString actual;
        QString expected;
    };
    // In the region line the noun agrees with the second number, the total, and stands in another
    // case than in the plain count: 21 gives "21 сервер" alone but "из 21 сервера" after the
    // preposition. The row with 12345 also shows that digits are not grouped.
    const Case cases[] = {
        {ru->mainServerCount(1), "1 сервер"},
        {ru->mainServerCount(21), "21 сервер"},
        {ru->mainServerCount(101), "101 сервер"},
        {ru->mainServerCount(3), "3 сервера"},
        {ru->mainServerCount(104), "104 сервера"},
        {ru->mainServerCount(0), "0 серверов"},
        {ru->mainServerCount(12), "12 серверов"},
        {ru->mainServerCount(111), "111 серверов"},
        {ru->mainServerCount(12345), "12345 серверов"},
        {en->mainServerCount(1), "1 server"},
        {en->mainServerCount(0), "0 servers"},
        {en->mainServerCount(2000), "2000 servers"},
        {ru->mainRegionNodesOnline(5, 21), "5 из 21 сервера"},
        {ru->mainRegionNodesOnline(2, 3), "2 из 3 серверов"},
        {ru->mainRegionNodesOnline(11, 11), "11 из 11 серверов"},
        {en->mainRegionNodesOnline(1, 1), "1 of 1 server"},
        {en->mainRegionNodesOnline(3, 21), "3 of 21 servers"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(LocaleResolution, AnyCodeMapsOntoEnglishOrRussian)
{
    for (const char *code : {"ru", "RU", "uk", "be", "kk", "Kk"})
        EXPECT_EQ(resolveAppLocale(code), AppLanguage::Russian) << code;
    // The code is compared as a whole, so "ru-RU" is not cut down to "ru". "system" is no language
    // either: it has to be replaced by the system's language before it is resolved.
    for (const char *code : {"en", "EN", "de", "zh", "", "system", "ru-RU"})
        EXPECT_EQ(resolveAppLocale(code), AppLanguage::English) << code;
}

TEST(LocaleResolution, TablesAreLookedUpByResolvedCodeOnly)
{
    EXPECT_EQ(lookupAppLocalizations("ru")->localeName(), "ru");
    EXPECT_EQ(lookupAppLocalizations("en")->localeName(), "en");
    // Unlike resolving, looking up by code has no fallback to English: an unknown code throws, and
    // the message names it. FAIL is reached when nothing was thrown.
    try {
        lookupAppLocalizations("de");
        FAIL() << "no table for de";
    } catch (const std::invalid_argument &error) {
        EXPECT_NE(std::string(error.what()).find("de"), std::string::npos);
    }
}

TEST(SavedLocaleChoice, IsRestoredAsStoredAndSetsTheCurrentLanguage)
{
    struct Case {
        // No value means that nothing was ever saved, which differs from a saved "system".
        std::optional<QString> stored;
        QString systemLanguage;
        QString expectedChoice;
        AppLanguage expectedLanguage;
    };
    // The returned choice keeps the stored spelling, so "RU" comes back as "RU" though it resolves
    // to Russian. A stored "de" on a Russian system gives English: a saved choice wins over the
    // system language even when it has no table of its own.
    const Case cases[] = {
        {std::nullopt, "uk", "system", AppLanguage::Russian},
        {std::nullopt, "be", "system", AppLanguage::Russian},
        {std::nullopt, "de", "system", AppLanguage::English},
        {std::nullopt, "zh", "system", AppLanguage::English},
        {"RU", "en", "RU", AppLanguage::Russian},
        {"de", "ru", "de", AppLanguage::English},
        {"en", "kk", "en", AppLanguage::English},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.value_or("<none>").toStdString() + " / " + c.systemLanguage.toStdString());
        MemoryPreferencesStore preferences;
        if (c.stored)
            preferences.setString(appLocaleKey, *c.stored);
        FixedSystemInfo system;
        system.language = c.systemLanguage;
        EXPECT_EQ(loadSavedLocaleChoice(preferences, system), c.expectedChoice);
        EXPECT_EQ(currentLanguage(), c.expectedLanguage);
        EXPECT_EQ(l10n().localeName(), languageCode(c.expectedLanguage));
    }
}

TEST(SavedLocaleChoice, UnreadableStoreMeansSystem)
{
    MemoryPreferencesStore preferences;
    preferences.setString(appLocaleKey, "en");
    // Switched off after the write, so the store does hold "en". Getting "system" and Russian
    // below proves that the failed read was treated like an absent value.
    preferences.setUnavailable(true);
    FixedSystemInfo system;
    system.language = "ru";
    EXPECT_EQ(loadSavedLocaleChoice(preferences, system), "system");
    EXPECT_EQ(currentLanguageCode(), "ru");
}

TEST(LocaleNotifier, SelectChangesTheLanguageBeforePublishingAndPersists)
{
    MemoryPreferencesStore preferences;
    FixedSystemInfo system;
    system.language = "ru";
    // Loading the choice in the argument also sets the current language, which the next line
    // relies on.
    LocaleNotifier notifier(preferences, system, loadSavedLocaleChoice(preferences, system));
    ASSERT_EQ(currentLanguageCode(), "ru");

    // The listener fetches a text while the signal is being delivered. Had the language changed
    // after the signal, it would have seen the Russian text instead of "2 servers".
    QString languageSeenByListener;
    QObject::connect(&notifier, &LocaleNotifier::stateChanged,
                     [&] { languageSeenByListener = l10n().mainServerCount(2); });
    QSignalSpy published(&notifier, &LocaleNotifier::stateChanged);

    notifier.select("en");
    EXPECT_EQ(currentLanguageCode(), "en");
    EXPECT_EQ(languageSeenByListener, "2 servers");
    ASSERT_EQ(published.size(), 1);
    // The signal carries the previous choice and then the new one, as chosen and not as resolved:
    // "system", not "ru".
    EXPECT_EQ(published[0][0].toString(), "system");
    EXPECT_EQ(published[0][1].toString(), "en");
    EXPECT_EQ(loadSavedLocaleChoice(preferences, system), "en");

    // Back to "system" on a Russian system: Russian again, "system" is saved.
    notifier.select("system");
    EXPECT_EQ(notifier.locale(), AppLanguage::Russian);
    // The word itself is saved, not the language it stands for at the moment, so a later start
    // follows the system again.
    EXPECT_EQ(preferences.string(appLocaleKey), std::optional<QString>("system"));
}

TEST(LocaleNotifier, AFailingStoreKeepsTheChoiceForThisRun)
{
    MemoryPreferencesStore preferences;
    preferences.setUnavailable(true);
    FixedSystemInfo system;
    LocaleNotifier notifier(preferences, system, "system");
    notifier.select("ru");
    EXPECT_EQ(notifier.state(), "ru");
    EXPECT_EQ(currentLanguageCode(), "ru");
    // Made readable again just to look inside: the failed write left nothing behind and was not
    // made up for later, while the notifier and the current language kept "ru".
    preferences.setUnavailable(false);
    EXPECT_EQ(preferences.string(appLocaleKey), std::nullopt);
}

namespace {

// The ids of a translation file, each with its translated text.
QMap<QString, QString> translationsOf(const QString &fileName)
{
    QFile file(QStringLiteral(TALVIK_TRANSLATIONS_DIR "/") + fileName);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    QDomDocument document;
    EXPECT_TRUE(document.setContent(&file));
    QMap<QString, QString> texts;
    const QDomNodeList messages = document.elementsByTagName("message");
    for (int i = 0; i < messages.size(); ++i) {
        const QDomElement message = messages.at(i).toElement();
        const QDomElement translation = message.firstChildElement("translation");
        // Qt's translation files mark entries that are unfinished or no longer in use with a type
        // attribute; a finished one has none.
        EXPECT_FALSE(translation.hasAttribute("type"))
            << fileName.toStdString() << ": " << message.attribute("id").toStdString() << " is unfinished";
        texts.insert(message.attribute("id"), translation.text());
    }
    return texts;
}

QSet<QString> withoutPluralForms(const QList<QString> &ids)
{
    // Ids with a plural suffix are dropped whole, not shortened to their stem. The languages need
    // different sets of forms, for example _few in Russian but not in English, so comparing these
    // ids would report differences that are correct.
    QSet<QString> result;
    for (const QString &id : ids) {
        if (!id.endsWith("_one") && !id.endsWith("_few") && !id.endsWith("_many") && !id.endsWith("_other"))
            result.insert(id);
    }
    return result;
}

} // namespace

TEST(TranslationTables, EveryTextExistsInBothLanguagesAndIsCompiledIn)
{
    const auto en = translationsOf("talvik_en.ts");
    const auto ru = translationsOf("talvik_ru.ts");
    EXPECT_EQ(withoutPluralForms(en.keys()), withoutPluralForms(ru.keys()));

    const auto enTable = lookupAppLocalizations(AppLanguage::English);
    const auto ruTable = lookupAppLocalizations(AppLanguage::Russian);
    // Each language is walked separately and with its plural forms, since the comparison above
    // left those out. Matching the compiled table against the source text also catches a table
    // built from an older translation file.
    for (auto it = en.cbegin(); it != en.cend(); ++it) {
        EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
        EXPECT_EQ(enTable->text(it.key().toUtf8().constData()), it.value());
    }
    for (auto it = ru.cbegin(); it != ru.cend(); ++it) {
        EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
        EXPECT_EQ(ruTable->text(it.key().toUtf8().constData()), it.value());
    }
}
