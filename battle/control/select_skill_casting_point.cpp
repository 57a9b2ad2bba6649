/*
 * Shows where a skill may be placed and carries out the cast. Set comes first: it reads both
 * teams' walls, fixes the allowed x range, lays out the band and the mark, and stores the skill
 * type and callback that a later cast uses. SelectPosition then moves and colours the mark, whose
 * own transform is the record of the chosen x that MarkX reads back. Both CastingSkill forms go
 * through Cast, which sends a command in a match and otherwise spawns the spell through CastAt.
 */
#include "battle/control/select_skill_casting_point.h"

#include "battle/control/game_controller.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/match/battle_commands.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/spells/spell.h"
#include "battle/core/team/team.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/render_fields.h"
#include "engine/render/renderer.h"
#include "startup/cache/asset_cache.h"

namespace ardenfall {

namespace {

// A point may not be picked closer than this to either wall.
constexpr float kWallMargin = 15.0f;
constexpr float kMarkWidth = 0.3f;
constexpr float kSnowStormMarkWidth = 3.0f;
// World width of the band per world unit between the walls.
constexpr float kBandScale = 0.135f;

// A missing team or wall counts as x 0. With both missing, Set gets min 15 and max -15, an empty
// range for which IsInside is false at every x.
float WallX(const Team* side) {
    return side && side->wall ? side->wall->transform().position().x : 0.0f;
}

}  // namespace

void SelectSkillCastingPoint::registerComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentRegistry::instance()
        .add<SelectSkillCastingPoint>("SelectSkillCastingPoint")
        .field("min", &SelectSkillCastingPoint::min)
        .field("max", &SelectSkillCastingPoint::max)
        .field("range", &SelectSkillCastingPoint::range)
        .field("type", &SelectSkillCastingPoint::type)
        .field("selectImage", &SelectSkillCastingPoint::selectImage)
        .field("fcolor", &SelectSkillCastingPoint::fcolor)
        .field("ecolor", &SelectSkillCastingPoint::ecolor);
}

void SelectSkillCastingPoint::Set(SelectSkillCastingPointType skill, std::function<void()> onCast) {
    const GameController* gc = GameController::Instance;
    const float fx = WallX(gc ? gc->FriendlyTeam : nullptr);
    const float ex = WallX(gc ? gc->EnemyTeam : nullptr);
    type = skill;
    float w = kMarkWidth;
    switch (skill) {
        case SelectSkillCastingPointType::CREATE_ROLEBLOCK:
            min = fx + kWallMargin;
            max = ex - kWallMargin;
            break;
        case SelectSkillCastingPointType::SNOW_STORM:
            min = fx + kWallMargin;
            max = ex - kWallMargin;
            w = kSnowStormMarkWidth;
            break;
    }
    // With walls at -100 and 100 the band's x scale is 200 * 0.135 = 27, while min and max become
    // -85 and 85.
    if (range) range->transform().setLocalScale({(ex - fx) * kBandScale, 1.0f, 1.0f});
    if (selectImage) {
        selectImage->transform().setLocalScale({w, 1.0f, 1.0f});
        selectImage->gameObject().setActive(true);
    }
    transform().setPosition({(fx + ex) / 2.0f, BattlefieldPresenter::PercentDownBattleField(0.5f), 0.0f});
    // The y scale is half the battlefield's height: a top of 4 and a bottom of -6 give 5.
    transform().setLocalScale(
        {1.0f, (BattlefieldPresenter::BattlefieldTop - BattlefieldPresenter::BattlefieldBottom) / 2.0f, 1.0f});
    action = std::move(onCast);
}

// The edges count as inside, so with max at 85 a point at exactly 85 is allowed.
bool SelectSkillCastingPoint::IsInside(float x, float y) const {
    return x >= min && x <= max && y <= BattlefieldPresenter::BattlefieldTop &&
           y >= BattlefieldPresenter::BattlefieldBottom;
}

void SelectSkillCastingPoint::SelectPosition(float x, float y) {
    if (!selectImage) return;
    selectImage->color = IsInside(x, y) ? fcolor : ecolor;
    engine::Transform& mark = selectImage->transform();
    // The z comes from this object, not from the mark, so the mark stays at the marker's depth.
    mark.setPosition({x, mark.position().y, transform().position().z});
}

float SelectSkillCastingPoint::MarkX() const {
    return selectImage ? selectImage->transform().position().x : transform().position().x;
}

void SelectSkillCastingPoint::CastingSkill() { Cast(MarkX()); }

void SelectSkillCastingPoint::CastingSkill(float pos) { Cast(pos); }

void SelectSkillCastingPoint::Cast(float pos) {
    // Runs before the match check, so the callback happens both offline and in a match, and also
    // for a skill that CastAt passes over.
    if (action) action();
    if (MatchManager::instance().isOnMatch) {
        // In a match the point is only told; nothing applies it.
        BattleCommands::Skill(static_cast<std::int32_t>(type), pos);
        return;
    }
    CastAt(type, pos);
}

void SelectSkillCastingPoint::Hud(SelectSkillCastingPointType skill) { CastAt(skill, MarkX()); }

void SelectSkillCastingPoint::CastAt(SelectSkillCastingPointType skill, float x) {
    // Offline, CREATE_ROLEBLOCK has no effect of its own beyond the action that Cast has already
    // run.
    if (skill != SelectSkillCastingPointType::SNOW_STORM) return;
    const GameController* gc = GameController::Instance;
    const engine::Object* prefab = AssetCache::GetSpellPrefab(static_cast<std::int32_t>(Item::SNOW_STORM));
    // Tested before instantiate, so no spell object is created without a side to cast it.
    if (!gc || !gc->FriendlyTeam || !prefab) return;
    if (Spell* spell = engine::Object::instantiate(*prefab).getComponent<Spell>()) spell->Init(gc->FriendlyTeam, 1, x);
}

}  // namespace ardenfall
