#include "battle/core/battle_hooks.h"

#include "battle/core/units/skin.h"

namespace ardenfall {

namespace {

BattleHooks* installed = nullptr;

}  // namespace

Skin* BattleHooks::EmptySkin() {
    static Skin* none = [] {
        static Skin skin;
        skin.name_ = "None";
        return &skin;
    }();
    return none;
}

BattleHooks& Hooks() {
    static BattleHooks inert;
    return installed ? *installed : inert;
}

void InstallBattleHooks(BattleHooks* hooks) { installed = hooks; }

}  // namespace ardenfall
