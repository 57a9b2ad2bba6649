/*
 * Runs the tower levels: places the tower and the fog, teaches the player through a chain of
 * states, and gives the computer side spells, risers and extra units. FrameStep waits for the
 * controller, calls the virtual LoadStart once, then runs the base step and the computer side's
 * extras. fixedUpdate calls the current state through a member pointer, and a state hands over
 * with Go, which also restarts the clock that InState reads. awake fills the spell stock that
 * CastEnemySpell draws down. The boss level uses the same machinery with two states of its own,
 * one that builds the boss and one that steers it and declares the win. The codecs at the top
 * convert two of the level's list entries from and to JSON.
 */
#include "modes/tower/center_tower_level.h"

#include <algorithm>
#include <typeinfo>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/tutorial_widgets.h"
#include "battle/control/level_codecs.h"
#include "battle/control/user_interface.h"
#include "battle/core/spells/spell.h"
#include "battle/core/structures/fog.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/tower.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/zombie/zombie.h"
#include "battle/ports/online_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "progress/campaign_data.h"
#include "startup/cache/asset_cache.h"

namespace engine {

// Reads into a local value and assigns it at the very end, so a failed read leaves the target as
// it was. A missing key keeps its default: MINER_GOLD_RUSH for the item, 0 for the times.
template <>
struct FieldCodec<ardenfall::CenterTowerLevel::UseSpells> {
    static constexpr const char* name = "spell stock";
    static Status read(const nlohmann::json& j, ardenfall::CenterTowerLevel::UseSpells& out, FieldContext& ctx) {
        if (!j.is_object()) return fail("expected a spell stock entry");
        ardenfall::CenterTowerLevel::UseSpells v;
        if (auto it = j.find("item"); it != j.end())
            if (Status s = FieldCodec<ardenfall::Item>::read(*it, v.item, ctx); !s) return fail("item: " + s.error());
        if (auto it = j.find("times"); it != j.end())
            if (Status s = FieldCodec<std::int32_t>::read(*it, v.times, ctx); !s) return fail("times: " + s.error());
        // Zero is accepted and gives an item that is listed but can't be cast; -1 is refused.
        if (v.times < 0) return fail("times: a count cannot be negative");
        out = v;
        return {};
    }
    static nlohmann::json write(const ardenfall::CenterTowerLevel::UseSpells& v) {
        return {{"item", static_cast<std::int32_t>(v.item)}, {"times", v.times}};
    }
};

// Follows the same rule as the spell stock: the target changes only on success. An entry without
// "types" adds no units, and one without "wave" stands for wave 0.
template <>
struct FieldCodec<ardenfall::CenterTowerLevel::ChargedExtraUnitList> {
    static constexpr const char* name = "extra wave units";
    static Status read(const nlohmann::json& j, ardenfall::CenterTowerLevel::ChargedExtraUnitList& out,
                       FieldContext& ctx) {
        if (!j.is_object()) return fail("expected an extra wave entry");
        ardenfall::CenterTowerLevel::ChargedExtraUnitList v;
        if (auto it = j.find("types"); it != j.end())
            if (Status s = FieldCodec<std::vector<ardenfall::UnitType>>::read(*it, v.types, ctx); !s)
                return fail("types: " + s.error());
        if (auto it = j.find("wave"); it != j.end())
            if (Status s = FieldCodec<std::int32_t>::read(*it, v.wave, ctx); !s) return fail("wave: " + s.error());
        out = std::move(v);
        return {};
    }
    static nlohmann::json write(const ardenfall::CenterTowerLevel::ChargedExtraUnitList& v) {
        return {{"types", FieldCodec<std::vector<ardenfall::UnitType>>::write(v.types)}, {"wave", v.wave}};
    }
};

}  // namespace engine

namespace ardenfall {

namespace {

using enum UnitType;
using Self = CenterTowerLevel;

GameController* Controller() { return GameController::Instance; }

bool Alive(const Unit* u) { return u && !u->IsDead(); }

// a lies beyond b as seen from the side's own statue.
bool Beyond(const Team& side, float a, float b) {
    // Multiplying by the direction turns both positions into distances along the side's own
    // advance. With direction -1, a = -5 lies beyond b = -3, because 5 > 3. Equal positions are
    // not beyond.
    return a * static_cast<float>(side.direction) > b * static_cast<float>(side.direction);
}

bool HasKind(const Team& side, UnitType kind) {
    return std::any_of(side.units.begin(), side.units.end(),
                       [kind](const Unit* u) { return Alive(u) && u->type == kind; });
}

void SetShown(const HudStanceButton& b, bool shown) { b.SetShown(shown); }

void SetButtonShown(HudUnitButton* b, bool shown) {
    if (b && b->button) b->button->active = shown;
}

// The player's unit kinds for this mode in the order the HUD shows them.
std::vector<UnitType> PlayerKinds(const Level& level) {
    // An online team that isn't classic replaces the battle team's list. Its NONE slots are
    // dropped, so the size of the result counts filled slots: {A, NONE, B} gives two kinds.
    if (const OnlinePort::HudUnitTeam* team = Online().CurUnitTeam(); team && !team->useClassic) {
        std::vector<UnitType> kinds;
        for (UnitType t : team->types)
            if (t != NONE) kinds.push_back(t);
        return kinds;
    }
    return level.friendlyTeam ? level.friendlyTeam->unitTypes : std::vector<UnitType>{};
}

// Pairs each state with its name for NameOf. The boss level's states are cast to the base pointer
// type so that they fit the same table and can be compared with `state`. A new state needs a row
// here, or its name comes out as "?".
const struct {
    Self::State state;
    const char* name;
} kStateNames[] = {
    {&Self::TowerTip, "TowerTip"},
    {&Self::SeizeTip, "SeizeTip"},
    {&Self::SwipeToMoveScreenAndLookAtTower, "SwipeToMoveScreenAndLookAtTower"},
    {&Self::AttackTip, "AttackTip"},
    {&Self::FogTip, "FogTip"},
    {&Self::ShortMap, "ShortMap"},
    {&Self::ArcherAttack, "ArcherAttack"},
    {&Self::KingTip, "KingTip"},
    {&Self::KingBirth, "KingBirth"},
    {&Self::KingSkill, "KingSkill"},
    {&Self::KingDie, "KingDie"},
    {&Self::AssassinTip, "AssassinTip"},
    {&Self::CareKing, "CareKing"},
    {&Self::Finish, "Finish"},
    {static_cast<Self::State>(&CenterTowerBossLevel::TheLastLevel), "TheLastLevel"},
    {static_cast<Self::State>(&CenterTowerBossLevel::ControlZombieTul), "ControlZombieTul"},
};

}  // namespace

void Self::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    // Fog has its own check, so it is added once whether or not the level types are already known.
    if (!registry.find("Fog")) registry.add<Fog>("Fog");
    if (registry.find("CenterTowerLevel")) return;
    registry.add<Self>("CenterTowerLevel")
        .base<Level>()
        .field("isCreateFog", &Self::isCreateFog)
        .field("isCreateKing", &Self::isCreateKing)
        .field("isAssassinationKing", &Self::isAssassinationKing)
        .field("spellLists", &Self::spellLists)
        .field("waitTime", &Self::waitTime)
        .field("isCreateByExtraTime", &Self::isCreateByExtraTime)
        .field("chargedExtraUnitList", &Self::chargedExtraUnitList)
        .field("tower", &Self::tower)
        .field("fog", &Self::fog);
    registry.add<CenterTowerBossLevel>("CenterTowerBossLevel").base<Self>();
}

std::string Self::NameOf(State s) {
    if (!s) return "";
    for (const auto& row : kStateNames)
        if (row.state == s) return row.name;
    return "?";
}

std::string Self::StateName() const { return NameOf(state); }

// Starts the lesson by map: 2 goes from FogTip to Finish, 4 from ShortMap through ArcherAttack to
// Finish. Map 3 and all unlisted numbers begin in Finish, an empty state, so fixedUpdate has
// something to call and nothing happens.
Self::State Self::FirstStateOf(std::int32_t mapLevel) {
    switch (mapLevel) {
        case 1: return &Self::TowerTip;
        case 2: return &Self::FogTip;
        case 4: return &Self::ShortMap;
        case 5: return &Self::KingTip;
        case 6: return &Self::AssassinTip;
        default: return &Self::Finish;
    }
}

void Self::awake() {
    Level::awake();
    // Cleared first because emplace does not overwrite: counts left from an earlier awake would
    // otherwise stay in place of the listed ones.
    spellList.clear();
    for (const UseSpells& s : spellLists) spellList.emplace(s.item, s.times);
}

float Self::Now() const { return world().time().time(); }

Team* Self::Friendly() const { return Controller() ? Controller()->FriendlyTeam : nullptr; }
Team* Self::Enemy() const { return Controller() ? Controller()->EnemyTeam : nullptr; }
float Self::TowerX() const { return towers ? towers->transform().position().x : 0.0f; }

// States should change through here: assigning `state` alone would leave the old time, and the
// next tip would seem to have been up already.
void Self::Go(State next) {
    state = next;
    changeStateTime = Now();
}

void Self::Show(const std::string& term) {
    // States call Show on every fixed step, so a message that is already up is left alone.
    if (tutorialMessage == term) return;
    ShowTutorialMessage(term, false);
}

void Self::Hide() {
    if (!tutorialMessage.empty()) HideTutorialMessage();
}

// Runs the lesson. Nothing is called before LoadStart has chosen a state, and a null pointer is
// never called.
void Self::fixedUpdate() {
    const GameController* gc = Controller();
    if (!gc || !gc->inited() || !LoadStarted || !state) return;
    (this->*state)();
}

void Self::FrameStep() {
    GameController* gc = Controller();
    if (!gc || !gc->inited() || !gc->canStart) return;
    // Comes before the base step, so the tower and the clocks are in place by then. LoadStarted is
    // set inside LoadStart, so an override must call the base version, or it would run again on
    // each frame.
    if (!LoadStarted) LoadStart();
    Level::FrameStep();
    // Once the battle has ended, the enemy sends no more spells or risers from here.
    if (gc->hasEnded) return;
    OwnFrameStep();
}

void Self::OwnFrameStep() {
    Assassination();
    EnemySpells();
}

void Self::LoadStart() {
    LoadStarted = true;
    if (tower) {
        engine::Object& made = engine::Object::instantiate(*tower);
        // Stays null when the template has no Tower component; the code that uses `towers` tests
        // for that.
        towers = made.getComponent<ardenfall::Tower>();
        if (towers) {
            towers->Init(nullptr);
            // The tower measures its capture range in three dimensions, and units stand at
            // depth 0: on its render depth it could never be reached.
            const engine::Vec3 p = towers->transform().position();
            towers->transform().setPosition({p.x, p.y, 0.0f});
        }
    }
    if (isCreateFog && fog) {
        engine::Object& made = engine::Object::instantiate(*fog);
        fogs = made.getComponent<Fog>();
        if (fogs) fogs->Init();
    }
    // Stamping the spell clock here means the first enemy spell comes more than kSpellSeconds
    // after the start.
    lastUseSpellTime = startTime = Now();
    const std::int32_t mapLevel = CampaignData::campaignMapLevelSelected;
    state = FirstStateOf(mapLevel);
    changeStateTime = Now();
    if (mapLevel == 1) SetUpFirstLevel();
}

void Self::SetUpFirstLevel() {
    Team* f = Friendly();
    if (!f) return;
    for (int i = 0; i < 3; ++i) f->BuildUnit(ZAZEVOVARO, true, nullptr, nullptr, 1);
    // Sets the gold to 125 and does not add to it. TowerTip waits for less than 125, so the first
    // purchase is enough to move the lesson on.
    f->Gold(125);
    // The AI playing the player's side needs its buttons no more than it needs the lesson.
    if (computerPlaysBothSides) return;
    Hud* hud = Hud::Instance;
    if (!hud) return;
    // Both button lists are hidden, whichever of them the player's team uses. hudHidden_ records
    // this, so that a later state knows to call ShowHud(true).
    for (HudUnitButton* b : hud->unitBuildButtons) SetButtonShown(b, false);
    for (HudUnitButton* b : hud->teamUnitButtons) SetButtonShown(b, false);
    for (const HudStanceButton* b : {&hud->defendButton, &hud->garrisonButton, &hud->attackButton}) SetShown(*b, false);
    hudHidden_ = true;
}

// Shows or hides the buttons of the list in use, the stance buttons and unit selection together.
// Showing stops at the number of unit kinds: with 3 kinds and 8 buttons, buttons 0 to 2 appear and
// the rest are turned off. Selection and hudHidden_ are set even when there is no Hud.
void Self::ShowHud(bool shown) {
    Hud* hud = Hud::Instance;
    if (hud) {
        const std::size_t n = PlayerKinds(*this).size();
        const bool team = Online().CurUnitTeam() && !Online().CurUnitTeam()->useClassic;
        const std::vector<HudUnitButton*> buttons = team ? hud->teamUnitButtons
                                                         : std::vector<HudUnitButton*>(hud->unitBuildButtons.begin(),
                                                                                       hud->unitBuildButtons.end());
        for (std::size_t i = 0; i < buttons.size(); ++i) SetButtonShown(buttons[i], shown && i < n);
        for (const HudStanceButton* b : {&hud->defendButton, &hud->garrisonButton, &hud->attackButton})
            SetShown(*b, shown);
    }
    if (UserInterface::instance) UserInterface::instance->isUnitSelectionEnabled = shown;
    hudHidden_ = !shown;
}

// --- the lesson

void Self::TowerTip() {
    Team* f = Friendly();
    if (!f) return;
    // The step is done when the army has grown past 4 or gold has been spent.
    if (f->militaryPopulation > 4 || f->Gold() < 125) {
        Hide();
        Go(&Self::SeizeTip);
        return;
    }
    const std::vector<UnitType> kinds = PlayerKinds(*this);
    const auto it = std::find(kinds.begin(), kinds.end(), ZAZEVOVARO);
    if (it == kinds.end()) {
        Show("tower_tip_wait_swordsman");
        return;
    }
    Show("tower_tip_build_swordsman");
    // The buttons stand in the order of PlayerKinds, so the position in that list is also the
    // button's index.
    const auto index = static_cast<std::size_t>(it - kinds.begin());
    if (Hud* hud = Hud::Instance) {
        const bool team = Online().CurUnitTeam() && !Online().CurUnitTeam()->useClassic;
        const std::vector<HudUnitButton*> buttons = team ? hud->teamUnitButtons
                                                         : std::vector<HudUnitButton*>(hud->unitBuildButtons.begin(),
                                                                                       hud->unitBuildButtons.end());
        if (index < buttons.size() && buttons[index] && buttons[index]->button) {
            SetButtonShown(buttons[index], true);
            TutorialArrow::PointInstanceAtWidget(buttons[index]->button, 0.5f, 0.1f);
        }
    }
    // Kept off for as long as this tip runs. SwipeToMoveScreenAndLookAtTower takes the disabled
    // selection as a sign that the lesson still holds the HUD, and ShowHud(true) turns it on
    // again.
    if (UserInterface::instance) UserInterface::instance->isUnitSelectionEnabled = false;
}

void Self::SeizeTip() {
    Team* f = Friendly();
    if (!f) return;
    Hud* hud = Hud::Instance;
    // The hint needs an army of more than 3 that hasn't passed the tower yet. Leaving the state
    // depends on the stance alone, however the attack was ordered.
    if (f->militaryPopulation > 3 && !Beyond(*f, f->lastPosition, TowerX()) && hud) {
        SetShown(hud->attackButton, true);
        Show("tower_tip_attack_tower");
        if (engine::ui::Widget* w = hud->attackButton.toggle ? static_cast<engine::ui::Widget*>(hud->attackButton.toggle)
                                                              : hud->attackButton.button)
            TutorialArrow::PointInstanceAtWidget(w, 1.0f, 0.1f);
    }
    if (f->stance == Team::Stance::ATTACK) {
        // Switched without notifying, so that clearing the defend toggle isn't taken as a stance
        // order in its own right.
        if (hud && hud->defendButton.toggle) hud->defendButton.toggle->setIsOnWithoutNotify(false);
        Hide();
        Go(&Self::SwipeToMoveScreenAndLookAtTower);
    }
}

void Self::SwipeToMoveScreenAndLookAtTower() {
    Team* f = Friendly();
    Team* e = Enemy();
    GameController* gc = Controller();
    if (!f || !e || !gc || !towers) return;
    Hud* hud = Hud::Instance;
    const float c = gc->gameCamera ? gc->gameCamera->x() : 0.0f;
    const float w = gc->gameCamera ? gc->gameCamera->ScreenWidth() : 0.0f;
    const bool selectionOff = UserInterface::instance && !UserInterface::instance->isUnitSelectionEnabled;
    // The tower counts as out of view until it lies less than a third of the screen width from the
    // camera's x. With the camera at 10 and a width of 12 the limit is 14, so a tower at 14 or
    // beyond keeps the player swiping. The return below holds back the later steps until then.
    if (TowerX() >= c + w / 3.0f && selectionOff) {
        if (f->militaryPopulation > 3) {
            Show("tower_tip_swipe_to_tower");
            if (hud && hud->swipeAnimation) hud->swipeAnimation->active = true;
        }
        return;
    }
    // Either sign will do, since TowerTip can end without having switched selection off, while
    // hudHidden_ was set at the start.
    if (towers->bar > 0 && (selectionOff || hudHidden_)) {
        Hide();
        if (hud && hud->swipeAnimation) hud->swipeAnimation->active = false;
        ShowHud(true);
    }
    // The army must also outweigh the enemy's by more than a quarter: 10 against 7 passes, as 8 >
    // 7, while 10 against 9 does not.
    if (towers->bar == 0 && static_cast<float>(f->militaryPopulation) * 0.8f > static_cast<float>(e->militaryPopulation)) {
        // Reached with the tower already held: the player still gets the HUD back.
        if (hudHidden_) ShowHud(true);
        Hide();
        if (hud && hud->swipeAnimation) hud->swipeAnimation->active = false;
        Go(&Self::AttackTip);
    }
}

void Self::AttackTip() {
    Team* f = Friendly();
    Team* e = Enemy();
    if (!f || !e) return;
    Show("tower_tip_attack_statue");
    if (Beyond(*f, f->lastPosition, TowerX())) {
        Hide();
        // TowerWaitTime reports this value, so both ways out of the tip end the waiting time.
        waitTime = 0.0f;
        Go(&Self::Finish);
        // Answers the player's advance with up to three units at 125 gold each, leaving the enemy
        // at least 125. From 500 gold it builds three (375, 250, 125); from 300 it builds one and
        // stops at 175.
        for (int i = 0; i < 3 && e->Gold() >= 250; ++i) {
            e->Gold(e->Gold() - 125);
            e->BuildUnit(ZAZEVOVARO, false, nullptr, nullptr, 1);
        }
    } else if (InState() > kTipSeconds) {
        Hide();
        waitTime = 0.0f;
        Go(&Self::Finish);
    }
}

// The timed tips share this shape: Show is repeated harmlessly, and after more than kTipSeconds
// the message is hidden before Go starts the next state's clock.
void Self::FogTip() {
    Show("tower_tip_fog");
    if (InState() > kTipSeconds) {
        Hide();
        Go(&Self::Finish);
    }
}

void Self::ShortMap() {
    Show("tower_tip_short_map");
    if (InState() > kTipSeconds) {
        Hide();
        Go(&Self::ArcherAttack);
    }
}

void Self::ArcherAttack() {
    Show("tower_tip_archers_see_fog");
    if (InState() > kTipSeconds) {
        Hide();
        Go(&Self::Finish);
    }
}

void Self::KingTip() {
    Show("tower_tip_find_creature");
    if (InState() > kTipSeconds) {
        Hide();
        Go(&Self::KingBirth);
    }
}

// Waits without a time limit for a king on either side. If both are alive, the player's own is
// announced. The message is not hidden on leaving, so it stays up until KingSkill replaces it.
void Self::KingBirth() {
    Team* f = Friendly();
    Team* e = Enemy();
    if (!f || !e) return;
    if (Alive(f->king)) {
        Show("tower_tip_king_arrives");
        Go(&Self::KingSkill);
    } else if (Alive(e->king)) {
        Show("tower_tip_enemy_king_arrives");
        Go(&Self::KingSkill);
    }
}

void Self::KingSkill() {
    Team* f = Friendly();
    Team* e = Enemy();
    if (!f || !e) return;
    const float t = InState();
    // Counted from the king's arrival, the arrival message has seconds 0 to 3, the skill tip 3 to
    // 6, and the guard or kill message follows. If no king is alive by then, the state waits for
    // one.
    if (t >= kTipSeconds && t <= 2.0f * kTipSeconds) Show("tower_tip_king_skill");
    if (t <= 2.0f * kTipSeconds) return;
    if (Alive(f->king)) {
        Show("tower_tip_guard_king");
        Go(&Self::KingDie);
        // Evens out the armies when the player has the king: 12 against 9 builds three enemy
        // units. The difference is taken once, before the loop, and zero or less builds none.
        for (std::int32_t n = f->militaryPopulation - e->militaryPopulation; n > 0; --n)
            e->BuildUnit(ZAZEVOVARO, true, nullptr, nullptr, 1);
    } else if (Alive(e->king)) {
        Show("tower_tip_kill_king");
        Go(&Self::KingDie);
    }
}

void Self::KingDie() {
    // Until the tower records a king's death, the guard or kill message is taken down after
    // kTipSeconds and the state keeps waiting.
    if (!towers || !towers->kingDieTeam) {
        if (InState() > kTipSeconds) Hide();
        return;
    }
    Show("tower_tip_king_died");
    // Measured from the death the tower recorded, not from the start of this state.
    if (Now() - towers->kingDieTime > kTipSeconds) {
        Hide();
        Go(&Self::Finish);
    }
}

// Waits without a time limit or a message until the enemy has a living riser.
void Self::AssassinTip() {
    if (Team* e = Enemy(); e && HasKind(*e, ZOMBIE_RISER)) Go(&Self::CareKing);
}

void Self::CareKing() {
    Show("tower_tip_care_king");
    if (InState() > kTipSeconds) {
        Hide();
        Go(&Self::Finish);
    }
}

// --- the computer side's extras

Unit* Self::RiseNextTo(Unit* around, bool includePopulation) {
    Team* e = Enemy();
    return e ? RiserSpawn(e, true, around, includePopulation, 1) : nullptr;
}

// Sends a riser at the player's king while that king is the one the tower names in `captrue`. The
// price comes out of the enemy's gold here. When the gold is short the clock is not restarted, so
// the next frame tries again.
void Self::Assassination() {
    Team* f = Friendly();
    Team* e = Enemy();
    if (!isAssassinationKing || !towers || !f || !e || !Alive(f->king) || towers->captrue != f->king) return;
    if (!(Now() - assassinationTime > kAssassinationSeconds)) return;
    const UnitLockData* conf = UnitLockData::GetUnitConfData(ZOMBIE_RISER);
    if (!conf || e->Gold() < conf->buildMinenum) return;
    e->Gold(e->Gold() - conf->buildMinenum);
    RiseNextTo(f->king, true);
    assassinationTime = Now();
}

std::int32_t Self::SpellsLeft(Item item) const {
    const auto it = spellList.find(item);
    return it == spellList.end() ? 0 : it->second;
}

// Tests the stock and the battle situation but not the time since the last spell; EnemySpells and
// ControlZombieTul check that themselves.
bool Self::EnemySpellDue(Item item) const {
    const Team* f = Friendly();
    const Team* e = Enemy();
    if (!f || !e || SpellsLeft(item) <= 0) return false;
    switch (item) {
        case Item::MINER_GOLD_RUSH:
            // Cast when the player is more than half again as strong and has at least 7: 9 against
            // 5 passes (7.5 < 9), 9 against 6 does not, and 6 against 0 misses the minimum.
            return static_cast<float>(e->militaryPopulation) * 1.5f < static_cast<float>(f->militaryPopulation) &&
                   f->militaryPopulation >= 7;
        case Item::RODURIVU_RAIN: return towers && Beyond(*f, f->lastPosition, TowerX()) && e->stance == Team::Stance::GARRISON;
        // Becomes due once the desperation group has come; in the boss level ControlZombieTul sets
        // that flag.
        case Item::STATUE_TURRET: return desperationSpawnGroup.hasSpawned;
        default: return false;
    }
}

bool Self::CastEnemySpell(Item item) {
    Team* e = Enemy();
    const auto it = spellList.find(item);
    if (!e || it == spellList.end() || it->second <= 0) return false;
    const engine::Object* prefab = AssetCache::GetSpellPrefab(static_cast<std::int32_t>(item));
    if (!prefab) {
        // Without its template the spell cannot be made; the stock waits for a battle that has it.
        engine::logger("battle")->warn("tower level: no template for enemy spell {}", static_cast<int>(item));
        return false;
    }
    if (Spell* spell = engine::Object::instantiate(*prefab).getComponent<Spell>()) spell->Init(e, 1, 0.0f);
    --it->second;
    // All casts share this clock, so a spell from the boss's state also delays the next one from
    // EnemySpells, and the other way round.
    lastUseSpellTime = Now();
    return true;
}

void Self::EnemySpells() {
    if (!(Now() - lastUseSpellTime > kSpellSeconds)) return;
    // The order of the list is the priority. The first spell that is due is tried, and the others
    // wait for a later step.
    for (Item item : {Item::MINER_GOLD_RUSH, Item::RODURIVU_RAIN, Item::STATUE_TURRET}) {
        if (!EnemySpellDue(item)) continue;
        CastEnemySpell(item);
        return;
    }
}

void Self::ChargedExtra(std::int32_t wave) {
    Team* e = Enemy();
    if (!e) return;
    const auto entry = std::find_if(chargedExtraUnitList.begin(), chargedExtraUnitList.end(),
                                    [wave](const ChargedExtraUnitList& l) { return l.wave == wave; });
    if (entry == chargedExtraUnitList.end()) return;
    const float dir = static_cast<float>(e->direction);
    for (UnitType type : entry->types) {
        // Castle archers listed for a wave are passed over here.
        if (type == CASTLE_ARCHER) continue;
        if (type == ZOMBIE_RISER) {
            Unit* around = Alive(e->king) ? e->king : nullptr;
            if (!around) {
                // Without a living king, the riser comes up beside the foremost fighter still
                // behind the defend line. With direction -1 and the line at 40, units at 45 and 50
                // are behind it and 45 is chosen, while one at 30 is already past it. If none
                // qualifies, RiserSpawn is given null.
                const float line = e->GetDefendPositionX() * dir;
                for (Unit* u : e->units) {
                    if (!Alive(u) || u->type == MINER || u->type == STATUE) continue;
                    const float x = u->Position().x * dir;
                    if (x < line && (!around || x > around->Position().x * dir)) around = u;
                }
            }
            RiserSpawn(e, true, around, true, 1);
            continue;
        }
        Unit* built = e->BuildUnit(type, false, nullptr, nullptr, 1);
        // typeid matches Zombie itself and not classes derived from it, so special kinds don't
        // become controllers here.
        if (built && typeid(*built) == typeid(Zombie)) built->SetIsController(true);
    }
}

// --- the boss level

void CenterTowerBossLevel::LoadStart() {
    CenterTowerLevel::LoadStart();
    // Replaces the lesson state the base start has just chosen, so this must come after that call.
    Go(static_cast<State>(&CenterTowerBossLevel::TheLastLevel));
}

// Runs once, because it ends by going to ControlZombieTul. While there is no enemy team it returns
// early and is tried again on the next fixed step.
void CenterTowerBossLevel::TheLastLevel() {
    Team* e = Enemy();
    if (!e) return;
    Unit* boss = e->BuildUnit(ZOMBIE_TUL_GIANT, false, nullptr, nullptr, 1);
    zombieTulGiant = boss;
    if (boss) {
        // Both values are set so the boss starts at full health. The shares tested in
        // ControlZombieTul then fall at 2400 for 0.6 and 2000 for 0.5.
        boss->maxHealth = kBossHealth;
        boss->health = kBossHealth;
        boss->SetIsController(true);
    }
    if (e->statue) {
        e->statue->gameObject().setActive(false);
        // Hidden, it is no target either: the player's army goes for the boss.
        e->RemoveUnit(e->statue);
    }
    Go(static_cast<State>(&CenterTowerBossLevel::ControlZombieTul));
}

void CenterTowerBossLevel::ControlZombieTul() {
    Team* e = Enemy();
    Unit* boss = zombieTulGiant;
    if (!e || !boss) return;
    // The waypoint is written again on every fixed step, so it overrides one set in between.
    if (boss->ai) {
        if (e->statue) {
            const engine::Vec3 p = e->statue->transform().position();
            boss->ai->SetWaypoint(p.x, p.y);
        } else {
            boss->ai->SetWaypoint(0.0f, 0.0f);
        }
    }
    // Steered like an ordinary unit it may retreat; behind its own statue the player's army
    // could never reach it, and the battle could not be won.
    if (e->statue && !boss->IsDead()) {
        const float home = e->statue->transform().position().x;
        const engine::Vec3 at = boss->Position();
        // A negative product means the boss is behind its statue. With direction -1 and home at
        // 50, a boss at 53 gives -3 and is put back at 50, while one at 47 gives 3 and is left
        // alone. Depth and height stay as they were.
        if ((at.x - home) * static_cast<float>(e->direction) < 0.0f) boss->SetPosition({home, at.y, at.z});
    }
    const std::int32_t rains = SpellsLeft(Item::RODURIVU_RAIN);
    if (spellList.count(Item::RODURIVU_RAIN) && Now() - lastUseSpellTime > kSpellSeconds) {
        const bool hurt = boss->health < boss->maxHealth;
        const bool low = boss->health < boss->maxHealth * 0.6f;
        // With more than one rain in stock, any wound is reason enough. The last one is held until
        // health drops below 60 percent. From a stock of 3, two may fall early, more than
        // kSpellSeconds apart, and the third below 2400.
        if ((hurt && rains > 1) || (low && rains >= 1)) CastEnemySpell(Item::RODURIVU_RAIN);
    }
    // Brings the desperation group once, below half health. Setting hasSpawned also makes
    // STATUE_TURRET due in EnemySpellDue.
    if (boss->health < boss->maxHealth * 0.5f && !desperationSpawnGroup.hasSpawned) {
        for (UnitType kind : desperationSpawnGroup.units)
            if (kind != CASTLE_ARCHER) e->BuildUnit(kind, true, nullptr, nullptr, 1);
        desperationSpawnGroup.hasSpawned = true;
    }
    // The state goes on running after the boss has died, so won_ makes sure Win is called a single
    // time.
    if (boss->IsDead() && !won_) {
        won_ = true;
        if (GameController* gc = Controller()) gc->Win();
    }
}

void CenterTowerBossLevel::UpdateWinCondition() {
    GameController* gc = Controller();
    if (!gc || !gc->canStart) return;
    // Tests for defeat alone, because the win is declared in ControlZombieTul.
    if (Team* f = Friendly(); f && f->HasLost()) gc->Lose();
}

bool CenterTowerBossLevel::ShouldUnitCheer(const Unit* unit) const {
    // These three giant kinds never cheer here; other units, and null, are left to the base rule.
    if (unit && (unit->type == GIANT || unit->type == GIANT_BOSS || unit->type == GIANT_LEADER)) return false;
    return CenterTowerLevel::ShouldUnitCheer(unit);
}

}  // namespace ardenfall
