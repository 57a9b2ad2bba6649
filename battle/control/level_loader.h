#pragma once
// Between a menu and the battle scene: fetches the named level's template ("levels/" +
// name in the asset catalog) and leaves it, with the opponent's personality, for the
// battle controller to play.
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

    // Loads the level and hands it (and the personality, which may be null) to the battle
    // controller. An unknown level hands over nothing and is false; an empty name plays
    // the default level.
    static bool SetLevelToLoad(const std::string& levelToLoad, Personality* personality);
    // The default level, without personality.
    static bool LoadDefaultLevelPrefab();
    // The load itself; on failure nothing stays loaded and `lastError` names the level.
    static bool LoadLevelPrefab(const std::string& levelToLoad);
    // The catalog path of a level name: only "Level3" exactly is its tutorial variant.
    static std::string LevelPath(const std::string& levelToLoad);

    // The last loaded level template's Level (null after a failure).
    static Level* LoadLevel() { return _level; }
    static const std::shared_ptr<const engine::Template>& LevelTemplate() { return _levelGo; }
    static Personality* LastPersonality() { return _personality; }
    static const std::string& lastError() { return lastError_; }
    // Forgets what was loaded and handed over (between battles of a test process).
    static void Reset();

private:
    static inline std::shared_ptr<const engine::Template> _levelGo;
    static inline Level* _level = nullptr;
    static inline Personality* _personality = nullptr;
    static inline std::string lastError_;
};

}  // namespace ardenfall
