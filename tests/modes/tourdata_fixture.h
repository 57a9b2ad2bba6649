#pragma once
// Personas and a tournament data asset of a test's own making, as their templates would give
// them (for the tests and the benchmarks).
#include <cstdint>
#include <string>
#include <vector>

#include <iostream>
#include <nlohmann/json.hpp>

#include "battle/ai/personality.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

namespace ardenfall::tour_test {

using Json = nlohmann::json;
using P = Personality;
using Tier = Personality::Tier;

struct Persona {
    P::Type type;
    Tier tier;
    bool onlyOnInsane = false;
    bool notOnInsane = false;
};

// Enough for every difficulty, with one of each kind of filter: UBERGRANDMA and GOTH only on
// INSANE, VAMPIRE never there.
inline std::vector<Persona> DefaultPersonas() {
    std::vector<Persona> out = {
        {P::HACKER, Tier::ULTRATOP},       {P::UBERGRANDMA, Tier::ULTRATOP, true}, {P::PRO, Tier::TOP},
        {P::TACTICIAN, Tier::TOP},         {P::VAMPIRE, Tier::TOP, false, true},   {P::GAMER, Tier::MID},
        {P::NERD, Tier::MID},              {P::BRO, Tier::MID},                    {P::GOTH, Tier::MID, true},
        {P::GRANDMA, Tier::BOTTOM},        {P::CHEERLEADER, Tier::BOTTOM},         {P::FOOTBALLER, Tier::BOTTOM},
    };
    for (int i = 0; i < 8; ++i) out.push_back({static_cast<P::Type>(P::FILLER1 + i), Tier::BOTTOM});
    return out;
}

inline const char* kAvatars = R"([
  {"crownsRequired": 0, "name": "Miner"}, {"crownsRequired": 1, "name": "Zazevovaro"},
  {"crownsRequired": 2, "name": "Rodurivu"}, {"crownsRequired": 3, "name": "Raruzeze"},
  {"crownsRequired": 4, "name": "Dorururu"}, {"crownsRequired": 6, "name": "Giant"}])";

inline engine::TemplateRef MakeTemplate(const Json& node, const std::string& name) {
    auto made = engine::Template::fromJson(node, name);
    if (!made.ok()) std::cerr << name << ": " << made.error() << "\n";
    return made.ok() ? made.value() : nullptr;
}

inline engine::TemplateRef DataTemplate(std::int32_t levels) {
    Json list = Json::array();
    for (std::int32_t i = 1; i <= levels; ++i)
        list.push_back({{"levelTitle", "Round " + std::to_string(i)},
                        {"levelName", "L" + std::to_string(i)},
                        {"upgradePoints", i % 2 ? 0 : 3}});
    return MakeTemplate({{"name", "TournamentData"},
                         {"components", {{{"type", "TournamentData"},
                                          {"fields", {{"avatars", Json::parse(kAvatars)}, {"levels", list}}}}}}},
                        "TournamentData");
}

inline engine::TemplateRef PersonaTemplate(const Persona& p) {
    // The persona templates' component, whoever registered it first.
    Personality::registerComponents();
    if (!engine::ComponentRegistry::instance().find("Personality"))
        engine::ComponentRegistry::instance().add<Personality>("Personality");
    auto t = MakeTemplate({{"name", P::TypeName(p.type)}, {"components", {{{"type", "Personality"}}}}}, P::TypeName(p.type));
    if (!t) return t;
    // The prototype's fields, set as a persona template would give them.
    Personality* own = t->root().getComponent<Personality>();
    own->type = p.type;
    own->name = P::TypeName(p.type);
    own->tier = p.tier;
    own->onlyOnInsane = p.onlyOnInsane;
    own->notOnInsane = p.notOnInsane;
    return t;
}

inline std::vector<engine::TemplateRef> PersonaTemplates(const std::vector<Persona>& personas) {
    std::vector<engine::TemplateRef> out;
    for (const Persona& p : personas) out.push_back(PersonaTemplate(p));
    return out;
}

}  // namespace ardenfall::tour_test
