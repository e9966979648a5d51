#pragma once

namespace talvik {

// Reads the system's font configuration and font list on a worker thread.
// The first text the window lays out needs both, and reading them (parsing
// the font configuration, loading its caches, listing every installed face)
// takes several milliseconds on a bare system and more on a desktop with many
// fonts. Started just before the window's interface is loaded, it runs beside
// the interface library's loading and the QML engine's making instead of
// holding up the first frame. The font database guards itself with a lock, so
// the main thread's own font calls meanwhile wait for it and stay correct.
void startFontDatabaseInBackground();

} // namespace talvik
