/*
 * Picks what a match puts on the battlefield from a table of statues and a list of backgrounds,
 * using the choices held by MatchManager. Statue returns a template for the caller,
 * ChooseBackground writes into the Level it is given, and MakeTowerAndFog creates objects at once.
 * The codecs below read and write the table entries as JSON; each read fills a local record and
 * moves it out only at the end, so a failure leaves the caller's record untouched.
 */
#include "battle/control/match_layout.h"

#include "battle/control/level.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/tower.h"
#include "engine/core/object.h"

namespace ardenfall {

// Null comes back for an empty table. A statue type that no entry lists falls back to the first
// entry, and with duplicates the earliest match wins.
engine::TemplateRef MatchLayout::Statue(std::int32_t teamId) const {
    if (statues.empty()) return nullptr;
    const MatchManager& match = MatchManager::instance();
    // Team 1 is p1; any other id is taken as p2.
    const StatueType kind = teamId == 1 ? match.p1.statueType : match.p2.statueType;
    const MatchStatueByType* chosen = &statues.front();
    for (const MatchStatueByType& entry : statues) {
        if (entry.statueType == kind) {
            chosen = &entry;
            break;
        }
    }
    // The enemy look is optional: without one, both sides share the same statue template.
    if (teamId != 1 && chosen->enemyStatue) return chosen->enemyStatue;
    return chosen->statue;
}

void MatchLayout::ChooseBackground(Level& level) const {
    if (levelBacks.empty()) return;
    // Both devices lay out the same map: the backgrounds decide the battlefield's ends.
    const std::int32_t map = MatchManager::instance().map;
    // A map number outside the list falls back to the first background: with three sets, both -1
    // and 3 give index 0.
    const std::size_t index = map >= 0 && static_cast<std::size_t>(map) < levelBacks.size() ? map : 0;
    const MatchLevelBack& back = levelBacks[index];
    // The three layers are replaced even when the set leaves one null, while the level keeps its
    // own music if the set names none.
    level.backgroundPrefab = back.backgroundPrefab;
    level.middlegroundPrefab = back.middlegroundPrefab;
    level.foregroundPrefab = back.foregroundPrefab;
    if (!back.backgroundMusic.empty()) level.backgroundMusic = back.backgroundMusic;
}

void MatchLayout::MakeTowerAndFog() const {
    for (const engine::TemplateRef& prefab : {towerPrefab, fogPrefab}) {
        if (!prefab) continue;
        engine::Object& made = engine::Object::instantiate(*prefab);
        // Init is called only on an instance that carries a Tower; a fog without one is just
        // created.
        if (auto* tower = made.getComponent<Tower>()) tower->Init(nullptr);
    }
}

}  // namespace ardenfall

namespace engine {

Status FieldCodec<ardenfall::MatchLevelBack>::read(const nlohmann::json& j, ardenfall::MatchLevelBack& out,
                                                          FieldContext& ctx) {
    if (!j.is_object()) return fail("expected a background set");
    ardenfall::MatchLevelBack v;
    // Pairs each key with the member it fills, so the three layers share one loop and errors name
    // the right key.
    struct Field {
        const char* key;
        TemplateRef ardenfall::MatchLevelBack::*member;
    } fields[] = {{"backgroundPrefab", &ardenfall::MatchLevelBack::backgroundPrefab},
                  {"middlegroundPrefab", &ardenfall::MatchLevelBack::middlegroundPrefab},
                  {"foregroundPrefab", &ardenfall::MatchLevelBack::foregroundPrefab}};
    for (const Field& f : fields) {
        const auto it = j.find(f.key);
        // An absent or null layer stays at its default. The music key below skips only absence: a
        // null there goes to the string codec.
        if (it == j.end() || it->is_null()) continue;
        if (Status s = FieldCodec<TemplateRef>::read(*it, v.*f.member, ctx); !s)
            return fail(std::string(f.key) + ": " + s.error());
    }
    if (const auto it = j.find("backgroundMusic"); it != j.end()) {
        if (Status s = FieldCodec<std::string>::read(*it, v.backgroundMusic, ctx); !s)
            return fail("backgroundMusic: " + s.error());
    }
    out = std::move(v);
    return {};
}

nlohmann::json FieldCodec<ardenfall::MatchLevelBack>::write(const ardenfall::MatchLevelBack& v) {
    return {{"backgroundMusic", v.backgroundMusic},
            {"backgroundPrefab", FieldCodec<TemplateRef>::write(v.backgroundPrefab)},
            {"middlegroundPrefab", FieldCodec<TemplateRef>::write(v.middlegroundPrefab)},
            {"foregroundPrefab", FieldCodec<TemplateRef>::write(v.foregroundPrefab)}};
}

Status FieldCodec<ardenfall::MatchStatueByType>::read(const nlohmann::json& j,
                                                             ardenfall::MatchStatueByType& out, FieldContext& ctx) {
    if (!j.is_object()) return fail("expected a statue entry");
    ardenfall::MatchStatueByType v;
    if (const auto it = j.find("statueType"); it != j.end()) {
        if (Status s = FieldCodec<ardenfall::StatueType>::read(*it, v.statueType, ctx); !s)
            return fail("statueType: " + s.error());
    }
    const auto statue = j.find("statue");
    // The one required key. Without a statue the entry could win the lookup and leave a side with
    // none, whereas statueType and enemyStatue may be left out.
    if (statue == j.end()) return fail("statue: missing");
    if (Status s = FieldCodec<TemplateRef>::read(*statue, v.statue, ctx); !s) return fail("statue: " + s.error());
    if (const auto it = j.find("enemyStatue"); it != j.end() && !it->is_null()) {
        if (Status s = FieldCodec<TemplateRef>::read(*it, v.enemyStatue, ctx); !s)
            return fail("enemyStatue: " + s.error());
    }
    out = std::move(v);
    return {};
}

nlohmann::json FieldCodec<ardenfall::MatchStatueByType>::write(const ardenfall::MatchStatueByType& v) {
    // Written as its number rather than a name.
    return {{"statueType", static_cast<std::int32_t>(v.statueType)},
            {"statue", FieldCodec<TemplateRef>::write(v.statue)},
            {"enemyStatue", FieldCodec<TemplateRef>::write(v.enemyStatue)}};
}

}  // namespace engine
