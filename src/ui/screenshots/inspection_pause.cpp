#include "inspection_pause.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace talvik::screens {

void pauseForInspection(const QString &name)
{
    static const bool enabled = qEnvironmentVariableIsSet("TALVIK_SCREENS_PAUSE");
    if (!enabled)
        return;
    std::printf("shown %s\n", qPrintable(name));
    std::fflush(stdout);
    pollfd input {STDIN_FILENO, POLLIN, 0};
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const int ready = poll(&input, 1, 20);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready != 0) {
            // A line to go on, or the checker has gone (end of input): the
            // tool goes on either way, so a dead checker never stalls it.
            char line[64];
            (void)std::fgets(line, sizeof line, stdin);
            return;
        }
    }
}

} // namespace talvik::screens
