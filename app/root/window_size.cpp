/*
 * The remembered size passes the same range check when read and when written, so an out-of-range
 * pair in the preferences falls through to 0 x 0.
 */
#include "app/root/window_size.h"

#include "engine/core/log.h"
#include "platform/prefs/preferences_store.h"

namespace ardenfall {
namespace {

// Sizes a window may sensibly take: the command line's own range.
bool Plausible(WindowSize s) { return s.width >= 320 && s.width <= 7680 && s.height >= 240 && s.height <= 4320; }

}  // namespace

WindowSize StartWindowSize(WindowSize given, const platform::PreferencesStore* prefs) {
    if (given.width > 0 && given.height > 0) return given;
    if (prefs) {
        const WindowSize saved{prefs->getInt(kWindowWidthKey), prefs->getInt(kWindowHeightKey)};
        if (Plausible(saved)) return saved;
    }
    return {};
}

void RememberWindowSize(platform::PreferencesStore& prefs, WindowSize given, WindowSize now) {
    // One given dimension alone does not count: with 1280 x 0 the size is still remembered, just
    // as StartWindowSize ignores such a pair.
    if ((given.width > 0 && given.height > 0) || !Plausible(now)) return;
    // An unchanged size skips both the writes and the save.
    if (prefs.getInt(kWindowWidthKey) == now.width && prefs.getInt(kWindowHeightKey) == now.height) return;
    prefs.setInt(kWindowWidthKey, now.width);
    prefs.setInt(kWindowHeightKey, now.height);
    if (auto saved = prefs.save(); !saved.ok())
        engine::logger("app")->warn("the window's size is not kept for the next start: {}", saved.error());
}

}  // namespace ardenfall
