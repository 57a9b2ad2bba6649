#pragma once
// The game's interface icons: the vector shapes labelled "icons" (assets/shapes/icons), by
// the name each shape carries — store items by their picture ("spells/heal"), the common
// rewards ("gems", "star", "lootbox", "upgradeicon"). Fetched in the background on first use
// and held for the rest of the run; every engine::ui::Icon asks here. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/task.h"
#include "engine/ui/image.h"

namespace ardenfall {

class IconLibrary {
public:
    static constexpr const char* kLabel = "icons";

    // The icon named `name`; null while the icons are on their way, when they did not load
    // or when none has that name. The first call starts the fetch.
    static const engine::ui::ShapeSprite* Find(std::string_view name);
    // The fetch has ended (the icons are held, or none will come this run).
    static bool Settled() { return icons_ != nullptr; }
    // Makes this library the source of every engine::ui::Icon (the game's start does).
    static void Install();
    // Nothing held, nothing on its way (between tests).
    static void Reset();

private:
    using Icons = std::map<std::string, engine::ui::ShapeSprite, std::less<>>;
    static engine::Task<> Fetch(std::uint32_t generation);
    static inline std::shared_ptr<const Icons> icons_;
    static inline bool loading_ = false;
    // Tells a fetch started before a Reset that its result is stale.
    static inline std::uint32_t generation_ = 0;
};

}  // namespace ardenfall
