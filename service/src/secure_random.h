#pragma once

#include <QByteArray>
#include <QString>

namespace talvik::service {

// Bytes from OpenSSL's CSPRNG. Throws std::runtime_error when the generator
// fails, because continuing with weak randomness would hand out guessable
// codes and tokens.
QByteArray randomBytes(int count);

// A string of `digits` decimal digits, uniformly distributed (rejection
// sampling, no modulo bias).
QString randomDigits(int digits);

// An opaque URL-safe token carrying `bytes` bytes of randomness.
QString randomToken(int bytes = 32);

// Lower-case hex SHA-256 of the UTF-8 text. Tokens are stored only in this
// form so the state file never holds a usable secret.
QString sha256Hex(const QString &text);

// Compares two secrets in time independent of where they differ. Both sides
// are hashed first so that the length of the expected value does not leak
// either.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace talvik::service
