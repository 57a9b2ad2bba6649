/*
 * Runs a computer opponent through a battle: it picks a unit for the enemy side to steer, speaks
 * lines as the battle turns, and casts its special spells. update() makes these decisions in that
 * order each frame, and fixedUpdate() drives the steered unit in between. Steering rests on two
 * shared fields, wasInPassiveMode and timeOfNextUserControlAction, which IsInPassiveMode must
 * refresh before UpdateUserControl reads them. Spoken texts are chosen by language through Lines,
 * and message box and portraits are reached through installed interfaces, so the logic here needs
 * no knowledge of the HUD.
 */
#include "battle/ai/personality.h"

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/spells/spell.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_place.h"
#include "battle/ports/progress_port.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "startup/cache/asset_cache.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/installed.h"
#include "texts/lang_special.h"

namespace ardenfall {

namespace {

using Chinese = LangSpecial::PersonalityChineseMessage;

// The persona's Chinese record when the interface is Chinese and its kind has one.
const Chinese* ChineseTexts(Personality::Type type) {
    if (!LangSpecial::IsChinese()) return nullptr;
    const auto& map = LangSpecial::PersonalityTipChineseMsg();
    auto it = map.find(Personality::TypeName(type));
    return it == map.end() ? nullptr : &it->second;
}

// The member pointer lets one function serve all the line getters. Once a Chinese record exists it
// replaces the persona's own texts completely: a list missing from it does not fall back to the
// own list.
std::vector<std::string> Lines(Personality::Type type, const std::vector<std::string>& own,
                               LangSpecial::Lines Chinese::*field) {
    const Chinese* chinese = ChineseTexts(type);
    if (!chinese) return own;
    return (chinese->*field).value_or(std::vector<std::string>{});
}

}  // namespace

std::string Personality::TypeName(Type t) {
    const auto& names = LangSpecial::PersonaTypeNames();
    // The enum value is the index into the name table, so the table has to keep the enum's order.
    if (t < 0 || static_cast<std::size_t>(t) >= names.size()) return "";
    return std::string(names[static_cast<std::size_t>(t)]);
}

std::string Personality::GetDescription() const {
    const Chinese* chinese = ChineseTexts(type);
    return chinese ? chinese->description : description;
}
std::vector<std::string> Personality::GetstartOfBattle() const {
    return Lines(type, startOfBattle, &Chinese::startOfBattle);
}
std::vector<std::string> Personality::GetwhenUsingGlobalSpells() const {
    return Lines(type, whenUsingGlobalSpells, &Chinese::whenUsingGlobalSpells);
}
std::vector<std::string> Personality::GetaiHasAdvantage() const {
    return Lines(type, aiHasAdvantage, &Chinese::aiHasAdvantage);
}
std::vector<std::string> Personality::GetaiHasJustLostAFairBitOfStatueHealth() const {
    return Lines(type, aiHasJustLostAFairBitOfStatueHealth, &Chinese::aiHasJustLostAFairBitOfStatueHealth);
}
std::vector<std::string> Personality::GetaiWon() const { return Lines(type, aiWon, &Chinese::aiWon); }
std::vector<std::string> Personality::GetaiLost() const { return Lines(type, aiLost, &Chinese::aiLost); }

PersonalityStage& PersonalityStage::Current() { return engine::Installed<PersonalityStage>::get(); }
void PersonalityStage::Install(PersonalityStage* stage) { engine::Installed<PersonalityStage>::install(stage); }

namespace {
// Stands in while nothing is installed, so Current() can return a reference and callers need no
// null check. Installing null brings it back. The installed pointer is only kept, not owned, and
// must outlive its use.
const PersonalityPortraits kNoPortraits;
const PersonalityPortraits* installedPortraits = nullptr;
}  // namespace

const PersonalityPortraits& PersonalityPortraits::Current() {
    return installedPortraits ? *installedPortraits : kNoPortraits;
}
void PersonalityPortraits::Install(const PersonalityPortraits* portraits) { installedPortraits = portraits; }

// Compares against each TypeName in turn, so the match is exact and case-sensitive. When nothing
// matches, out keeps the value the caller gave it.
bool Personality::TypeFromName(const std::string& text, Type& out) {
    for (int i = 0; i < kTypeCount; ++i)
        if (TypeName(static_cast<Type>(i)) == text) {
            out = static_cast<Type>(i);
            return true;
        }
    return false;
}

std::string Personality::GetIconName(Type t) {
    std::string s = TypeName(t);
    // The cast to unsigned char matters because tolower is undefined for negative char values.
    // Starting at 1 leaves the first letter to the next line and skips an empty name.
    for (std::size_t i = 1; i < s.size(); ++i) s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

std::string Personality::TemplateAddress(Type t) { return "tournament/personas/" + GetIconName(t); }

float Personality::GetBuildModifier() const {
    switch (Progress().CampaignDifficulty()) {
        case Difficulty::NORMAL: return unitBuildQueueSpeedModifier;
        case Difficulty::HARD: return unitBuildQueueSpeedModifierHard;
        case Difficulty::INSANE: return unitBuildQueueSpeedModifierInsane;
    }
    // Reached for a difficulty value outside the three cases; the build time then stays unscaled.
    return 1.0f;
}

void Personality::Say(const std::vector<std::string>& sayings) {
    // No box, no draw: the engine's random sequence only moves for a line shown.
    PersonalityStage& stage = PersonalityStage::Current();
    if (sayings.empty() || !stage.HasMessageBox()) return;
    const int i = world().random().range(0, static_cast<int>(sayings.size()));
    // The clamp keeps the index inside the list whatever the generator returns.
    stage.ShowLine(sayings[static_cast<std::size_t>(std::clamp<int>(i, 0, static_cast<int>(sayings.size()) - 1))]);
}

const engine::ui::ShapeSprite* Personality::GetIcon() const {
    return PersonalityPortraits::Current().PersonSp(GetIconName(type));
}
const engine::ui::ShapeSprite* Personality::GetFullIcon() const {
    return PersonalityPortraits::Current().CharSp(GetIconName(type) + "Full");
}
const engine::ui::ShapeSprite* Personality::GetIconTransparent() const {
    return PersonalityPortraits::Current().TransparentSp(GetIconName(type));
}

namespace {

float Now() { return engine::currentTime().time(); }

// Health over maximum; a unit without a maximum counts as whole.
float HealthShare(const Unit& u) {
    const float max = u.MaxHealth();
    return max > 0.0f ? u.health / max : 1.0f;
}

// Null both when the cache has no prefab for the item and when the prefab carries no Spell
// component.
Spell* SpellTemplate(Item item) {
    engine::Object* prefab = AssetCache::GetSpellPrefab(static_cast<std::int32_t>(item));
    return prefab ? prefab->getComponent<Spell>() : nullptr;
}

}  // namespace

// Passes the ability through its own limits first and asks the spell itself last. It changes
// nothing: update() records the cast, and without that record the waiting time and the cast limit
// would have no effect.
bool Personality::AiShouldCast(const SpecialAbilityConfig* ability) {
    if (!ability) return false;
    if (ability->onlyCastOnInsane && Progress().CampaignDifficulty() != Difficulty::INSANE) return false;
    if (ability->maxTimesCanCast > 0 && ability->currentTimesCast >= ability->maxTimesCanCast) return false;
    const float now = Now();
    if (now < ability->timeToWaitBeforeFirstCasting) return false;
    // The wait must be exceeded, not just reached: with a wait of 30 and a last cast at 100, the
    // ability is still refused at 130.
    if (ability->timeToWaitBetweenCasts >= now - ability->lastCastTime) return false;
    Team* enemy = Battle::Current().EnemyTeam;
    // A spell still running for the enemy side is not cast a second time on top of itself.
    if (!enemy || enemy->IsSpellActive(ability->spell)) return false;
    const Spell* spell = SpellTemplate(ability->spell);
    return spell && spell->AiShouldCast(enemy);
}

// The useful result is wasInPassiveMode, not the return value. When the barricades appear or
// vanish, the flag flips and the next decision is brought forward, so the steering soon suits the
// new situation. Without a front unit on both sides the flag keeps its last value.
bool Personality::IsInPassiveMode() {
    const Battle& battle = Battle::Current();
    const Team* friendly = battle.FriendlyTeam;
    const Team* enemy = battle.EnemyTeam;
    if (!battle.controller || !friendly || !enemy || !friendly->mostForwardUnit || !enemy->mostForwardUnit) return false;
    const bool barricadesStand = battle.barricades && !battle.barricades->barricades.empty();
    if (barricadesStand != wasInPassiveMode) {
        wasInPassiveMode = barricadesStand;
        const float soon = Now() + timeBetweenUnitSelections * 0.5f * world().random().value();
        // Taking the minimum means a mode change can only hasten a decision, never delay one
        // already due sooner.
        timeOfNextUserControlAction = std::min(timeOfNextUserControlAction, soon);
    }
    return false;
}

void Personality::PickAMinerToControl() {
    Team* enemy = Battle::Current().EnemyTeam;
    if (!enemy) return;
    // The list is scratch space refilled on each pick, so unit pointers from an earlier pick are
    // not reused. With no living miner the current selection stays as it is.
    listOfEligableUnits.clear();
    for (Unit* u : enemy->units)
        if (u && u->type == UnitType::MINER && !u->IsDead()) listOfEligableUnits.push_back(u);
    if (listOfEligableUnits.empty()) return;
    const int i = world().random().range(0, static_cast<int>(listOfEligableUnits.size()));
    enemy->UnitSelected(listOfEligableUnits[static_cast<std::size_t>(i)]);
}

void Personality::PickAnAttackingUnitToControl() {
    Team* enemy = Battle::Current().EnemyTeam;
    if (!enemy) return;
    listOfEligableUnits.clear();
    // Only units near the front: a pick far behind would walk the whole field first.
    const Unit* front = enemy->mostForwardUnit;
    if (front) {
        // The distance counts in both directions: with the front unit at x = 40, units from 33 to
        // 47 qualify. Without a front unit the list stays empty and nothing is selected.
        const float frontX = PlaceOf(front).x;
        for (Unit* u : enemy->units)
            // The unit's own fields first; IsDead is a call into another library.
            if (u && u->type != UnitType::MINER && u->type != UnitType::STATUE &&
                std::fabs(PlaceOf(u).x - frontX) <= 7.0f && !u->IsDead())
                listOfEligableUnits.push_back(u);
    }
    if (listOfEligableUnits.empty()) return;
    const int i = world().random().range(0, static_cast<int>(listOfEligableUnits.size()));
    enemy->UnitSelected(listOfEligableUnits[static_cast<std::size_t>(i)]);
}

void Personality::RefreshAiTimer() {
    const float soon = Now() + timeBetweenUnitSelections * 0.5f * world().random().value();
    timeOfNextUserControlAction = std::min(timeOfNextUserControlAction, soon);
}

// An insane override replaces the plain one for the same unit as a whole, not field by field, and
// keeps its place; units not yet listed are appended. Plain {A, B} with insane {B2, C}, where B2
// is for B's unit, gives {A, B2, C}.
std::vector<UnitOverrides> Personality::BuildCustomUnitsWithInsane(Difficulty difficulty,
                                                                   const std::vector<UnitOverrides>* overrides,
                                                                   const std::vector<UnitOverrides>* insaneOverrides) {
    // Below INSANE the plain overrides stand; the insane ones never reach an easier battle.
    if (difficulty != Difficulty::INSANE) return overrides ? *overrides : std::vector<UnitOverrides>{};
    if (!insaneOverrides) return overrides ? *overrides : std::vector<UnitOverrides>{};
    if (!overrides || overrides->empty()) return *insaneOverrides;
    std::vector<UnitOverrides> merged = *overrides;
    for (const UnitOverrides& o : *insaneOverrides) {
        auto same = std::find_if(merged.begin(), merged.end(), [&](const UnitOverrides& m) { return m.unit == o.unit; });
        if (same != merged.end()) *same = o;
        else merged.push_back(o);
    }
    return merged;
}

// First lets go of a steered unit that is dead or too weak, then picks a new one if the timer has
// run out. The release does not wait for the timer.
void Personality::UpdateUserControl() {
    Battle& battle = Battle::Current();
    Team* enemy = battle.EnemyTeam;
    if (!enemy) return;
    if (Unit* steered = enemy->unitSelected) {
        // A weakened unit is kept while the side attacks. Otherwise, with a threshold of 0.5, a
        // unit at 40 of 100 health is let go.
        if (steered->IsDead()) enemy->UnitSelected(nullptr);
        else if (enemy->stance != Team::Stance::ATTACK && HealthShare(*steered) < steered->healthPercentageToSkirmishUntil)
            enemy->UnitSelected(nullptr);
    }
    // Called for its effect on the flag and the timer; both are read just below.
    IsInPassiveMode();
    const float now = Now();
    if (now <= timeOfNextUserControlAction || enemy->units.empty()) return;
    if (wasInPassiveMode) {
        // Returns without setting the timer, so the decision stays due and a pick can follow as
        // soon as the mode changes.
        if (userControlSkill == UserControlSkill::LIMITED) return;
        PickAMinerToControl();
    } else {
        // The flag can lag behind the barricades while a side has no front unit, so they are
        // checked again before an attacker is picked.
        if (battle.barricades && !battle.barricades->barricades.empty()) return;
        PickAnAttackingUnitToControl();
    }
    auto& random = world().random();
    const float spread = timeBetweenUnitSelections * random.value();
    // Half a period plus a random part of a full one: with a period of 20, the next decision comes
    // 10 to 30 seconds later.
    timeOfNextUserControlAction = now + spread + timeBetweenUnitSelections * 0.5f;
}

// Records the new health as it answers, so a second call for the same value returns false. The
// first call counts as a change because nothing has been seen yet.
bool Personality::HealthChanged(const Unit& statue, std::optional<float>& seen) {
    if (seen && *seen == statue.health) return false;
    seen = statue.health;
    return true;
}

void Personality::update() {
    Battle* battle = Battle::Controlled();
    // Nothing is decided before the battle is set up, while time stands still, or once a side has
    // won.
    if (!battle || !battle->inited() || world().time().timeScale() == 0.0f || battle->WinningTeam) return;
    UpdateUserControl();
    PersonalityStage& stage = PersonalityStage::Current();
    // While the tutorial message is up the greeting is put off to a later frame. The flag is set
    // before speaking, so a greeting that finds no message box is dropped, not retried.
    if (!hasSaidStartOfBattle && !stage.TutorialMessageShowing()) {
        hasSaidStartOfBattle = true;
        Say(GetstartOfBattle());
    }
    const Team* friendly = battle->FriendlyTeam;
    // The order of the tests matters: HealthChanged comes before HealthShare to spare the costly
    // maximum, and once the line is said neither runs again. A statue with a maximum of 1000
    // triggers it at 399.
    if (!hasSaidAiWinning && friendly && friendly->statue && HealthChanged(*friendly->statue, friendlyStatueHealthSeen_) &&
        HealthShare(*friendly->statue) < 0.4f) {
        hasSaidAiWinning = true;
        Say(GetaiHasAdvantage());
    }
    Team* enemy = battle->EnemyTeam;
    // The opponent's own statue speaks up earlier, below half: 499 of 1000.
    if (!hasSaidAiLosing && enemy && enemy->statue && HealthChanged(*enemy->statue, enemyStatueHealthSeen_) &&
        HealthShare(*enemy->statue) < 0.5f) {
        hasSaidAiLosing = true;
        Say(GetaiHasJustLostAFairBitOfStatueHealth());
    }
    if (!enemy) return;
    // Taken by reference so that the cast time and count written below stay with the ability.
    // Several abilities may be cast in the same frame.
    for (SpecialAbilityConfig& ability : specialAbilities) {
        if (!AiShouldCast(&ability)) continue;
        // AiShouldCast has just found this template, which is why it is used without a null check.
        const Spell* prefab = SpellTemplate(ability.spell);
        Spell* spell = engine::Object::instantiate(prefab->gameObject()).getComponent<Spell>();
        if (spell) spell->Init(enemy, 1, 0.0f);
        ability.lastCastTime = Now();
        ++ability.currentTimesCast;
        Say(GetwhenUsingGlobalSpells());
    }
}

// The unit is chosen in update(), but its AI is stepped here at the fixed rate. A steered unit
// without an AI is left alone.
void Personality::fixedUpdate() {
    const Team* enemy = Battle::Current().EnemyTeam;
    if (enemy && enemy->unitSelected && enemy->unitSelected->ai) enemy->unitSelected->ai->Update();
}

}  // namespace ardenfall
