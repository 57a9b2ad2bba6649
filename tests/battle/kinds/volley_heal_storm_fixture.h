#pragma once
// A headless battle that can cast the arrow volley, the heal and the lightning storm from the
// game's own spell templates: the spell components, the effects they show (the volley arrow,
// its flame, the heal, the bolt's scorch and spark) and the bolt template the storm makes.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/spells/spell_catalogue.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "startup/cache/pools.h"
#include "startup/effects/effects_registry.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall::testing_support {

inline std::string ReadShippedTemplate(const std::string& relative) {
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/" + relative + ".template");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SpellBattle {
public:
    explicit SpellBattle(BattleMode mode) : battle(mode) {
        registerEffectComponents();
        RegisterSpellKinds();
        for (const char* name : {"lightning/LightningLine", "lightning/StormBolt"})
            library.addText(std::string("Assets/Resources_moved/") + name + ".template", ReadShippedTemplate(name));
        for (const char* effect : {"HealGlobal", "LightningGroundScorch", "LightningSpark", "ArrowFlame"})
            EXPECT_NE(battle.AddEffectTemplate(effect), nullptr) << effect;
        volleyArrow = ShippedTemplate("projectiles/VolleyArrow");
        if (volleyArrow) Pools::AddEffectPool(&volleyArrow->root());
    }

    // The game's spell template assets/templates/spells/<name>.template.
    engine::TemplateRef SpellTemplate(const std::string& name) {
        auto parsed = engine::Template::parse(ReadShippedTemplate("spells/" + name), name, library.resolver());
        EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error());
        if (!parsed) return nullptr;
        spells.push_back(*parsed);
        return *parsed;
    }

    // A spell made from its template and bound to `side`, as a caster does; the engine
    // starts it at the next frame.
    template <class T>
    T* Cast(const std::string& name, Team& side) {
        engine::TemplateRef t = SpellTemplate(name);
        if (!t) return nullptr;
        T* spell = engine::Object::instantiate(*t).getComponent<T>();
        EXPECT_NE(spell, nullptr) << name;
        if (spell) spell->Init(&side, 1, 0.0f);
        return spell;
    }

    // Match time in Q12.
    std::int32_t Now() const { return MatchManager::instance().frameTime; }

    // Kept longer than the battle whose pools hold their instances.
    engine::TemplateRef volleyArrow;
    std::vector<engine::TemplateRef> spells;
    engine::TemplateLibrary library;
    UnitBattle battle;
};

}  // namespace ardenfall::testing_support
