/*
 * Turns a client's language header and the service's short error codes into text to show to a
 * person. The header value is first reduced to one of two languages, and that choice then picks a
 * column in a fixed table keyed by error code. The table is built once and only read afterwards,
 * so the two functions share no changing state and can be called in any order. A code the table
 * does not know still gets a general sentence, so callers need not check for an empty result.
 */
#include "messages.h"

#include <QHash>

#include <string>

namespace talvik::service {

// Tests the start of the trimmed, lower-cased value, so " RU-ru" becomes "ru-ru" and gives
// Russian, while "en, ru" starts with something else and gives English. An empty header also ends
// up as English.
Language languageFromHeader(const std::string &value)
{
    return QString::fromStdString(value).trimmed().toLower().startsWith(QLatin1String("ru"))
               ? Language::Russian
               : Language::English;
}

// Looks the code up exactly as given, case included, so "OTP_INVALID" would miss the entry for
// "otp_invalid" and get the general text.
QString errorText(const QString &errorCode, Language language)
{
    // Plain pointers are enough here because they point to string literals, which live as long as
    // the program. The order matters: the rows below fill the fields by position, English first.
    struct Texts {
        const char *en;
        const char *ru;
    };
    // Built on the first call; C++ guarantees that this happens once even if several threads
    // arrive together. Some codes share a text on purpose of effect: token_invalid, token_expired
    // and refresh_invalid all ask the user to sign in again, so the reason stays visible in the
    // code and not in the sentence. A new error code needs a row here, or users see the general
    // text.
    static const QHash<QString, Texts> table = {
        {QStringLiteral("email_required"), {"Enter your email address", "Введите адрес email"}},
        {QStringLiteral("email_invalid"), {"This email address is not valid", "Неверный адрес email"}},
        {QStringLiteral("code_required"), {"Enter the code from the email", "Введите код из письма"}},
        {QStringLiteral("code_invalid"), {"The code must be 6 digits", "Код должен состоять из 6 цифр"}},
        {QStringLiteral("otp_invalid"), {"Incorrect code", "Неверный код"}},
        {QStringLiteral("otp_expired"),
         {"The code has expired or was already used. Request a new one",
          "Срок действия кода истёк или код уже использован. Запросите новый"}},
        {QStringLiteral("otp_too_many_attempts"),
         {"Too many incorrect codes. Request a new one", "Слишком много неверных кодов. Запросите новый"}},
        {QStringLiteral("otp_cooldown"),
         {"Please wait before requesting another code", "Подождите, прежде чем запрашивать новый код"}},
        {QStringLiteral("mail_failed"),
         {"The code could not be sent. Try again later", "Не удалось отправить код. Попробуйте позже"}},
        {QStringLiteral("device_invalid"), {"The device key is not valid", "Неверный ключ устройства"}},
        {QStringLiteral("device_key_in_use"),
         {"This device key is already registered", "Этот ключ устройства уже зарегистрирован"}},
        {QStringLiteral("device_limit"),
         {"Too many devices on this account. Remove one and try again",
          "Слишком много устройств в аккаунте. Удалите одно и повторите"}},
        {QStringLiteral("address_pool_exhausted"),
         {"No tunnel addresses are left. Try again later",
          "Не осталось адресов для туннеля. Попробуйте позже"}},
        {QStringLiteral("device_not_found"), {"Device not found", "Устройство не найдено"}},
        {QStringLiteral("token_missing"), {"Sign-in required", "Требуется вход"}},
        {QStringLiteral("token_invalid"),
         {"Session expired. Please sign in again", "Сессия истекла. Войдите снова"}},
        {QStringLiteral("token_expired"),
         {"Session expired. Please sign in again", "Сессия истекла. Войдите снова"}},
        {QStringLiteral("refresh_invalid"),
         {"Session expired. Please sign in again", "Сессия истекла. Войдите снова"}},
        {QStringLiteral("region_not_found"), {"Region not found", "Регион не найден"}},
        {QStringLiteral("node_unknown"), {"Server not found", "Сервер не найден"}},
        {QStringLiteral("region_unknown"), {"Region not found", "Регион не найден"}},
        {QStringLiteral("node_offline"),
         {"This server is offline. Choose another one", "Этот сервер недоступен. Выберите другой"}},
        {QStringLiteral("no_node_available"),
         {"No server is available in this region right now", "Сейчас в этом регионе нет доступных серверов"}},
        {QStringLiteral("provisioning_failed"),
         {"The server could not be prepared. Try again later",
          "Не удалось подготовить сервер. Попробуйте позже"}},
        {QStringLiteral("protocol_unsupported"), {"Unsupported protocol", "Протокол не поддерживается"}},
        {QStringLiteral("platform_required"), {"Platform is required", "Не указана платформа"}},
        {QStringLiteral("platform_unknown"), {"Unknown platform", "Неизвестная платформа"}},
        {QStringLiteral("payload_too_large"), {"Request too large", "Слишком большой запрос"}},
        {QStringLiteral("not_found"), {"Not found", "Не найдено"}},
        {QStringLiteral("method_not_allowed"), {"Method not allowed", "Метод не поддерживается"}},
        {QStringLiteral("fault_injected"), {"Injected fault", "Искусственная ошибка"}},
        {QStringLiteral("admin_forbidden"), {"Forbidden", "Доступ запрещён"}},
        {QStringLiteral("internal_error"),
         {"Server error. Try again later", "Ошибка сервера. Попробуйте позже"}},
    };
    const auto it = table.constFind(errorCode);
    // Must come before the iterator is read below, since the end iterator has no value.
    if (it == table.constEnd())
        return language == Language::Russian ? QStringLiteral("Неверный запрос")
                                             : QStringLiteral("Invalid request");
    // The table holds UTF-8 bytes, so they are decoded here; reading them as Latin-1 would garble
    // the Russian texts.
    return QString::fromUtf8(language == Language::Russian ? it->ru : it->en);
}

} // namespace talvik::service
