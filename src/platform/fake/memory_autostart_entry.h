#pragma once

#include "platform/autostart_entry.h"

#include <optional>

namespace talvik {

// A start-up record kept in memory: what was last written, or nothing after
// a removal. Lets offline runs and tests switch autostart without touching
// the machine's own start-up records.
class MemoryAutostartEntry final : public AutostartEntry {
public:
    struct Record {
        QString executable;
        QStringList switches;
    };

    QCoro::Task<> write(QString executable, QStringList switches) override
    {
        record = Record {std::move(executable), std::move(switches)};
        co_return;
    }
    QCoro::Task<> remove() override
    {
        record.reset();
        co_return;
    }

    std::optional<Record> record;
};

} // namespace talvik
