/*
 * Builds one side of a battle and keeps its money, population, unit counts and defend line. The
 * constructor fills in the castle, direction and level settings first, because the defend line,
 * the statue and the archers are set up from the half-built side. Later changes to gold and
 * population go through setters that store the value and then raise the matching player's event.
 * The defend line is worked out afresh on each call from the castle or the statues, and barricades
 * can pull it back.
 */
#include "battle/core/team/team.h"

#include <algorithm>

#include "battle/core/battle.h"
#include "battle/core/field/game_constants.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/spells/spell.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/castle_archers.h"
#include "battle/core/structures/statue.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_component.h"
#include "platform/prefs/preferences_store.h"

namespace ardenfall {


namespace {
std::int32_t Q12(float v) { return FixedPoint::FloatToQ12(v); }
float X(const engine::Object* o) { return o ? o->transform().position().x : 0.0f; }

// Raising an event never finds it empty: every side's events start with one handler.
template <class E>
void AddEmptyHandler(E& event) {
    event.add([](std::int32_t) {});
}
}  // namespace

Team::Team(engine::Object* castle_, engine::Object* wall_, std::int32_t direction_, Statue* statue_,
           const TeamVariables* teamVariables_, const StatueSkin* statueSkin_) {
    // A side without its level settings is a programming error of the battle set-up.
    if (!teamVariables_) throw std::invalid_argument("Team needs the level's team variables");
    AddEmptyHandler(GoldChanged);
    AddEmptyHandler(PopulationChanged);
    AddEmptyHandler(GoldChanged2);
    AddEmptyHandler(PopulationChanged2);

    lastTeamDamagedTime = -524288.0f;
    castle = castle_;
    wall = wall_;
    direction = direction_;
    statueSkin = statueSkin_;
    teamVariables = teamVariables_;
    unitsLost = 0;
    // Written straight to the field, so the starting gold raises no event and is not counted in
    // allGold.
    gold = GameConstants::StartingGold;
    vipUnitHasDied = false;

    // Needs castle and direction from above; before they are set, the line would be measured from
    // x = 0 with the default direction.
    lastPosition = lastPosition2 = GetDefendPositionX();

    if (statue_) {
        statue = statue_;
        // Init receives a side that has its gold and defend lines but no formations yet.
        statue->Init(this);
        units.push_back(statue);
        const engine::Vec3 p = statue->Position();
        mostArrowPosX = p.x;
        mostArrowPosY = p.y;
    }

    // Only the first player's counts are filled in; a kind missing from the second player's map is
    // read as 0 by NumberOfUnitsInBuildQueue.
    for (std::int32_t v = 0; v < kUnitTypeContiguousCount; ++v) numberOfUnitsInBuildQueues[static_cast<UnitType>(v)] = 0;
    numberOfUnitsInBuildQueues[UnitType::NONE] = 0;
    numberOfUnitsInBuildQueues[UnitType::CASTLE_ARCHER] = 0;

    for (std::int32_t g = 0; g < Formation::kGroupCount; ++g) {
        const auto group = static_cast<Formation::Group>(g);
        formations[group] = std::make_unique<Formation>();
        formations1[group] = std::make_unique<Formation>();
        formations2[group] = std::make_unique<Formation>();
    }

    if (teamVariables->hasCastleArchers) castleArchers = std::make_unique<CastleArchers>(this);

    if (wall) {
        // The gold drop-off display of the wall starts hidden.
        if (auto* canvas = wall->getComponentInChildren<engine::ui::CanvasComponent>(true)) {
            dropOffGoldCanvas = &canvas->gameObject();
            dropOffGoldCanvas->setActive(false);
        }
        SetWallRenderOrders();
    }

    for (const UnitOverrides& o : teamVariables->customUnits) {
        // A modifier of 0 means no change and gets no entry; if a unit is listed twice, the later
        // nonzero modifier wins.
        if (o.costModifier != 0.0f) _unitCostModifiers[o.unit] = o.costModifier;
    }
}

// A spell object can outlive its side at the end of a battle: it forgets the side.
Team::~Team() { Spell::ForgetSide(this); }

void Team::Gold(std::int32_t value) {
    // allGold adds up income only and is shared by both players: going from 500 to 650 adds 150,
    // and dropping to 400 takes nothing away. The comparison needs the old amount, so it comes
    // before the store.
    if (value >= gold) allGold += value - gold;
    gold = value;
    GoldChanged(value);
}

void Team::Gold2(std::int32_t value) {
    if (value >= gold2) allGold += value - gold2;
    gold2 = value;
    GoldChanged2(value);
}

void Team::Population(std::int32_t value) {
    population = value;
    PopulationChanged(value);
}

void Team::Population2(std::int32_t value) {
    population2 = value;
    PopulationChanged2(value);
}

std::int32_t Team::NumberOfUnitsOfType(UnitType type, std::int32_t id) const {
    const auto& list = id == 1 ? unitsTeam1 : unitsTeam2;
    return static_cast<std::int32_t>(
        std::count_if(list.begin(), list.end(), [type](const Unit* u) { return u && u->type == type && !u->IsDead(); }));
}

std::int32_t Team::NumberOfUnitsInBuildQueue(UnitType unitType, std::int32_t id) const {
    const auto& counts = id == 1 ? numberOfUnitsInBuildQueues : numberOfUnitsInBuildQueues2;
    auto it = counts.find(unitType);
    return it == counts.end() ? 0 : it->second;
}

Spell* Team::GetSpell(Item item) const {
    auto it = spells.find(item);
    return it == spells.end() ? nullptr : it->second;
}

float Team::CostModifierForUnit(UnitType type) const {
    auto it = _unitCostModifiers.find(type);
    if (it == _unitCostModifiers.end()) return 1.0f;
    // A modifier of 0.75 survives as 3072/4096, but one too small for Q12, such as 0.0001, becomes
    // 0 and so counts as 1 instead of making the unit free.
    const float cut = FixedPoint::Q12ToFloat(Q12(it->second));
    return cut == 0.0f ? 1.0f : cut;
}

bool Team::CanCrossBarricades() const {
    // The end is inclusive: a start of 100 and a length of 30 still allow crossing at 130, but not
    // at 131. The sum is 64-bit so that it cannot overflow.
    return static_cast<std::int64_t>(LastCrossBarricadesTime) + CrossBarricadesTime >= MatchHandle::IntTime();
}

void Team::SetWallRenderOrders() {
    if (!wall) return;
    // The wall's pieces sort by their own height on the stage layer.
    for (engine::Renderer* r : wall->getComponentsInChildren<engine::Renderer>(true)) {
        engine::Transform& t = r->transform();
        const engine::Vec3 p = t.position();
        // Depth is set equal to height, and a piece that already matches is not written again.
        if (p.z != p.y) t.setPosition({p.x, p.y, p.y});
        r->setSortingLayer("Stage");
    }
}

platform::PreferencesStore* InGameTips::store = nullptr;

bool InGameTips::ShowTipOnce(const std::string& tipKey) {
    if (!store || store->getInt(tipKey, 0) != 0) return false;
    // The key is stored before the level is asked for, so a second call with it returns false
    // whether or not a level was running.
    store->setInt(tipKey, 1);
    if (BattleLevel* level = Battle::CurrentLevel()) {
        level->ShowTutorialMessage(tipKey, false);
        level->DelayedHideTips();
    }
    return true;
}

float Team::GetDefendPositionX() const {
    Battle* gc = Battle::Controlled();
    if (Battle::CurrentLevel() && Battle::CurrentLevel()->goldDistrubtionType == GoldDistributionType::GOLD_RUSH) {
        if (gc && gc->FriendlyTeam && gc->EnemyTeam && gc->FriendlyTeam->statue && gc->EnemyTeam->statue) {
            // The line lies 10 units (40960 / 4096) short of the midpoint, on the side's own half.
            // Statues at -50 and 70 give a midpoint of 10, hence 0 for direction 1 and 20 for
            // direction -1. Until both sides and their statues exist the result is 0.
            const std::int32_t mid =
                (Q12(gc->FriendlyTeam->statue->Position().x) + Q12(gc->EnemyTeam->statue->Position().x)) / 2;
            return FixedPoint::Q12ToFloat(mid - direction * 40960);
        }
        return 0.0f;
    }
    // The line starts 16.5 units (67584 / 4096) in front of the castle: a castle at 10 with
    // direction 1 gives 26.5.
    return AdjustDefendPositionBehindBarricade(FixedPoint::Q12ToFloat(Q12(X(castle)) + direction * 67584));
}

float Team::AdjustDefendPositionBehindBarricade(float pos) const {
    Battle* gc = Battle::Controlled();
    if (!gc || !gc->barricades) return pos;
    const std::int32_t p = Q12(pos);
    // The first match in list order decides, not the nearest barricade. A line farther forward
    // than 3 units short of the barricade moves to 3.5 units short of it. With direction 1 and a
    // line at 26.5, a barricade at 28 gives 24.5, while one at 30 leaves the line alone.
    for (const Barricade* b : gc->barricades->barricades) {
        if (!b) continue;
        const std::int32_t bx = Q12(b->Position().x);
        if (static_cast<std::int64_t>(bx - direction * 12288) * direction < static_cast<std::int64_t>(p) * direction) {
            return FixedPoint::Q12ToFloat(bx - direction * 14336);
        }
    }
    return FixedPoint::Q12ToFloat(p);
}

}  // namespace ardenfall
