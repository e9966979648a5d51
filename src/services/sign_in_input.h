#pragma once

#include <QString>

#include <optional>

namespace talvik {

// The rules of the sign-in screen's two fields; talvik-cli login checks the
// address by the same rule.

// The length of a sign-in code, in digits.
inline constexpr int signInCodeLength = 6;

// One or more characters that are neither white space nor "@", "@", such
// characters, a dot and at least two such characters at the end.
bool isValidEmail(const QString &trimmedEmail);

// The ASCII digits of a text, in order.
QString digitsOf(const QString &text);

// The e-mail field after a paste: the clipboard text trimmed of white space;
// nothing when the clipboard holds no text.
std::optional<QString> pastedEmail(const QString &clipboardText);

// The code field after a paste: the clipboard's digits, at most the first
// six; nothing when it holds no digit.
std::optional<QString> pastedCode(const QString &clipboardText);

} // namespace talvik
