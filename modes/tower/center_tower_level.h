#pragma once
// The tower levels: a capturable tower in the middle of the field, a fog line, kings raised
// for the tower's holder, a short lesson chosen by the tower map's level, a computer side that
// casts spells from a limited stock, sends risers at a king holding the tower and adds extra
// units to its attack waves. The last level of the chain replaces the enemy statue by a giant
// undead boss.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle/control/level.h"
#include "battle/core/match/item_type.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/template.h"

namespace ardenfall {

class Unit;

class CenterTowerLevel : public Level {
public:
    using State = void (CenterTowerLevel::*)();

    struct UseSpells {
        Item item = Item::MINER_GOLD_RUSH;
        std::int32_t times = 0;
        bool operator==(const UseSpells&) const = default;
    };
    struct ChargedExtraUnitList {
        std::vector<UnitType> types;
        std::int32_t wave = 0;
        bool operator==(const ChargedExtraUnitList&) const = default;
    };

    // Seconds a lesson's message stays before it goes on.
    static constexpr float kTipSeconds = 3.0f;
    // Least seconds between two risers sent at a king that holds the tower.
    static constexpr float kAssassinationSeconds = 25.0f;
    // Least seconds between two enemy spells.
    static constexpr float kSpellSeconds = 10.0f;

    State state = nullptr;
    bool isCreateFog = true;
    bool isCreateKing = true;
    bool isAssassinationKing = false;
    float assassinationTime = 0.0f;
    float lastUseSpellTime = 0.0f;
    std::map<Item, std::int32_t> spellList;
    std::vector<UseSpells> spellLists;
    float waitTime = 5.0f;
    float startTime = 0.0f;
    float changeStateTime = 0.0f;
    bool isCreateByExtraTime = true;
    std::vector<ChargedExtraUnitList> chargedExtraUnitList;
    bool LoadStarted = false;
    // The templates placed at the level's start.
    engine::TemplateRef tower, fog;

    CenterTowerLevel() = default;
    CenterTowerLevel(const CenterTowerLevel& other) = default;

    // "CenterTowerLevel" and "CenterTowerBossLevel"; idempotent.
    static void registerComponents();

    // The stock from `spellLists` (an item listed twice keeps its first count).
    void awake() override;
    void fixedUpdate() override;
    // Waits for the battle controller to be set up and allowed to start, then the level's
    // own start once, the base step and the level's own part (OwnFrameStep).
    void FrameStep() override;
    // The risers sent at a king holding the tower and the enemy's spells.
    void OwnFrameStep();

    GAME_TYPE GetGameType() const override { return GAME_TYPE::TOWER; }
    bool RaisesKings() const override { return isCreateKing; }
    bool IsCreateByExtraTime() const override { return isCreateByExtraTime; }
    float TowerStartTime() const override { return startTime; }
    float TowerWaitTime() const override { return waitTime; }
    // The extra enemy units of the attack wave: the first entry listing the wave only.
    void ChargedExtra(std::int32_t attackWave) override;

    // Places the tower and the fog, starts the clocks and the map level's lesson.
    virtual void LoadStart();
    // The first state of the map level's lesson.
    static State FirstStateOf(std::int32_t mapLevel);
    // The state's name ("" for none): the lesson's progress for scripts and tests.
    std::string StateName() const;
    static std::string NameOf(State s);

    // A spell of the stock cast for the computer side now: false (the stock kept) when the
    // item has none left or its template is not loaded.
    bool CastEnemySpell(Item item);
    std::int32_t SpellsLeft(Item item) const;
    // The enemy spell the frame step would cast now, if any (the conditions only).
    bool EnemySpellDue(Item item) const;

    // --- the lesson's states
    void TowerTip();
    void SeizeTip();
    void SwipeToMoveScreenAndLookAtTower();
    void AttackTip();
    void FogTip();
    void ShortMap();
    void ArcherAttack();
    void KingTip();
    void KingBirth();
    void KingSkill();
    void KingDie();
    void AssassinTip();
    void CareKing();
    void Finish() {}

protected:
    float Now() const;
    float InState() const { return Now() - changeStateTime; }
    void Go(State next);
    void Show(const std::string& term);
    void Hide();
    Team* Friendly() const;
    Team* Enemy() const;
    float TowerX() const;
    // A riser for the computer side next to the given unit (none: where risers come).
    Unit* RiseNextTo(Unit* around, bool includePopulation);

private:
    void SetUpFirstLevel();
    void Assassination();
    void EnemySpells();
    // The build buttons, the stance buttons and unit selection as the lesson left them.
    void ShowHud(bool shown);
    bool hudHidden_ = false;
};

class CenterTowerBossLevel : public CenterTowerLevel {
public:
    static constexpr float kBossHealth = 4000.0f;

    bool hasStartedWinSequence = false;

    CenterTowerBossLevel() = default;
    CenterTowerBossLevel(const CenterTowerBossLevel& other) = default;

    void LoadStart() override;
    bool ShouldUnitCheer(const Unit* unit) const override;
    bool ShouldUnitStandStill(const Unit* unit) const override { return hasStartedWinSequence; }
    // The enemy statue is hidden here: only the boss's death wins; the player still loses
    // with the own statue.
    void UpdateWinCondition() override;

    void TheLastLevel();
    void ControlZombieTul();

private:
    bool won_ = false;
};

}  // namespace ardenfall
