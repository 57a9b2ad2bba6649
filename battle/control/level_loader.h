#pragma once
// Between a menu and the battle scene: fetches the named level's template ("levels/" +
// name in the asset catalog) and leaves it, with the opponent's personality, on the
// running battle: before a battle scene, the waiting one the scene takes it from.
#include <memory>
#include <string>

#include "battle/control/fwd.h"
#include "battle/control/level.h"
#include "engine/core/fwd.h"

namespace ardenfall {

class LevelLoader {
public:
    // The level played when nothing was asked for.
    static constexpr const char* kDefaultLevel = "Level3";

    // Where level templates come from, by level address; unset, the asset loader.
    static Level::TemplateSource source;

    // Loads the level and leaves it (and the personality, which may be null) on the running
    // battle: before a battle scene, for the next one to play. An unknown level leaves
    // nothing and is false; an empty name plays the default level.
    static bool SetLevelToLoad(const std::string& levelToLoad, Personality* personality);
    // The default level, without personality.
    static bool LoadDefaultLevelPrefab();
    // The load itself; on failure nothing stays loaded and `lastError` names the level.
    static bool LoadLevelPrefab(const std::string& levelToLoad);
    // The catalog path of a level name: only "Level3" exactly is its tutorial variant.
    static std::string LevelPath(const std::string& levelToLoad);

    // The running battle's loaded level template's Level (null after a failure).
    static Level* LoadLevel();
    static const std::shared_ptr<const engine::Template>& LevelTemplate();
    static Personality* LastPersonality();
    static const std::string& lastError();
    // Forgets what the running battle was to play.
    static void Reset();
};

}  // namespace ardenfall
