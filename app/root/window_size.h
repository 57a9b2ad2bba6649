#pragma once
// The game window's size from one start to the next: --width and --height when given, else
// the size the player last left the window at (kept in the preferences), else the display's
// (0 x 0 to the window: as large as the desktop's usable area).
#include "platform/fwd.h"

namespace ardenfall {

struct WindowSize {
    int width = 0;
    int height = 0;
};

inline constexpr const char* kWindowWidthKey = "windowWidth";
inline constexpr const char* kWindowHeightKey = "windowHeight";

// `given`: what the command line asked for (0 where it did not); `prefs` may be null.
WindowSize StartWindowSize(WindowSize given, const platform::PreferencesStore* prefs);
// Keeps the windowed size for the next start (and saves it); a size the command line set,
// or nonsense, is not kept.
void RememberWindowSize(platform::PreferencesStore& prefs, WindowSize given, WindowSize now);

}  // namespace ardenfall
