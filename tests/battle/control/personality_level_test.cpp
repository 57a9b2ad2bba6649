// The tournament opponent in a battle: how it rewrites the level's enemy side, the lines it
// says (each once), the spells it casts by cooldown, limit and difficulty, the unit it steers
// by hand on the engine's seeded random generator, and what it says when the battle ends.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/ai/personality.h"
#include "battle/ai/unit_ai.h"
#include "battle/control/register_control.h"
#include "battle/core/spells/spell.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/castle_archers.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/units/unit_place.h"
#include "engine/core/random.h"
#include "engine/core/template.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "startup/cache/asset_cache.h"
#include "tests/battle/control/results_fixture.h"

namespace ardenfall {
namespace {

using testing_support::ResultBattle;
using testing_support::ResultPorts;
using Skill = Personality::UserControlSkill;
using Config = Personality::SpecialAbilityConfig;

// A plain spell template of the item that stays active for `duration` seconds.
engine::TemplateRef SpellTemplate(Item item, float duration) {
    // The duration is written to the field called cooldown, which is the time the spell stays
    // active. The gap between two casts belongs to the opponent's own ability entry.
    const std::string doc = R"({"name": "TestSpell", "components": [{"type": "Spell", "fields": {"item": )" +
                            std::to_string(static_cast<int>(item)) + R"(, "cooldown": )" + std::to_string(duration) +
                            "}}]}";
    auto parsed = engine::Template::parse(doc, "test spell");
    EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error());
    return parsed ? *parsed : nullptr;
}

// A tournament battle with its opponent on the level, the HUD's message box, the real
// answers the opponent asks of the HUD and the level, and spell templates for HEAL
// (active 1 s) and TESLA (active 5 s).
class OpponentBattle {
public:
    // The component types are registered first because the spell templates parsed further down
    // need them. The HUD box and the asset cache are in place before any frame runs, so the
    // opponent finds both on its first update.
    OpponentBattle() : b(GameType::TOURNAMENT) {
        Spell::registerComponents();
        Personality::registerComponents();
        InstallPersonalityAnswers();
        engine::Object& canvasObject = b.battle.world.createObject("HudCanvas");
        auto& canvas = canvasObject.addComponent<engine::ui::CanvasComponent>();
        box = &canvas.canvas().add<engine::ui::Widget>("Personality");
        text = &box->add<engine::ui::Text>("Text", "");
        // The box starts hidden because Said() takes a visible box to mean that a line was spoken.
        box->active = false;
        b.hud->personalityMessage = box;

        heal = SpellTemplate(Item::HEAL, 1.0f);
        tesla = SpellTemplate(Item::TESLA, 5.0f);
        engine::Object& cacheObject = b.battle.world.createObject("AssetCache");
        cacheObject.setActive(false);  // a started cache would load the catalog
        cache = &cacheObject.addComponent<AssetCache>();
        // The cache keeps bare pointers to the template roots, so the fixture holds the two
        // template references as members for as long as the tests run. The cast is needed because
        // the roots are handed out as const.
        cache->_spells = {&const_cast<engine::Object&>(heal->root()), &const_cast<engine::Object&>(tesla->root())};
        // Set by hand, since an inactive cache never starts and so would not report its spells as
        // loaded.
        cache->spellsLoaded = true;
        AssetCache::_instance = cache;

        engine::Object& o = b.battle.world.createObject("Opponent");
        p = &o.addComponent<Personality>();
        // Each moment gets exactly one line. The random pick then has a single outcome, and a test
        // can tell from the text which moment was spoken.
        p->type = Personality::GRANDMA;
        p->startOfBattle = {"start"};
        p->whenUsingGlobalSpells = {"spell"};
        p->aiHasAdvantage = {"advantage"};
        p->aiHasJustLostAFairBitOfStatueHealth = {"losing"};
        p->aiWon = {"won"};
        p->aiLost = {"lost"};
        p->timeOfNextUserControlAction = 1e9f;  // no steering unless a case asks for it
        b.level->personality = p;
    }
    ~OpponentBattle() {
        // These pointers are static and would otherwise reach into a destroyed battle during the
        // next test. The cache is only cleared while it is still the one made here.
        if (AssetCache::_instance == cache) AssetCache::_instance = nullptr;
        PersonalityStage::Install(nullptr);
        AiOpponentView::Install(nullptr);
    }

    // The line shown since the last call ("" for none); clears the box.
    std::string Said() {
        std::string line = box->active ? text->text : "";
        box->active = false;
        text->text.clear();
        return line;
    }
    void Frames(float seconds) {
        // Runs whole frames of 0.1 s. The small margin absorbs rounding in the summed time: for
        // 0.3 s the loop runs at 0, 0.1 and 0.2 and then stops, even if the sum lands just below
        // 0.3.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) b.battle.Frame(0.1f);
    }
    float Now() { return b.battle.world.time().time(); }

    // Declared before the battle, so the ports are built first and destroyed after it. Tests
    // change the difficulty through them.
    ResultPorts ports;
    ResultBattle b;
    engine::ui::Widget* box = nullptr;
    engine::ui::Text* text = nullptr;
    engine::TemplateRef heal, tesla;
    AssetCache* cache = nullptr;
    Personality* p = nullptr;
};

// ---------------------------------------------------------------- Init

TEST(PersonalityInit, DoublesTheLevelsStatueAndGoldAndAppendsItsArmy) {
    struct Case {
        const char* name;
        float levelHealth;
        std::int32_t levelGold, ownHealth, ownGold;
        float health;
        std::int32_t gold;
    };
    // The expected values come from the level alone: 1000 health becomes 2000 and 500 gold becomes
    // 1000, whatever the opponent's own numbers say. Zero gold stays zero.
    const Case cases[] = {{"own values ignored", 1000.0f, 500, 7777, 3, 2000.0f, 1000},
                          {"own values zero", 1000.0f, 500, 0, 0, 2000.0f, 1000},
                          {"no gold", 1600.0f, 0, 900, 900, 3200.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpponentBattle o;
        Level& level = *o.b.level;
        TeamVariables& enemy = *level.enemyTeam;
        // Every list on the level's side gets its own content first. Without it, an Init that
        // replaces a list could not be told from one that appends to it.
        enemy.statueHealth = c.levelHealth;
        enemy.startingGold = c.levelGold;
        enemy.startingUnits = {UnitType::MINER};
        enemy.unitTypes = {UnitType::ZAZEVOVARO};
        enemy.customUnits = {UnitOverrides{}};
        enemy.spawnGroups.resize(1);
        enemy.spawnGroups[0].time = 10.0f;
        level.desperationSpawnGroup.units = {UnitType::ARCHER};
        level.insaneAdditionalDesperationSpawnGroup.units = {};
        Personality& p = *o.p;
        p.statueHealth = c.ownHealth;
        p.startingGold = c.ownGold;
        p.aiAttackMilitaryPopulationTarget = 13;
        p.startingUnits = {UnitType::ZAZEVOVARO, UnitType::ARCHER};
        p.unitsAvailable = {UnitType::MINER, UnitType::GIANT};
        p.customUnits.resize(2);
        p.customUnits[1].unit = UnitType::GIANT;
        p.buildTargets = {AiBuildTarget{UnitType::GIANT, 3}};
        p.spawnGroups.resize(2);
        p.spawnGroups[1].time = 60.0f;
        p.desperationSpawnGroup.units = {UnitType::GIANT};
        p.hardAdditionalDesperationSpawnGroup.units = {UnitType::RARUZEZE};
        // The same kind twice on purpose: joining the groups must not drop duplicates.
        p.insaneAdditionalDesperationSpawnGroup.units = {UnitType::DORURURU, UnitType::DORURURU};
        p.hasStatueTurretDesperation = true;
        p.Init(level);

        EXPECT_FLOAT_EQ(enemy.statueHealth, c.health);
        EXPECT_EQ(enemy.startingGold, c.gold);
        EXPECT_EQ(enemy.aiAttackMilitaryPopulationTarget, 13);
        // Starting units are appended: the level's MINER stays in front and the opponent's two
        // follow in their order.
        EXPECT_EQ(enemy.startingUnits,
                  (std::vector<UnitType>{UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER}));
        // The trainable kinds are replaced instead, so the level's ZAZEVOVARO is gone. The
        // overrides below are replaced too: one entry becomes the opponent's two.
        EXPECT_EQ(enemy.unitTypes, (std::vector<UnitType>{UnitType::MINER, UnitType::GIANT}));
        ASSERT_EQ(enemy.customUnits.size(), 2u);
        EXPECT_EQ(enemy.customUnits[1].unit, UnitType::GIANT);
        ASSERT_EQ(enemy.buildTargets.size(), 1u);
        EXPECT_EQ(enemy.buildTargets[0].numberOfUnit, 3);
        // One group of the level plus two of the opponent make three. The level's 10 s group keeps
        // index 0, and the opponent's second, at 60 s, lands at index 2.
        ASSERT_EQ(enemy.spawnGroups.size(), 3u);
        EXPECT_FLOAT_EQ(enemy.spawnGroups[0].time, 10.0f);
        EXPECT_FLOAT_EQ(enemy.spawnGroups[2].time, 60.0f);
        // All three desperation groups are joined in the same way, and the result is right when
        // only the opponent has units for one, as with the hard and insane groups here.
        EXPECT_EQ(level.desperationSpawnGroup.units, (std::vector<UnitType>{UnitType::ARCHER, UnitType::GIANT}));
        EXPECT_EQ(level.hardAdditionalDesperationSpawnGroup.units, (std::vector<UnitType>{UnitType::RARUZEZE}));
        EXPECT_EQ(level.insaneAdditionalDesperationSpawnGroup.units,
                  (std::vector<UnitType>{UnitType::DORURURU, UnitType::DORURURU}));
        EXPECT_TRUE(level.useLazerOnDesperation);
    }
}

TEST(PersonalityInit, HandControlPeriodBySkill) {
    // The period feeds the steering timer, which is set to half the period plus a random share of
    // it. A PRO therefore waits at least 5 s after a decision, a LIMITED opponent at least 30 s.
    const std::pair<Skill, float> cases[] = {
        {Skill::LIMITED, 60.0f}, {Skill::USES_IT_BUT_NOT_WELL, 30.0f}, {Skill::PRO, 10.0f}};
    for (const auto& [skill, period] : cases) {
        OpponentBattle o;
        o.p->userControlSkill = skill;
        o.p->Init(*o.b.level);
        EXPECT_FLOAT_EQ(o.p->timeBetweenUnitSelections, period) << static_cast<int>(skill);
    }
}

TEST(PersonalityInit, SpellClocksStartFromNowLessTheSpellsCooldown) {
    OpponentBattle o;
    // Moves the clock away from zero, since at time 0 a value counted from now would look the same
    // as a plain delay.
    o.Frames(2.0f);
    const float now = o.Now();
    o.p->specialAbilities.resize(3);
    o.p->specialAbilities[0].spell = Item::TESLA;  // active 5 s
    o.p->specialAbilities[0].timeToWaitBeforeFirstCasting = 7.0f;
    o.p->specialAbilities[1].spell = Item::HEAL;  // active 1 s
    o.p->specialAbilities[2].spell = Item::ACID_RAIN;  // no template: cooldown 0
    o.p->specialAbilities[2].timeToWaitBeforeFirstCasting = 1.5f;
    o.p->Init(*o.b.level);
    // The last cast is dated back by the time the spell stays active, as if it had just run out.
    // At about 2 s, TESLA with its 5 s gets roughly -3.
    EXPECT_FLOAT_EQ(o.p->specialAbilities[0].lastCastTime, now - 5.0f);
    // Init turns the delay into a point in time: a wait of 7 s set at about 2 s becomes roughly 9.
    // After Init the field must no longer be read as a duration.
    EXPECT_FLOAT_EQ(o.p->specialAbilities[0].timeToWaitBeforeFirstCasting, now + 7.0f);
    EXPECT_FLOAT_EQ(o.p->specialAbilities[1].lastCastTime, now - 1.0f);
    EXPECT_FLOAT_EQ(o.p->specialAbilities[2].lastCastTime, now);
    EXPECT_FLOAT_EQ(o.p->specialAbilities[2].timeToWaitBeforeFirstCasting, now + 1.5f);
}

TEST(PersonalityInit, TheEnemySidesBuildSpeedAndStatueNeedItsCastleArchers) {
    struct Case {
        Difficulty difficulty;
        bool castleArchers;
        float buildTimeModifier;
    };
    // The difficulty selects one of the three modifiers set below. The last row repeats INSANE
    // without castle archers, and the build speed then stays at 1.
    const Case cases[] = {{Difficulty::NORMAL, true, 0.9f},
                          {Difficulty::HARD, true, 0.8f},
                          {Difficulty::INSANE, true, 0.7f},
                          {Difficulty::INSANE, false, 1.0f}};
    for (const Case& c : cases) {
        // Joins both inputs into one number, so the two INSANE rows can be told apart in a failure
        // message.
        SCOPED_TRACE(static_cast<int>(c.difficulty) * 10 + c.castleArchers);
        OpponentBattle o;
        o.ports.progress.difficulty = c.difficulty;
        Team& enemy = *o.b.battle.enemy;
        if (c.castleArchers) enemy.castleArchers = std::make_unique<CastleArchers>(&enemy);
        o.p->unitBuildQueueSpeedModifier = 0.9f;
        o.p->unitBuildQueueSpeedModifierHard = 0.8f;
        o.p->unitBuildQueueSpeedModifierInsane = 0.7f;
        engine::Object& skinObject = o.b.battle.world.createObject("Skin");
        StatueSkin& skin = skinObject.addComponent<StatueSkin>();
        skin.statuePrefab = o.heal;  // any template stands for the skinned statue
        o.p->statueSkin = &skin;
        o.p->Init(*o.b.level);
        EXPECT_FLOAT_EQ(enemy.buildTimeModifier, c.buildTimeModifier);
        // Without castle archers the skin is not applied at all: neither the team's skin nor the
        // level's statue template changes.
        EXPECT_EQ(enemy.statueSkin == &skin, c.castleArchers);
        EXPECT_EQ(o.b.level->enemyTeam->statue == o.heal, c.castleArchers);
    }
}

TEST(PersonalityInit, TheHandedOverOpponentIsCopiedOnceAndTheHandOverCleared) {
    OpponentBattle o;
    // Empties the level's slot, so the opponent found there afterwards can only have come from the
    // hand-over.
    o.b.level->personality = nullptr;
    o.p->name = "Handed";
    // The accessor returns a reference to the hand-over slot, so assigning to the call fills it.
    // Init has to empty it again, or the next battle would meet the same opponent.
    GameController::PersonalityToLoad() = o.p;
    Personality* applied = Personality::InitFromHandOver(*o.b.level);
    ASSERT_NE(applied, nullptr);
    EXPECT_NE(applied, o.p) << "a fresh copy, not the template";
    EXPECT_EQ(applied->name, "Handed");
    EXPECT_EQ(o.b.level->personality, applied);
    EXPECT_EQ(GameController::PersonalityToLoad(), nullptr);
    // Without a hand-over the level's own opponent is applied.
    EXPECT_EQ(Personality::InitFromHandOver(*o.b.level), applied);
}

// ---------------------------------------------------------------- lines

TEST(PersonalityLines, EachMomentIsSaidOnceEvenWhenTheStatueHealsAndDropsAgain) {
    OpponentBattle o;
    Statue& ours = *o.b.friendlyStatue;
    Statue& theirs = *o.b.enemyStatue;
    o.Frames(0.1f);
    EXPECT_EQ(o.Said(), "start");
    o.Frames(1.0f);
    EXPECT_EQ(o.Said(), "");

    // A statue has 1000 health here, so 410 is 41 % and 390 further down is 39 %. The advantage
    // line comes once the player's statue falls below 40 %.
    ours.health = 410.0f;  // 41 %: not yet
    o.Frames(0.2f);
    EXPECT_EQ(o.Said(), "");
    ours.health = 390.0f;
    o.Frames(0.2f);
    EXPECT_EQ(o.Said(), "advantage");
    // Healing and dropping well past the mark again must stay silent, because the flag records
    // that the line was said and is not reset by recovery.
    ours.health = 1000.0f;
    o.Frames(0.2f);
    ours.health = 100.0f;
    o.Frames(0.5f);
    EXPECT_EQ(o.Said(), "") << "said a second time";

    // The opponent's own statue has a higher mark than the player's: 49.9 % is already enough for
    // the losing line.
    theirs.health = 499.0f;
    o.Frames(0.2f);
    EXPECT_EQ(o.Said(), "losing");
    theirs.health = 1000.0f;
    o.Frames(0.2f);
    theirs.health = 10.0f;
    o.Frames(0.5f);
    EXPECT_EQ(o.Said(), "");
    EXPECT_TRUE(o.p->hasSaidStartOfBattle && o.p->hasSaidAiWinning && o.p->hasSaidAiLosing);
}

TEST(PersonalityLines, TheStartLineWaitsForTheTutorialMessage) {
    OpponentBattle o;
    // The HUD hides its tutorial message when it starts: let it start in a frozen frame.
    o.b.battle.world.time().setTimeScale(0.0f);
    o.Frames(0.1f);
    engine::Object& tutorial = o.b.battle.world.createObject("TutorialMessage");
    o.b.hud->tutorialMessage = &tutorial;
    o.b.battle.world.time().setTimeScale(1.0f);
    o.Frames(1.0f);
    EXPECT_EQ(o.Said(), "");
    // The flag stays unset while the message is up, so the line is postponed and not lost. It
    // follows in the first frame after the message goes.
    EXPECT_FALSE(o.p->hasSaidStartOfBattle);
    tutorial.setActive(false);
    o.Frames(0.1f);
    EXPECT_EQ(o.Said(), "start");
}

TEST(PersonalityLines, NothingIsSaidWithoutLinesOrBoxOrOnceTheBattleIsDecided) {
    {
        OpponentBattle o;
        o.p->startOfBattle.clear();
        o.Frames(0.2f);
        EXPECT_EQ(o.Said(), "");
        EXPECT_TRUE(o.p->hasSaidStartOfBattle) << "the moment passed";
    }
    {
        OpponentBattle o;
        o.b.hud->personalityMessage = nullptr;
        o.Frames(0.2f);  // no box: silent, no crash
        EXPECT_TRUE(o.p->hasSaidStartOfBattle);
        // Nor does a line that cannot be shown draw from the engine's random generator.
        const engine::Random::State before = o.b.battle.world.random().state();
        o.p->Say({"a", "b", "c"});
        EXPECT_EQ(o.b.battle.world.random().state(), before);
        o.b.hud->personalityMessage = o.box;
        o.p->Say({"a", "b", "c"});
        EXPECT_NE(o.b.battle.world.random().state(), before);
    }
    {
        OpponentBattle o;
        // The winner is set before the first frame, so even the opening line is withheld and its
        // flag stays unset.
        o.b.battle.controller->WinningTeam = o.b.battle.friendly.get();
        o.Frames(0.2f);
        EXPECT_FALSE(o.p->hasSaidStartOfBattle);
    }
}

TEST(PersonalityLines, TheWinnerSaysItsVictoryLineAndTheLoserItsDefeatLine) {
    {
        OpponentBattle o;
        // Lose and Win are seen from the player's side, so the player's loss brings the opponent's
        // victory line. It is spoken within the call itself, as no frame runs in between.
        o.b.gc().Lose();
        EXPECT_EQ(o.Said(), "won");
    }
    {
        OpponentBattle o;
        o.b.gc().Win();
        EXPECT_EQ(o.Said(), "lost");
    }
}

// ---------------------------------------------------------------- spells

TEST(PersonalitySpells, CastByCooldownLimitAndDifficulty) {
    // A gap of 1.45 s counted from a cast 1 s before Init makes HEAL ready at 0.45 s, so it comes
    // at 0.5 s and then every 1.5 s: 0.5, 2, 3.5, 5, 6.5, 8 and 9.5 make seven casts. With a first
    // delay of 5.95 s and the longer gap, only 6 s and 9 s are left.
    struct Case {
        const char* name;
        Item spell;
        float gap, firstDelay;
        std::int32_t limit;
        bool onlyInsane;
        Difficulty difficulty;
        int casts;  // in 10 s
    };
    // HEAL stays active 1 s and counts as cast 1 s before Init: with a gap just under 3 s it
    // first comes at 2 s, then every 3 s (gaps and delays sit between frames).
    const Case cases[] = {
        {"by cooldown", Item::HEAL, 2.95f, 0.0f, 0, false, Difficulty::NORMAL, 3},
        {"no limit at 0", Item::HEAL, 1.45f, 0.0f, 0, false, Difficulty::NORMAL, 7},
        {"limit", Item::HEAL, 1.45f, 0.0f, 2, false, Difficulty::NORMAL, 2},
        {"first-cast delay", Item::HEAL, 2.95f, 5.95f, 0, false, Difficulty::NORMAL, 2},
        {"insane only, on hard", Item::HEAL, 2.95f, 0.0f, 0, true, Difficulty::HARD, 0},
        {"insane only, on insane", Item::HEAL, 2.95f, 0.0f, 0, true, Difficulty::INSANE, 3},
        {"not while active", Item::TESLA, 0.45f, 0.0f, 0, false, Difficulty::NORMAL, 2},
        {"no template", Item::ACID_RAIN, 0.45f, 0.0f, 0, false, Difficulty::NORMAL, 0},
    };
    // TESLA would be ready again after 0.45 s but stays active for 5 s. It is cast right after the
    // start and once more about 5 s later, and a third cast would fall past the 10 s. ACID_RAIN
    // has no template in the cache and is never cast.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpponentBattle o;
        o.ports.progress.difficulty = c.difficulty;
        Config ability;
        ability.spell = c.spell;
        ability.timeToWaitBetweenCasts = c.gap;
        ability.timeToWaitBeforeFirstCasting = c.firstDelay;
        ability.maxTimesCanCast = c.limit;
        ability.onlyCastOnInsane = c.onlyInsane;
        o.p->specialAbilities = {ability};
        // The abilities must be in place before Init, because Init sets their clocks.
        o.p->Init(*o.b.level);
        int lines = 0;
        // The box is read after every single frame, so a later line cannot hide an earlier cast.
        // The opening line also passes through here and is not counted.
        for (int frame = 0; frame < 100; ++frame) {
            o.Frames(0.1f);
            if (o.Said() == "spell") ++lines;
        }
        EXPECT_EQ(o.p->specialAbilities[0].currentTimesCast, c.casts);
        EXPECT_EQ(lines, c.casts);
    }
}

TEST(PersonalitySpells, TheCastIsTheEnemySides) {
    OpponentBattle o;
    Config ability;
    // Everything else keeps its default, and the backdated last cast lets the spell come within
    // the first two frames.
    ability.spell = Item::TESLA;
    o.p->specialAbilities = {ability};
    o.p->Init(*o.b.level);
    o.Frames(0.2f);
    EXPECT_TRUE(o.b.battle.enemy->IsSpellActive(Item::TESLA));
    EXPECT_FALSE(o.b.battle.friendly->IsSpellActive(Item::TESLA));
    // A null ability is answered with no cast.
    EXPECT_FALSE(Personality::AiShouldCast(nullptr));
}

// ---------------------------------------------------------------- hand control

struct SteerCase {
    const char* name;
    Skill skill;
    bool passive;        // the mode the opponent is in
    bool barricades;     // barricades stand
    bool bothFronts;     // both armies have a front unit (the mode may change)
    bool due;            // the decision is due
    const char* picked;  // "miner", "fighter" or "" for no pick
    bool renewed;        // the timer was renewed
};

// GoogleTest finds this by argument type and prints the case's name on failure instead of the raw
// bytes of the struct.
void PrintTo(const SteerCase& c, std::ostream* os) { *os << c.name; }

class PersonalitySteering : public testing::TestWithParam<SteerCase> {};

TEST_P(PersonalitySteering, PicksByModeAndRenewsTheTimerFromTheEnginesRandom) {
    const SteerCase& c = GetParam();
    OpponentBattle o;
    testing_support::UnitBattle& battle = o.b.battle;
    // The enemy side stands at higher x than the player's, with its front at 8. The unit at 14 is
    // 6 behind it and counts as near, while the archer at 26 must not be picked.
    Unit& miner = battle.SpawnEnemy(UnitType::MINER, {30.0f, -3.5f, 0.0f});
    Unit& near = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {14.0f, -3.5f, 0.0f});
    Unit& front = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {8.0f, -3.5f, 0.0f});
    battle.SpawnEnemy(UnitType::ARCHER, {26.0f, -3.5f, 0.0f});  // 18 units behind the front
    Unit& ours = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-20.0f, -3.5f, 0.0f});
    o.p->userControlSkill = c.skill;
    o.p->timeBetweenUnitSelections = 10.0f;
    o.Frames(0.5f);
    // Set after the frames, because asking for the mode also updates this flag and the opponent
    // may have done so while they ran.
    o.p->wasInPassiveMode = c.passive;

    // The battle only gets a pointer to this local object, so the pointer is cleared after the
    // call and before the object goes out of scope.
    Barricades holder;
    engine::Object& wood = battle.world.createObject("Barricade");
    if (c.barricades) holder.barricades.push_back(&wood.addComponent<Barricade>());
    battle.battle().barricades = &holder;
    // The front units are set by hand and no frame follows, so the side's own step cannot
    // overwrite them before the decision.
    battle.enemy->mostForwardUnit = &front;
    battle.friendly->mostForwardUnit = c.bothFronts ? &ours : nullptr;
    battle.enemy->UnitSelected(nullptr);
    const float now = o.Now();
    // Either just overdue or half a second ahead. The exact value is kept, because a decision that
    // is not taken must leave the timer as it was.
    const float before = c.due ? now - 0.01f : now + 0.5f;
    o.p->timeOfNextUserControlAction = before;

    // The draws the opponent makes, replayed on a generator of the same seed.
    constexpr std::uint32_t kSeed = 20261231u;
    // Seeded right before the call, since the frames above may already have drawn numbers.
    // UpdateUserControl is then called directly, so no other part of the battle draws in between.
    battle.world.random().setSeed(kSeed);
    engine::Random replay(kSeed);
    o.p->UpdateUserControl();
    battle.battle().barricades = nullptr;

    std::vector<Unit*> candidates;
    if (std::string(c.picked) == "miner") candidates = {&miner};
    // The order matters: the drawn index counts through the units as they were spawned, near first
    // and front second.
    if (std::string(c.picked) == "fighter") candidates = {&near, &front};
    if (!candidates.empty()) {
        // The pick is drawn before the timer. It has to be replayed even for a single miner, or
        // the next draw would not match the opponent's.
        const int i = replay.range(0, static_cast<int>(candidates.size()));
        EXPECT_EQ(battle.enemy->unitSelected, candidates[static_cast<std::size_t>(i)]);
    } else {
        EXPECT_EQ(battle.enemy->unitSelected, nullptr);
    }
    if (c.renewed) {
        // With a period of 10 s and a draw of 0.25 the next decision comes 2.5 + 5 = 7.5 s from
        // now. Reordering the draws in the opponent breaks this check.
        const float spread = 10.0f * replay.value();
        EXPECT_FLOAT_EQ(o.p->timeOfNextUserControlAction, now + spread + 10.0f * 0.5f);
    } else {
        EXPECT_FLOAT_EQ(o.p->timeOfNextUserControlAction, before);
    }
}

// While passive, only a LIMITED opponent leaves the miners alone. In the open a fighter is picked
// even at that skill, but with barricades standing and no front on one side nothing is picked and
// the timer stays due. The names become test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, PersonalitySteering,
    testing::Values(
        SteerCase{"passive_limited_waits", Skill::LIMITED, true, true, false, true, "", false},
        SteerCase{"passive_others_take_a_miner", Skill::USES_IT_BUT_NOT_WELL, true, true, false, true, "miner", true},
        SteerCase{"passive_pro_takes_a_miner", Skill::PRO, true, false, false, true, "miner", true},
        SteerCase{"open_field_takes_a_fighter_near_the_front", Skill::LIMITED, false, false, true, true, "fighter", true},
        SteerCase{"barricades_without_both_fronts_keep_the_mode", Skill::PRO, false, true, false, true, "", false},
        SteerCase{"not_due", Skill::PRO, false, false, true, false, "", false}),
    [](const testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

TEST(PersonalitySteeringMode, BarricadesTurnThePassiveModeOnAndBringTheDecisionForward) {
    OpponentBattle o;
    testing_support::UnitBattle& battle = o.b.battle;
    Unit& front = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {8.0f, -3.5f, 0.0f});
    Unit& ours = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-20.0f, -3.5f, 0.0f});
    Barricades holder;
    engine::Object& wood = battle.world.createObject("Barricade");
    holder.barricades.push_back(&wood.addComponent<Barricade>());
    battle.battle().barricades = &holder;
    battle.enemy->mostForwardUnit = &front;
    battle.friendly->mostForwardUnit = &ours;
    o.p->timeBetweenUnitSelections = 10.0f;
    o.p->wasInPassiveMode = false;
    // Far in the future, so that a timer brought forward by the change of mode stands out.
    o.p->timeOfNextUserControlAction = o.Now() + 100.0f;
    // The call that changes the mode still answers false, in both directions. Only the flag shows
    // the new mode, so a caller must not read the switch from the return value.
    EXPECT_FALSE(o.p->IsInPassiveMode());
    EXPECT_TRUE(o.p->wasInPassiveMode);
    // A change of mode leaves at most half the period of 10 s to wait, instead of the 100 s set
    // above.
    EXPECT_LE(o.p->timeOfNextUserControlAction, o.Now() + 5.0f);
    holder.barricades.clear();
    EXPECT_FALSE(o.p->IsInPassiveMode());
    EXPECT_FALSE(o.p->wasInPassiveMode);
    battle.battle().barricades = nullptr;
}

TEST(PersonalitySteeringRelease, TheSteeredUnitGoesWhenDeadOrHurtOutsideTheAttack) {
    struct Case {
        const char* name;
        Team::Stance stance;
        float healthShare;
        bool dead;
        bool kept;
    };
    // The limit is set to 0.8 below, so a share of 0.9 counts as healthy and 0.5 as hurt. An
    // attack keeps a hurt unit under control, but a dead one is let go in any stance.
    const Case cases[] = {{"healthy", Team::Stance::DEFEND, 0.9f, false, true},
                          {"hurt while defending", Team::Stance::DEFEND, 0.5f, false, false},
                          {"hurt while attacking", Team::Stance::ATTACK, 0.5f, false, true},
                          {"dead", Team::Stance::ATTACK, 0.9f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpponentBattle o;
        Unit& steered = o.b.battle.SpawnEnemy(UnitType::ZAZEVOVARO);
        o.b.battle.enemy->stance = c.stance;
        o.b.battle.enemy->UnitSelected(&steered);
        steered.healthPercentageToSkirmishUntil = 0.8f;
        steered.health = steered.MaxHealth() * c.healthShare;
        if (c.dead) steered.health = 0.0f;
        // With the decision not yet due, no new unit is picked, so the selection can only change
        // through the release. The release itself does not wait for the timer.
        o.p->timeOfNextUserControlAction = o.Now() + 100.0f;
        ASSERT_EQ(steered.IsDead(), c.dead);
        o.p->UpdateUserControl();
        EXPECT_EQ(o.b.battle.enemy->unitSelected == &steered, c.kept);
    }
}

TEST(PersonalityProSteering, OnlyAProsSteeredUnitRoamsAndOnlyInATournament) {
    struct Case {
        Skill skill;
        GameType type;
        bool selected;
        bool pro;
    };
    // The first row meets all three conditions, and each of the others breaks just one: the skill,
    // the selection or the type of game.
    const Case cases[] = {{Skill::PRO, GameType::TOURNAMENT, true, true},
                          {Skill::USES_IT_BUT_NOT_WELL, GameType::TOURNAMENT, true, false},
                          {Skill::PRO, GameType::TOURNAMENT, false, false},
                          {Skill::PRO, GameType::CAMPAIGN, true, false}};
    for (const Case& c : cases) {
        OpponentBattle o;
        // The fixture always builds a tournament, so the type is changed on the level afterwards.
        o.b.level->type = c.type;
        o.p->userControlSkill = c.skill;
        Unit& unit = o.b.battle.SpawnEnemy(UnitType::ZAZEVOVARO);
        if (c.selected) o.b.battle.enemy->UnitSelected(&unit);
        auto* ai = dynamic_cast<UnitAi*>(unit.ai.get());
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->IsBeingUserControlledByPro(), c.pro)
            << static_cast<int>(c.skill) << " " << static_cast<int>(c.type) << " " << c.selected;
    }
}

TEST(PersonalityProSteering, TheSteeredUnitsAiRunsUnderTheOpponent) {
    // The side's own step leaves a selected unit out; the opponent's fixed step drives it
    // (here: it takes the friendly sword next to it as its target).
    for (bool withOpponent : {true, false}) {
        OpponentBattle o;
        // An inactive opponent gets no fixed step. The selected unit is then driven by nobody and
        // finds no target, although a friendly unit stands 2 units away.
        if (!withOpponent) o.p->gameObject().setActive(false);
        o.p->userControlSkill = Skill::PRO;
        Unit& ours = o.b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {8.0f, -3.5f, 0.0f});
        Unit& steered = o.b.battle.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
        o.b.battle.enemy->UnitSelected(&steered);
        o.Frames(0.5f);
        ASSERT_TRUE(steered.ai);
        EXPECT_EQ(steered.ai->target == &ours, withOpponent) << "with opponent: " << withOpponent;
    }
}

// ---------------------------------------------------------------- helpers

TEST(PersonalityOverrides, InsaneOverridesReplaceTheSameKindOnlyOnInsane) {
    UnitOverrides sword, giant, insaneSword, insaneArcher;
    sword.unit = insaneSword.unit = UnitType::ZAZEVOVARO;
    giant.unit = UnitType::GIANT;
    insaneArcher.unit = UnitType::ARCHER;
    // The two multipliers differ, so the result shows which of the two overrides for the same kind
    // won.
    sword.healthMultiplier = 1.1f;
    insaneSword.healthMultiplier = 2.0f;
    const std::vector<UnitOverrides> plain{sword, giant}, insane{insaneSword, insaneArcher}, none;
    struct Case {
        const char* name;
        Difficulty difficulty;
        // The lists are passed as pointers and may be null, which counts as having no overrides,
        // just like the empty list in the third case.
        const std::vector<UnitOverrides>* plain;
        const std::vector<UnitOverrides>* insane;
        std::vector<UnitType> kinds;
        float swordHealth;
    };
    const Case cases[] = {
        {"insane merges", Difficulty::INSANE, &plain, &insane,
         {UnitType::ZAZEVOVARO, UnitType::GIANT, UnitType::ARCHER}, 2.0f},
        {"hard keeps the plain ones", Difficulty::HARD, &plain, &insane, {UnitType::ZAZEVOVARO, UnitType::GIANT}, 1.1f},
        {"insane without plain ones", Difficulty::INSANE, &none, &insane, {UnitType::ZAZEVOVARO, UnitType::ARCHER}, 2.0f},
        {"insane without insane ones", Difficulty::INSANE, &plain, nullptr, {UnitType::ZAZEVOVARO, UnitType::GIANT}, 1.1f},
        {"nothing", Difficulty::NORMAL, nullptr, nullptr, {}, 0.0f},
    };
    for (const Case& c : cases) {
        const auto result = Personality::BuildCustomUnitsWithInsane(c.difficulty, c.plain, c.insane);
        // The order is part of the result: a replaced override keeps its place in the plain list
        // and new kinds follow at the end. Sword and giant merged with insane sword and archer
        // give sword, giant, archer.
        std::vector<UnitType> kinds;
        for (const auto& o : result) kinds.push_back(o.unit);
        EXPECT_EQ(kinds, c.kinds) << c.name;
        // The sword comes first in every result that has entries, so index 0 is the one to
        // compare. The last case is empty and has no multiplier to read.
        if (!result.empty()) {
            EXPECT_FLOAT_EQ(result[0].healthMultiplier, c.swordHealth) << c.name;
        }
    }
}

}  // namespace
}  // namespace ardenfall
