/*
 * Holds the input rules of the sign-in fields as free functions that keep no state between calls.
 */
#include "services/sign_in_input.h"

#include <QRegularExpression>

namespace talvik {

bool isValidEmail(const QString &trimmedEmail)
{
    // Compiled once, on the first call; the Unicode option makes \s cover non-ASCII white space
    // too.
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]{2,}$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(trimmedEmail).hasMatch();
}

QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

std::optional<QString> pastedEmail(const QString &clipboardText)
{
    if (clipboardText.isEmpty())
        return std::nullopt;
    // Text of white space only gives an empty string, not nothing.
    return clipboardText.trimmed();
}

std::optional<QString> pastedCode(const QString &clipboardText)
{
    const QString digits = digitsOf(clipboardText);
    if (digits.isEmpty())
        return std::nullopt;
    // "12 34-5678" gives "123456".
    return digits.left(signInCodeLength);
}

} // namespace talvik
