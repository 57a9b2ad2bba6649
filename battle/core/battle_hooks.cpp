/*
 * Keeps the installed hooks in the engine's slot for their type and hands out one shared empty
 * skin, built on the first call.
 */
#include "battle/core/battle_hooks.h"

#include "battle/core/units/skin.h"
#include "engine/core/installed.h"

namespace ardenfall {

Skin* BattleHooks::EmptySkin() {
    static Skin* none = [] {
        static Skin skin;
        skin.name_ = "None";
        return &skin;
    }();
    return none;
}

BattleHooks& Hooks() { return engine::Installed<BattleHooks>::get(); }

void InstallBattleHooks(BattleHooks* hooks) { engine::Installed<BattleHooks>::install(hooks); }

}  // namespace ardenfall
