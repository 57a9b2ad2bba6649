// The developer keys and test operations (developer mode only).
#include "battle/control/user_interface.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/control/mines.h"
#include "battle/control/select_skill_casting_point.h"
#include "battle/control/user_interface_detail.h"
#include "battle/core/match/item_type.h"
#include "battle/core/spells/spell.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/mine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/render/animation.h"
#include "platform/prefs/game_prefs.h"
#include "startup/cache/asset_cache.h"

namespace ardenfall {

using namespace user_interface_detail;

// --- developer keys and test operations

bool UserInterface::IsInDevMode() {
    if (isInDevMode) return isInDevMode();
    const platform::PreferencesStore* prefs = GamePrefs::store();
    // Without a preferences store, developer mode is off.
    return prefs && prefs->getInt("_isInDevMode", 0) > 0;
}

namespace {

enum class DebugAction { Build, BuildGiants, Gold, EnemyStance, KillFriendly, KillEnemy, Win };

// Only the two build actions read kind and only EnemyStance reads stance, so the other rows can
// leave the defaults.
struct DebugKey {
    engine::Key key;
    DebugAction action;
    UnitType kind = UnitType::NONE;
    Team::Stance stance = Team::Stance::DEFEND;
};

// DebugControls walks the rows from top to bottom, so their order decides which action runs first
// when several keys are down in one frame. The build and stance rows act on the enemy side, Gold
// on the friendly one.
constexpr DebugKey kDebugKeys[] = {
    {engine::Key::Alpha1, DebugAction::Build, UnitType::ZAZEVOVARO},
    {engine::Key::Alpha2, DebugAction::Build, UnitType::ARCHER},
    {engine::Key::Alpha3, DebugAction::Build, UnitType::RARUZEZE},
    {engine::Key::Alpha4, DebugAction::Build, UnitType::DORURURU},
    {engine::Key::Alpha5, DebugAction::Build, UnitType::GIANT},
    {engine::Key::Alpha6, DebugAction::BuildGiants, UnitType::ZOMBIE_TUL_GIANT},
    {engine::Key::G, DebugAction::Gold},
    {engine::Key::U, DebugAction::EnemyStance, UnitType::NONE, Team::Stance::ATTACK},
    {engine::Key::I, DebugAction::EnemyStance, UnitType::NONE, Team::Stance::DEFEND},
    {engine::Key::O, DebugAction::EnemyStance, UnitType::NONE, Team::Stance::GARRISON},
    {engine::Key::K, DebugAction::KillFriendly},
    {engine::Key::L, DebugAction::KillEnemy},
    {engine::Key::N, DebugAction::Win},
};

// Every unit of the side but its statue dies, and nothing more is built.
void KillAll(Team& side) {
    // The units are gathered first and killed from this copy, so the loop stays valid even if a
    // death changes side.units.
    std::vector<Unit*> doomed;
    for (Unit* u : side.units)
        if (u && u->type != UnitType::STATUE) doomed.push_back(u);
    side.buildQueue.clear();
    for (Unit* u : doomed) u->Kill(false, 1, false, nullptr);
}

// A spell of the item started for the friendly side, player 1, at x.
void StartSpell(Item item, float x) {
    // Everything is checked before the prefab is instantiated, so no spell object appears without
    // a side to own it.
    GameController* gc = GameController::Instance;
    const engine::Object* prefab = AssetCache::GetSpellPrefab(static_cast<std::int32_t>(item));
    if (!gc || !gc->FriendlyTeam || !prefab) return;
    if (Spell* spell = engine::Object::instantiate(*prefab).getComponent<Spell>()) spell->Init(gc->FriendlyTeam, 1, x);
}

// The x of the second mine in the list, or 0 when the controller, the list or that mine is
// missing. The spells that use it then start at x 0.
float SecondMineX() {
    GameController* gc = GameController::Instance;
    if (!gc || !gc->mines || gc->mines->mines.size() < 2 || !gc->mines->mines[1]) return 0.0f;
    return gc->mines->mines[1]->transform().position().x;
}

}  // namespace

void UserInterface::DebugControls() {
    if (!IsInDevMode()) return;
    const engine::Input* in = engine::Input::current();
    GameController* gc = GameController::Instance;
    if (!in || !gc || !gc->FriendlyTeam || !gc->EnemyTeam) return;
    // getKey reports a key for as long as it is held, so without the debugKeyDown latch an action
    // would repeat every frame.
    const bool anyHeld =
        std::any_of(std::begin(kDebugKeys), std::end(kDebugKeys), [in](const DebugKey& k) { return in->getKey(k.key); });
    // The latch covers the whole table: with K still held, pressing G does nothing. The frame that
    // finds all keys up only clears the latch, and a new press can act from the next call on.
    if (debugKeyDown) {
        // One action per press: wait until every key is let go.
        if (!anyHeld) debugKeyDown = false;
        return;
    }
    Team& friendly = *gc->FriendlyTeam;
    Team& enemy = *gc->EnemyTeam;
    for (const DebugKey& k : kDebugKeys) {
        // The loop does not stop at the first key. With 1 and G down in the same frame, the enemy
        // builds a unit and the friendly side gets its gold as well.
        if (!in->getKey(k.key)) continue;
        debugKeyDown = true;
        switch (k.action) {
            case DebugAction::Build: enemy.BuildUnit(k.kind, true, nullptr, nullptr, 1); break;
            case DebugAction::BuildGiants:
                enemy.BuildUnit(k.kind, true, nullptr, nullptr, 1);
                // The spell is cast between the two builds, so the first is ordered before it and
                // the second after it. Without a HUD inventory both builds still happen.
                if (Hud::Instance && Hud::Instance->inventory) Hud::Instance->inventory->CastSpell(Item::TRAINING_HASTE);
                enemy.BuildUnit(k.kind, true, nullptr, nullptr, 1);
                break;
            // Gold() reads and Gold(value) sets the total, so the sum is formed here: 200 becomes
            // 700.
            case DebugAction::Gold: friendly.Gold(friendly.Gold() + 500); break;
            case DebugAction::EnemyStance: enemy.stance = k.stance; break;
            case DebugAction::KillFriendly: KillAll(friendly); break;
            case DebugAction::KillEnemy: KillAll(enemy); break;
            case DebugAction::Win: gc->Win(); break;
        }
    }
}

// Neither this nor DebugControls looks at the selection; developer mode and the two sides are the
// only conditions.
void UserInterface::UnitNotSelectedControlFixedUpdates() { DebugControls(); }

// The number is cast to UnitType unchecked, so the caller must pass a valid value. Unlike the
// developer keys, this builds for the friendly side.
void UserInterface::CreateUnit(std::int32_t unit) {
    if (GameController* gc = GameController::Instance; gc && gc->FriendlyTeam)
        gc->FriendlyTeam->BuildUnit(static_cast<UnitType>(unit), false, nullptr, nullptr, 1);
}

// The amount is added to the current total, so a negative one takes gold away.
void UserInterface::TestAddGold(std::int32_t gold) {
    if (GameController* gc = GameController::Instance; gc && gc->FriendlyTeam)
        gc->FriendlyTeam->Gold(gc->FriendlyTeam->Gold() + gold);
}

void UserInterface::TestUpdateTarget() {
    Unit* u = UnitSelected();
    if (!u || !u->team || !u->team->enemyTeam) return;
    const std::vector<Unit*>& enemies = u->team->enemyTeam->units;
    // An empty list has no index to pick, so it must return before the draw.
    if (enemies.empty()) return;
    // The result is used directly as an index, so this relies on range leaving out its upper
    // bound: with three enemies, 0 to 2.
    const int at = world().random().range(0, static_cast<int>(enemies.size()));
    // The target is drawn from the enemies of the selected unit's own team, whichever side that
    // is.
    u->GeneralCommandSelectTarget(enemies[static_cast<std::size_t>(at)], true);
}

void UserInterface::TestTesla() { StartSpell(Item::TESLA, 0.0f); }

// Unlike the other spell tests, this one starts no spell itself but opens the choice of a casting
// point. The state goes on first, so the point's object is active when its type is set; the
// callback handed over does nothing.
void UserInterface::TestSnow() {
    SetSelectSkillState(true);
    if (SelectSkillCastingPoint* point = CastingPoint())
        point->Set(SelectSkillCastingPointType::SNOW_STORM, [] {});
}

void UserInterface::TestAcidRain() { StartSpell(Item::ACID_RAIN, SecondMineX()); }

void UserInterface::TestShield() { StartSpell(Item::SHIED, SecondMineX()); }

void UserInterface::TestUnitSkinsShow(bool isToggele) {
    // The animator is optional; without one the call does nothing.
    if (skinsAnimator) skinsAnimator->SetBool("IsVisible", isToggele);
}

void UserInterface::TestArcherEffectsShow(bool isToggele) {
    if (archerEffectAni) archerEffectAni->SetBool("IsVisible", isToggele);
}

}  // namespace ardenfall
