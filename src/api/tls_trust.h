#pragma once

#include <QString>

namespace talvik {

// Adds the CA certificates of a PEM file to the trust of every TLS connection
// of the process (the system's roots stay trusted). For local development:
// the deployment setting names the development CA. Returns false when the
// file holds no certificate.
bool trustExtraCaFile(const QString &pemFile);

} // namespace talvik
