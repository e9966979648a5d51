#pragma once

#include <QFuture>

namespace talvik {

// Reads the system's font configuration and font list on a worker thread.
// The first text the window lays out needs both, and reading them (parsing
// the font configuration, loading its caches, listing every installed face)
// takes several milliseconds on a bare system and more on a desktop with many
// fonts. Started just before the window's interface is loaded, it runs beside
// the interface library's loading and the QML engine's making instead of
// holding up the first frame. The font database guards itself with a lock, so
// the main thread's own font calls meanwhile wait for it and stay correct.
//
// The reading needs the application object: made after it, this ends (and
// waits for the reading) before it, also when the start fails early.
class FontDatabaseWarmUp {
public:
    FontDatabaseWarmUp() = default;
    FontDatabaseWarmUp(const FontDatabaseWarmUp &) = delete;
    FontDatabaseWarmUp &operator=(const FontDatabaseWarmUp &) = delete;
    ~FontDatabaseWarmUp();

    // Starts the reading; called once.
    void start();

private:
    QFuture<void> m_reading; // finished at once until started
};

} // namespace talvik
