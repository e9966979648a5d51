#include "platform/qt/font_database_warm_up.h"

#include <QFontDatabase>
#include <QThreadPool>

namespace talvik {

void startFontDatabaseInBackground()
{
    // Nothing waits for it: whatever needs the database next takes its lock.
    // The global pool waits for the task when the program ends.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
}

} // namespace talvik
