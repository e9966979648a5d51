#pragma once

class QProcess;

namespace talvik {

// Makes the process start without a visible console window where the
// platform would otherwise show one.
void runWithoutWindow(QProcess &process);

} // namespace talvik
