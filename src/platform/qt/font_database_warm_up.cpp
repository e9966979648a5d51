#include "platform/qt/font_database_warm_up.h"

#include <QFontDatabase>
#include <QtConcurrent>

namespace talvik {

FontDatabaseWarmUp::~FontDatabaseWarmUp()
{
    m_reading.waitForFinished();
}

void FontDatabaseWarmUp::start()
{
    // Nothing waits for it until the end: whatever needs the database next
    // takes its lock.
    m_reading = QtConcurrent::run([] { QFontDatabase::families(); });
}

} // namespace talvik
