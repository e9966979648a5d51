/*
 * Checks how AuthNotifier::parseError turns a caught failure into the message a user reads, and
 * what AuthState's copy does with fields that are left out. Three small helpers build the failures
 * as exception pointers without sending a request: a server's answer, a request with no answer,
 * and an arbitrary thrown value. A table pairs each failure with its English and Russian text, and
 * each row is parsed once per language. Rows that satisfy several rules at once pin down which
 * rule comes first, so the table's numbering is also the order parseError has to keep.
 */
#include "services/auth_notifier.h"
#include "services/auth_state.h"

#include "api/api_client.h"

#include "api/request_failure.h"
#include "l10n/l10n.h"
#include "models/model_error.h"
#include "platform/secure_store.h"

#include <gtest/gtest.h>

using namespace talvik;

namespace {

// Method and address are the same for each row, so a difference in the resulting text can come
// only from the status and the body.
std::exception_ptr answered(int status, const QByteArray &body)
{
    return std::make_exception_ptr(RequestFailure::badResponse(
        "POST", QStringLiteral("https://127.0.0.1:1/v1/auth/email/verify"), status, body));
}

// There is neither status nor body here, so the kind alone has to select the text.
std::exception_ptr unanswered(FailureKind kind)
{
    return std::make_exception_ptr(
        RequestFailure(kind, "POST", QStringLiteral("https://127.0.0.1:1/v1/auth/email/verify")));
}

// E is stored under its own static type, and it need not derive from std::exception: thrown(17)
// holds a plain int, which a handler for std::exception would not catch.
template<typename E> std::exception_ptr thrown(E error)
{
    return std::make_exception_ptr(std::move(error));
}

// Sets the language for one scope. The destructor goes back to English and not to the language
// that was set before, so an inner guard would not restore the outer one's choice.
class LanguageGuard {
public:
    explicit LanguageGuard(AppLanguage language) { detail::setCurrentLanguage(language); }
    ~LanguageGuard() { detail::setCurrentLanguage(AppLanguage::English); }
};

// Builds an equal user on each call, so comparing two calls compares field values and not object
// identity.
User someone()
{
    return User::fromJson({{"id", "u-1"}, {"email", "a@b.test"}, {"name", "A"}});
}

} // namespace

TEST(AuthErrorText, RowsInOrderInBothLanguages)
{
    struct Case {
        const char *row;
        std::exception_ptr failure;
        QString english;
        QString russian;
    };
    const QString noConnection[] = {"No connection to the server", "Нет соединения с сервером"};
    const QString generic[]
        = {"Something went wrong. Please try again", "Произошла ошибка. Попробуйте снова"};
    // Some rows matter for what they must not show. The 409 row carries the text "Key in use", but
    // device_key_in_use has none of the codes whose text is passed on, so the status decides. The
    // 429 row with otp_too_many_attempts has such a code but an empty text, and falls through to
    // the status rule. Moving the status rules ahead of the code rules would break the 422 row
    // with email_invalid.
    const Case cases[] = {
        {"1 connect time-out", unanswered(FailureKind::ConnectionTimeout), noConnection[0], noConnection[1]},
        {"1 receive time-out", unanswered(FailureKind::ReceiveTimeout), noConnection[0], noConnection[1]},
        {"1 connection error", unanswered(FailureKind::ConnectionError), noConnection[0], noConnection[1]},
        {"2 otp_ code, text as sent",
         answered(400, R"({"error_code": "otp_invalid", "error": "Wrong Code, 2 attempts left"})"),
         "Wrong Code, 2 attempts left", "Wrong Code, 2 attempts left"},
        {"2 code_ code", answered(400, R"({"error_code": "code_required", "error": "Введите код"})"),
         "Введите код", "Введите код"},
        {"2 email_invalid before the status rows",
         answered(422, R"({"error_code": "email_invalid", "error": "Bad Address"})"), "Bad Address",
         "Bad Address"},
        {"2 needs a text: falls through to 429",
         answered(429, R"({"error_code": "otp_too_many_attempts", "error": ""})"),
         "Too many attempts. Try again later", "Слишком много попыток. Попробуйте позже"},
        {"3 detail", answered(400, R"({"detail": "TOTP Required for this account"})"), "totp_required",
         "totp_required"},
        {"3 error when no detail", answered(403, R"({"error": "need totp_required"})"), "totp_required",
         "totp_required"},
        {"4 401", answered(401, R"({"error_code": "token_invalid"})"), "Incorrect email or password",
         "Неверный email или пароль"},
        {"5 403 with detail, lower-cased", answered(403, R"({"detail": "Account suspended"})"),
         "account suspended", "account suspended"},
        {"5 403 detail that is not a text", answered(403, R"({"detail": 42})"), "42", "42"},
        {"6 403 without detail", answered(403, "not json"), "Account blocked", "Аккаунт заблокирован"},
        {"7 409", answered(409, R"({"error_code": "device_key_in_use", "error": "Key in use"})"),
         "This email is already registered", "Email уже зарегистрирован"},
        {"8 422", answered(422, "{}"), "Invalid data format", "Неверный формат данных"},
        {"9 429", answered(429, "{}"), "Too many attempts. Try again later",
         "Слишком много попыток. Попробуйте позже"},
        {"10 500", answered(500, "{}"), "Server error. Try again later", "Ошибка сервера. Попробуйте позже"},
        {"10 503", answered(503, "{}"), "Server error. Try again later", "Ошибка сервера. Попробуйте позже"},
        {"11 any failure's text", thrown(std::runtime_error("refused: totp_required")), "totp_required",
         "totp_required"},
        {"12 SocketException", thrown(std::runtime_error("SocketException: refused")), noConnection[0],
         noConnection[1]},
        {"12 connect", thrown(std::runtime_error("could not connect to host")), noConnection[0],
         noConnection[1]},
        {"13 other status", answered(404, R"({"error": "not found"})"), generic[0], generic[1]},
        {"13 cancelled", unanswered(FailureKind::Cancelled), generic[0], generic[1]},
        {"13 bad certificate", unanswered(FailureKind::BadCertificate), generic[0], generic[1]},
        {"13 malformed answer", thrown(ModelError("sign-in answer", "access_token", "is missing")),
         generic[0], generic[1]},
        {"13 not a std::exception", thrown(17), generic[0], generic[1]},
        // The vault's failure text may mention a connection (to the session
        // bus); what is missing is said, not a server that is out of reach.
        {"no secure store",
         thrown(SecureStoreMissing("secure store read failed: Could not connect: No such file")),
         "No secure store to keep the sign-in: the Secret Service is not running. Sign in to a desktop "
         "session "
         "or install the gnome-keyring package",
         "Нет защищённого хранилища для данных входа: служба Secret Service не запущена. Войдите в сеанс "
         "рабочего стола или установите пакет gnome-keyring"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        {
            // The language has to be set before parseError runs, because the text is chosen during
            // that call and returned as a finished string.
            LanguageGuard language(AppLanguage::English);
            EXPECT_EQ(AuthNotifier::parseError(c.failure), c.english);
        }
        {
            LanguageGuard language(AppLanguage::Russian);
            EXPECT_EQ(AuthNotifier::parseError(c.failure), c.russian);
        }
    }
}

// A field left out of copyWith does not mean the same for each field: user and isLoading carry
// over, while error is reset. An old message thus disappears with the next derived state unless it
// is passed again.
TEST(AuthStateRecord, CopyKeepsTheUserAndClearsTheErrorUnlessGiven)
{
    const AuthState failed = AuthState::signedIn(someone()).copyWith({.error = "boom", .isLoading = false});
    EXPECT_EQ(failed.user(), std::optional(someone()));
    EXPECT_EQ(failed.error(), std::optional<QString>("boom"));

    // Starts from the state that holds "boom" and names only isLoading, so the lost error is the
    // effect of leaving it out.
    const AuthState loading = failed.copyWith({.isLoading = true});
    EXPECT_EQ(loading.user(), std::optional(someone()));
    EXPECT_TRUE(loading.isLoading());
    EXPECT_EQ(loading.error(), std::nullopt);
    // An empty change keeps isLoading true, which shows that a missing flag is not read as false.
    EXPECT_TRUE(loading.copyWith({}).isLoading());

    // The initial state already counts as loading although it has no user. That is what separates
    // "not known yet" from signed out.
    EXPECT_EQ(AuthState::initial(), AuthState(std::nullopt, true, std::nullopt));
    EXPECT_NE(AuthState::signedOut(), AuthState::initial());
    EXPECT_FALSE(AuthState::signedIn(someone()).isLoading());
}
