// The parts of the tournament opponent that need the level and the HUD: its template
// fields (they use the level records' codecs), Init, which rewrites the level's enemy side,
// and the answers the AI asks of the interface (the message box, the tutorial message, a
// pro's steering).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/ai/personality.h"
#include "battle/ai/unit_ai.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/level.h"
#include "battle/control/level_codecs.h"
#include "battle/core/battle.h"
#include "battle/core/spells/spell.h"
#include "battle/core/structures/castle_archers.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "startup/cache/asset_cache.h"

namespace engine {

// Reads and writes one special ability as a JSON object, with the spell stored as its item number.
template <>
struct FieldCodec<ardenfall::Personality::SpecialAbilityConfig> {
    using Config = ardenfall::Personality::SpecialAbilityConfig;
    static constexpr const char* name = "special ability";

    // A missing key is no error and leaves the field at the value it had. A bad value fails with
    // the key put in front of the message, so the faulty entry can be found.
    template <class T>
    static Status Key(const nlohmann::json& j, const char* key, T& field, FieldContext& ctx) {
        const auto it = j.find(key);
        if (it == j.end()) return {};
        if (Status s = FieldCodec<T>::read(*it, field, ctx); !s) return fail(std::string(key) + ": " + s.error());
        return {};
    }

    static Status read(const nlohmann::json& j, Config& out, FieldContext& ctx) {
        if (!j.is_object()) return fail("expected a special ability object");
        // Works on a copy, so a read that fails at any key leaves the caller's config untouched.
        Config c = out;
        std::int32_t spell = static_cast<std::int32_t>(c.spell);
        // The braced list reads all the keys, in the order written, before the loop looks at the
        // first status. With several bad keys, the first in this order is the one reported.
        for (Status s : {Key(j, "spell", spell, ctx), Key(j, "timeToWaitBetweenCasts", c.timeToWaitBetweenCasts, ctx),
                         Key(j, "lastCastTime", c.lastCastTime, ctx), Key(j, "onlyCastOnInsane", c.onlyCastOnInsane, ctx),
                         Key(j, "maxTimesCanCast", c.maxTimesCanCast, ctx),
                         Key(j, "currentTimesCast", c.currentTimesCast, ctx),
                         Key(j, "timeToWaitBeforeFirstCasting", c.timeToWaitBeforeFirstCasting, ctx)})
            if (!s) return s;
        // Checked while still a plain number, so only values from 0 up to SHIED are turned into an
        // item.
        if (spell < 0 || spell > static_cast<std::int32_t>(ardenfall::Item::SHIED))
            return fail("spell: " + std::to_string(spell) + " is no item");
        c.spell = static_cast<ardenfall::Item>(spell);
        out = c;
        return {};
    }

    static nlohmann::json write(const Config& c) {
        return {{"spell", static_cast<std::int32_t>(c.spell)},
                {"timeToWaitBetweenCasts", c.timeToWaitBetweenCasts},
                {"lastCastTime", c.lastCastTime},
                {"onlyCastOnInsane", c.onlyCastOnInsane},
                {"maxTimesCanCast", c.maxTimesCanCast},
                {"currentTimesCast", c.currentTimesCast},
                {"timeToWaitBeforeFirstCasting", c.timeToWaitBeforeFirstCasting}};
    }
};

}  // namespace engine

namespace ardenfall {

namespace {

// The HUD's personality message box and tutorial message.
class HudPersonalityStage : public PersonalityStage {
public:
    // Returns false and changes nothing when there is no HUD, no box or no "Text" widget in it.
    // Otherwise the box ends up active, whatever its state was before.
    bool ShowLine(const std::string& line) override {
        engine::ui::Widget* box = Box();
        auto* text = box ? box->findAs<engine::ui::Text>("Text") : nullptr;
        if (!text) return false;
        box->active = false;
        box->active = true;
        text->text = line;
        return true;
    }
    bool HasMessageBox() const override {
        // Tests the same conditions as ShowLine, but without touching the box.
        const engine::ui::Widget* box = Box();
        return box && box->findAs<engine::ui::Text>("Text");
    }
    bool TutorialMessageShowing() const override {
        const Hud* hud = Hud::Instance;
        return hud && hud->tutorialMessage && hud->tutorialMessage->activeInHierarchy();
    }

private:
    // Looked up anew on each call, so no pointer to a HUD widget is kept between calls.
    static engine::ui::Widget* Box() { return Hud::Instance ? Hud::Instance->personalityMessage : nullptr; }
};

// A pro steers the enemy side's selected unit in a tournament battle.
class LevelOpponentView : public AiOpponentView {
public:
    bool OpponentSkillIsPro() const override {
        // The cast gives null when there is no current level or it is of another kind, and the
        // answer is then false.
        const auto* level = dynamic_cast<const Level*>(Battle::CurrentLevel());
        return level && level->personality &&
               level->personality->userControlSkill == Personality::UserControlSkill::PRO;
    }
};

// Both have static lifetime because their addresses are handed out when they are installed.
HudPersonalityStage hudStage;
LevelOpponentView levelOpponentView;

// Keeps the order, first list before second, and does not remove duplicates: {A, B} and {B} give
// {A, B, B}.
template <class T>
std::vector<T> Joined(const std::vector<T>& first, const std::vector<T>& second) {
    std::vector<T> all = first;
    all.insert(all.end(), second.begin(), second.end());
    return all;
}

}  // namespace

void InstallPersonalityAnswers() {
    PersonalityStage::Install(&hudStage);
    AiOpponentView::Install(&levelOpponentView);
}

// The raw statueSkin pointer leads into the template, so the shared pointer is kept beside it to
// hold the template alive. Set the two together; a null template clears both.
void Personality::StatueSkinTemplate(std::shared_ptr<const engine::Template> skin) {
    statueSkinTemplate_ = std::move(skin);
    statueSkin = statueSkinTemplate_ ? statueSkinTemplate_->getComponent<StatueSkin>() : nullptr;
}

// Ties the names used in the templates to the members. The statue skin is a property, not a field,
// so that loading it goes through the setter, which also derives the component pointer. The casts
// choose between the getter and the setter of the same name.
void Personality::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<Personality>("Personality")
        .field("type", &Personality::type)
        .field("userControlSkill", &Personality::userControlSkill)
        .field("tier", &Personality::tier)
        .field("onlyOnInsane", &Personality::onlyOnInsane)
        .field("notOnInsane", &Personality::notOnInsane)
        .field("rating", &Personality::rating)
        .field("name", &Personality::name)
        .field("description", &Personality::description)
        .field("unitBuildQueueSpeedModifier", &Personality::unitBuildQueueSpeedModifier)
        .field("unitBuildQueueSpeedModifierHard", &Personality::unitBuildQueueSpeedModifierHard)
        .field("unitBuildQueueSpeedModifierInsane", &Personality::unitBuildQueueSpeedModifierInsane)
        .property("statueSkin",
                  static_cast<std::shared_ptr<const engine::Template> (Personality::*)() const>(
                      &Personality::StatueSkinTemplate),
                  static_cast<void (Personality::*)(std::shared_ptr<const engine::Template>)>(
                      &Personality::StatueSkinTemplate))
        .field("statue", &Personality::statue)
        .field("statueHealth", &Personality::statueHealth)
        .field("startingGold", &Personality::startingGold)
        .field("aiAttackMilitaryPopulationTarget", &Personality::aiAttackMilitaryPopulationTarget)
        .field("unitsAvailable", &Personality::unitsAvailable)
        .field("startingUnits", &Personality::startingUnits)
        .field("customUnits", &Personality::customUnits)
        .field("buildTargets", &Personality::buildTargets)
        .field("spawnGroups", &Personality::spawnGroups)
        .field("desperationSpawnGroup", &Personality::desperationSpawnGroup)
        .field("hardAdditionalDesperationSpawnGroup", &Personality::hardAdditionalDesperationSpawnGroup)
        .field("insaneAdditionalDesperationSpawnGroup", &Personality::insaneAdditionalDesperationSpawnGroup)
        .field("startOfBattle", &Personality::startOfBattle)
        .field("hasSaidStartOfBattle", &Personality::hasSaidStartOfBattle)
        .field("whenUsingGlobalSpells", &Personality::whenUsingGlobalSpells)
        .field("aiHasAdvantage", &Personality::aiHasAdvantage)
        .field("hasSaidAiWinning", &Personality::hasSaidAiWinning)
        .field("aiHasJustLostAFairBitOfStatueHealth", &Personality::aiHasJustLostAFairBitOfStatueHealth)
        .field("hasSaidAiLosing", &Personality::hasSaidAiLosing)
        .field("aiWon", &Personality::aiWon)
        .field("hasSaidWon", &Personality::hasSaidWon)
        .field("aiLost", &Personality::aiLost)
        .field("timeBetweenUnitSelections", &Personality::timeBetweenUnitSelections)
        .field("timeOfNextUserControlAction", &Personality::timeOfNextUserControlAction)
        .field("wasInPassiveMode", &Personality::wasInPassiveMode)
        .field("specialAbilities", &Personality::specialAbilities)
        .field("hasStatueTurretDesperation", &Personality::hasStatueTurretDesperation);
}

// Turns the level's enemy settings into this opponent's, then updates the enemy team already in
// the battle. It must run once per level and personality: the doublings, the joined lists and the
// added start time would pile up on a second call.
void Personality::Init(Level& level) {
    TeamVariables& enemy = level.enemyTeam ? *level.enemyTeam : level.enemyTeamVariables;
    // The opponent's own statueHealth and startingGold are not read: a round is the level's
    // battle made twice as hard to break.
    enemy.statueHealth *= 2.0f;
    // Doubles what the level gives: 500 gold becomes 1000, and a second Init would make it 2000.
    enemy.startingGold *= 2;
    enemy.aiAttackMilitaryPopulationTarget = aiAttackMilitaryPopulationTarget;
    // Starting units and spawn groups are added to the level's own, while custom units, build
    // targets and available unit types replace them.
    enemy.startingUnits = Joined(enemy.startingUnits, startingUnits);
    enemy.customUnits = customUnits;
    enemy.buildTargets = buildTargets;
    enemy.unitTypes = unitsAvailable;
    enemy.spawnGroups = Joined(enemy.spawnGroups, spawnGroups);
    // The three desperation groups belong to the level and not to the enemy's settings, and are
    // extended in the same way.
    level.desperationSpawnGroup.units = Joined(level.desperationSpawnGroup.units, desperationSpawnGroup.units);
    level.hardAdditionalDesperationSpawnGroup.units =
        Joined(level.hardAdditionalDesperationSpawnGroup.units, hardAdditionalDesperationSpawnGroup.units);
    level.insaneAdditionalDesperationSpawnGroup.units =
        Joined(level.insaneAdditionalDesperationSpawnGroup.units, insaneAdditionalDesperationSpawnGroup.units);
    level.useLazerOnDesperation = hasStatueTurretDesperation;

    const float now = world().time().time();
    for (SpecialAbilityConfig& ability : specialAbilities) {
        const engine::Object* prefab = AssetCache::GetSpellPrefab(static_cast<std::int32_t>(ability.spell));
        const Spell* spell = prefab ? prefab->getComponent<Spell>() : nullptr;
        // Set back by one full cooldown, so that the wait already lies behind the ability at the
        // start: at time 12 with a cooldown of 30 it becomes -18. Without a spell prefab it is
        // simply the present time.
        ability.lastCastTime = now - (spell ? spell->Cooldown() : 0.0f);
        // Changes a delay into a point in time: a wait of 45 set up at time 12 becomes 57.
        ability.timeToWaitBeforeFirstCasting += now;
    }
    // Replaces the interval from the template for these skills; with any other value the
    // template's interval stays.
    switch (userControlSkill) {
        case UserControlSkill::LIMITED: timeBetweenUnitSelections = 60.0f; break;
        case UserControlSkill::USES_IT_BUT_NOT_WELL: timeBetweenUnitSelections = 30.0f; break;
        case UserControlSkill::PRO: timeBetweenUnitSelections = 10.0f; break;
    }

    Team* side = Battle::Current().EnemyTeam;
    // Stops only the part that needs the live team. The level settings and ability times above are
    // already changed by then, but the build modifier and the statue skin are not applied.
    if (!side || !side->castleArchers) return;
    side->castleArchers->ApplyCustomLevelOverrides();
    side->buildTimeModifier = GetBuildModifier();
    // The prefab goes into the level's settings and the skin onto the live team. Without a skin
    // both keep what they have.
    if (statueSkin) {
        enemy.statue = statueSkin->statuePrefab;
        side->statueSkin = statueSkin;
    }
}

// A handed-over opponent takes the place of the level's own. Without one, the level's own
// personality is initialised, and the result is null when there is neither.
Personality* Personality::InitFromHandOver(Level& level) {
    // A reference to the shared pointer, so clearing it below empties the hand-over itself and a
    // later level does not pick up the same opponent.
    Personality*& handed = GameController::PersonalityToLoad();
    if (handed) {
        // Init changes the ability times and the selection interval, so it works on a copy and the
        // handed-over object keeps its starting values.
        engine::Object& copy = engine::Object::instantiate(handed->gameObject());
        handed = nullptr;
        level.personality = copy.getComponent<Personality>();
    }
    if (level.personality) level.personality->Init(level);
    return level.personality;
}

}  // namespace ardenfall
