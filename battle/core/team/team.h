#pragma once
// One side of a battle. Per-player state is held twice (a field and the same field with
// the suffix 2); a player id of 1 selects the first, any other id the second.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/battle.h"
#include "battle/core/fwd.h"
#include "battle/core/level/level_settings.h"
#include "battle/core/team/formation.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/event.h"
#include "engine/core/fwd.h"
#include "engine/core/vec3.h"
#include "platform/fwd.h"

namespace platform {
}

namespace ardenfall {

// The store's inventory items, by number.
enum class Item : std::int32_t;

class Team {
public:
    enum class Stance : std::int32_t { GARRISON = 0, DEFEND = 1, ATTACK = 2 };

    struct UnitBuildQueue {
        UnitType type = UnitType::NONE;
        float timeRemaining = 0.0f;
        float buildTime = 0.0f;
    };

    struct FormationByStance {
        std::map<Formation::Group, Formation*> formations;
    };

    // teamVariables must be given; castle, wall and statue may be null.
    Team(engine::Object* castle, engine::Object* wall, std::int32_t direction, Statue* statue,
         const TeamVariables* teamVariables, const StatueSkin* statueSkin);
    ~Team();
    Team(const Team&) = delete;
    Team& operator=(const Team&) = delete;

    engine::Event<> OnStanceChanged;
    // The running battle's next unit id.
    static std::int32_t& UnitId() { return Battle::Current().UnitId; }

    engine::Object* castle = nullptr;
    Tower* tower = nullptr;
    engine::Object* wall = nullptr;
    std::vector<Unit*> units;
    std::vector<Unit*> unitsTeam1;
    std::vector<Unit*> unitsTeam2;
    std::map<Formation::Group, std::unique_ptr<Formation>> formations;
    std::map<Formation::Group, std::unique_ptr<Formation>> formations1;
    std::map<Formation::Group, std::unique_ptr<Formation>> formations2;
    std::unique_ptr<CastleArchers> castleArchers;
    std::int32_t population = 0;
    std::int32_t population2 = 0;
    std::int32_t militaryPopulation = 0;
    std::int32_t direction = 1;
    Team* enemyTeam = nullptr;
    std::int32_t gold = 0;
    std::int32_t gold2 = 0;
    Statue* statue = nullptr;
    const StatueSkin* statueSkin = nullptr;
    float timeOfStanceChange = 0.0f;
    float timeOfStanceChange2 = 0.0f;
    float lastProjectileLaunchTime = 0.0f;
    float lastTeamDamagedTime = -524288.0f;
    float lastTeamAgroedTime = 0.0f;
    std::map<UnitType, float> _unitCostModifiers;
    std::vector<UnitBuildQueue> buildQueue;
    std::vector<UnitBuildQueue> buildQueue2;
    std::map<UnitType, std::int32_t> numberOfUnitsInBuildQueues;
    std::map<UnitType, std::int32_t> numberOfUnitsInBuildQueues2;
    Stance stance = Stance::DEFEND;
    Stance stance2 = Stance::DEFEND;
    float lastPosition = 0.0f;
    float lastPosition2 = 0.0f;
    const TeamVariables* teamVariables = nullptr;
    Unit* mostForwardUnit = nullptr;
    std::array<Unit*, Formation::UNITS_PER_COLUMN> rowLeaders{};
    engine::Object* dropOffGoldCanvas = nullptr;
    float lastFormationUpdate = 0.0f;
    float lastFormationUpdate2 = 0.0f;
    float nextFormationUpdateDelay = 1.0f;
    float nextFormationUpdateDelay2 = 1.0f;
    float lastAttackX = 0.0f;
    float lastAttackX2 = 0.0f;
    float averageMilitaryPositionX = 0.0f;
    std::int32_t unitsLost = 0;
    Unit* unitSelected = nullptr;
    Unit* unitSelected2 = nullptr;
    engine::Event<std::int32_t> GoldChanged;
    engine::Event<std::int32_t> PopulationChanged;
    engine::Event<std::int32_t> GoldChanged2;
    engine::Event<std::int32_t> PopulationChanged2;
    bool vipUnitHasDied = false;
    engine::Vec3 vipPositionAtDeath{};
    std::map<Item, Spell*> spells;
    float buildTimeModifier = 1.0f;
    float buildTimeModifier2 = 1.0f;
    std::int32_t numActiveArrows = 0;
    bool isAiDisabled = false;
    Unit* king = nullptr;
    bool isInfluenceBuild = false;
    std::vector<Arrow*> arrows;
    std::vector<Projectiles*> projectiles;
    bool enableDerarovTrainRaruzeze = false;
    bool enableZozodoTrainArcher = false;
    bool enableKoruvesTrainZazevovaro = false;
    bool enableSpearosIce = false;
    engine::Vec3 unitSelectedShouldMove{};
    bool _primaryButtonIsDown = false;
    bool _secondaryButtonIsDown = false;
    bool _skillButtonIsDown = false;
    bool _skillButtonIsDown2 = false;
    engine::Vec3 unitSelectedShouldMove2{};
    bool _primaryButtonIsDown2 = false;
    bool _secondaryButtonIsDown2 = false;
    bool _skillButtonIsDownp2 = false;
    bool _skillButtonIsDown2p2 = false;
    float mostArrowPosX = 0.0f;  // mostArrowPos (x, y)
    float mostArrowPosY = 0.0f;
    Arrow* mostArrow = nullptr;
    std::int32_t crystalGoldByCenter = 0;
    std::int32_t controllerUnitKillRepat = 0;
    std::int32_t controllerUnitKill = 0;
    std::int32_t maxWincondition = 0;
    std::int32_t nowWincondition = 0;
    std::int32_t LastCrossBarricadesTime = 0;
    std::int32_t CrossBarricadesTime = 0;
    std::int32_t allGold = 0;
    std::array<std::int32_t, 4> createNewMineByMatchGoldRush{3, 4, 3, 4};
    std::array<std::int32_t, 4> createNewMineByMatchGoldRushGold{800, 1300, 1000, 1600};
    std::int32_t miners = 0;
    std::int32_t minerLevel = 0;
    std::int32_t nowMiners = 0;
    std::vector<Shield*> shields;
    std::int32_t minerGetShieldTimes = 0;
    std::int32_t allMiner = 0;
    std::map<std::string, std::int32_t> nowSkinNums;
    std::map<UnitType, std::int32_t> buildUnitNums;

    // --- properties ---
    std::int32_t Gold() const { return gold; }
    void Gold(std::int32_t value);
    std::int32_t Gold2() const { return gold2; }
    void Gold2(std::int32_t value);
    std::int32_t Population() const { return population; }
    void Population(std::int32_t value);
    std::int32_t Population2() const { return population2; }
    void Population2(std::int32_t value);

    Unit* UnitSelected() const { return unitSelected; }
    // Team player 1's steered unit: moves the selection star (with a general's followers),
    // hands the unit to the player, resets the move input, the attack and block buttons and
    // the kill streak.
    void UnitSelected(Unit* value);
    Unit* UnitSelected2() const { return unitSelected2; }
    // Team player 2's: the star, the move input and the attack and block buttons only.
    void UnitSelected2(Unit* value);
    bool PrimaryButtonIsDown() const { return _primaryButtonIsDown; }
    void PrimaryButtonIsDown(bool v) { _primaryButtonIsDown = v; }
    bool SecondaryButtonIsDown() const { return _secondaryButtonIsDown; }
    void SecondaryButtonIsDown(bool v) { _secondaryButtonIsDown = v; }
    bool SkillButtonIsDown() const { return _skillButtonIsDown; }
    void SkillButtonIsDown(bool v) { _skillButtonIsDown = v; }
    bool SkillButtonIsDown2() const { return _skillButtonIsDown2; }
    void SkillButtonIsDown2(bool v) { _skillButtonIsDown2 = v; }
    bool PrimaryButtonIsDown2() const { return _primaryButtonIsDown2; }
    void PrimaryButtonIsDown2(bool v) { _primaryButtonIsDown2 = v; }
    bool SecondaryButtonIsDown2() const { return _secondaryButtonIsDown2; }
    void SecondaryButtonIsDown2(bool v) { _secondaryButtonIsDown2 = v; }
    bool SkillButtonIsDown2p2() const { return _skillButtonIsDown2p2; }
    void SkillButtonIsDown2p2(bool v) { _skillButtonIsDown2p2 = v; }
    // The first skill button is one flag shared by both team players.
    bool SkillButtonIsDownp2() const { return _skillButtonIsDown; }
    void SkillButtonIsDownp2(bool v) { _skillButtonIsDown = v; }
    const engine::Vec3& UnitSelectedShouldMove() const { return unitSelectedShouldMove; }
    void UnitSelectedShouldMove(engine::Vec3 v) { unitSelectedShouldMove = v; }
    void UnitSelectedShouldMove2(engine::Vec3 v) { unitSelectedShouldMove2 = v; }
    bool VipUnitHasDied() const { return vipUnitHasDied; }
    void VipUnitHasDied(bool v) { vipUnitHasDied = v; }
    void VipPositionAtDeath(engine::Vec3 v) { vipPositionAtDeath = v; }
    void BuildTimeModifier(float v) { buildTimeModifier = v; }
    std::int32_t NumActiveArrows() const { return numActiveArrows; }
    void NumActiveArrows(std::int32_t v) { numActiveArrows = v; }
    bool IsAiDisabled() const { return isAiDisabled; }
    void IsAiDisabled(bool v) { isAiDisabled = v; }
    void LastFormationUpdate(float v) { lastFormationUpdate = v; }
    void NextFormationUpdateDelay(float v) { nextFormationUpdateDelay = v; }
    void LastAttackX(float v) { lastAttackX = v; }
    float AverageMilitaryPositionX() const { return averageMilitaryPositionX; }
    void AverageMilitaryPositionX(float v) { averageMilitaryPositionX = v; }

    // --- queries ---
    void SetEnemy(Team* team) { enemyTeam = team; }
    std::int32_t GetPopulation(std::int32_t id) const { return id == 1 ? population : population2; }
    std::int32_t NumberOfUnitsOfType(UnitType type, std::int32_t id) const;
    std::int32_t NumberOfUnitsInBuildQueue(UnitType unitType, std::int32_t id) const;
    bool IsSpellActive(Item item) const { return spells.count(item) != 0; }
    Spell* GetSpell(Item item) const;
    // The level's cost factor, cut to 1/4096; 1 without an entry or for 0.
    float CostModifierForUnit(UnitType type) const;
    // LastCrossBarricadesTime + CrossBarricadesTime >= match time.
    bool CanCrossBarricades() const;
    void SetWallRenderOrders();

    // --- build queues and unit creation (build_queue.cpp, unit_creation.cpp) ---
    // Tests the kind against the unit table, gold and the population limit, pays and queues
    // it for team player id. A merged element kind starts the merge of free elements instead,
    // and is true only when one started. False when refused.
    bool QueueUnit(UnitType unitType, bool generalRise, std::int32_t id);
    // Cancels the newest queued entry of the kind, with a refund.
    void DeQueueUnit(UnitType unitType, std::int32_t id);
    // Counts down the first entry of one queue (null: team player id's own) and builds it when due.
    void UpdateBuildQueues(std::int32_t id, std::vector<UnitBuildQueue>* buildQueues);
    // Makes a unit now; null for CASTLE_ARCHER (and for a kind the pools cannot make).
    Unit* BuildUnit(UnitType unitType, bool includePopulation, const SpawnGroup* group,
                    const UnitOverrides* unitOverridesFromSpawnGroup, std::int32_t id);
    // Takes a unit out of the side's lists and formations.
    void RemoveUnit(Unit* unit);
    // The elements merged into a kind, in order; null for a kind that is trained.
    static const std::vector<UnitType>* GetUnitFitTypes(UnitType type);
    bool ShouldCountAsMilitaryPopulation(UnitType type) const;
    void ApplyRiserOverrideForZombies(const UnitOverrides* unitOverridesFromSpawnGroup, Unit* unit);
    void SetOverridesForUnit(Unit* unit, const UnitOverrides* overrides);
    static std::int32_t DetermineSkinLevel(const UnitOverrides* unitOverridesFromSpawnGroup);

    // --- stances and formations (stance.cpp, formation_layout.cpp) ---
    // teamController: the whole army of team player id; otherwise only that player's units of
    // the given kinds (no kinds: only a re-layout). Always true.
    bool Defend(std::int32_t id, const std::vector<UnitType>& types, bool teamController);
    bool Attack(std::int32_t id, const std::vector<UnitType>& types, bool teamController);
    bool Garrison(std::int32_t id, const std::vector<UnitType>& types, bool teamController);
    // Lays out team player id's formation now.
    void UpdateFormation(bool isChange, std::int32_t id);
    void MoveInFormation(float goalX, bool garrison, bool isFollowTheLeader, std::int32_t id,
                         const FormationByStance* formationByStance);
    // The side's defend line (world x).
    float GetDefendPositionX() const;
    float AdjustDefendPositionBehindBarricade(float pos) const;
    // Goal line of an attacking unit, or of team player id without a unit.
    float GetFormationPositionX(std::int32_t id, const Unit* unit) const;
    // One unit behind the castle.
    engine::Vec3 GetGarrisonPosition() const;
    static float GapIfGeneral(bool hadGeneralInThisFormation);
    static float GetYPositionFromRow(std::int32_t row, std::int32_t unitsInColumn);
    // The slant offset of a unit at height y; x is not used.
    float GetXOffsetFromY(float x, float y, const Unit* unit) const;

    // --- per-step update and end of battle (team_update.cpp) ---
    // Formations, average military position, both build queues, castle archers, the AI of
    // every unit nobody steers, the most forward unit and arrow, the periodic re-layout.
    void Update();
    void UpdateAverageMilitaryUnitPosition();
    bool HasLost() const;
    engine::Vec3 GameEndCameraFocus3DPosition() const;
    float GameEndCameraFocusPosition() const { return GameEndCameraFocus3DPosition().x; }

private:
    bool StanceOrder(Stance stance, std::int32_t id, const std::vector<UnitType>& types, bool teamController);
    void ArmyStance(Stance stance, std::int32_t id);
    void KindsStance(Stance stance, std::int32_t id, const std::vector<UnitType>& types);
    void LetGoOfSteeredUnit(std::int32_t id);
    bool OwnSide() const;
    std::int32_t SkinnedCost(UnitType unitType, std::int32_t baseCost, std::int32_t id, bool forRefund) const;
    void RefreshFormationGoal(std::int32_t id);
    void GiveBackUnbuilt(UnitType kind, std::int32_t id);
};

// Shows a tip the first time only, remembering it in the preferences store.
struct InGameTips {
    static platform::PreferencesStore* store;  // set by the app at start-up
    static bool ShowTipOnce(const std::string& tipKey);
};

}  // namespace ardenfall
