#pragma once
// What the battle rules ask of the layers above them: the local battle interface, the HUD,
// the player's progress (achievements, tournament, campaign, upgrades) and the skin store.
// The game installs its answers at start-up; until it does, and with InstallBattleHooks(nullptr),
// every question gets the inert answer of this base class: no interface and no HUD, nothing
// unlocked, no tournament, difficulty NORMAL, upgrade level 0 and the empty skin.
#include <cstdint>
#include <optional>
#include <string_view>

#include "battle/core/fwd.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

// The offline difficulty of the active save slot.
enum class Difficulty : std::int32_t { NORMAL = 0, HARD = 1, INSANE = 2 };

// The tournament avatars the build rules look at, numbered as the tournament record numbers them.
enum class AvatarType : std::int32_t {
    NONE = 0,
    MINER = 1,
    ZAZEVOVARO = 2,
    RODURIVU = 3,
    RARUZEZE = 4,
    DORURURU = 5,
    GIANT = 6
};

// The achievements a battle can unlock, numbered as the achievement record numbers them.
// One list: the enumeration below and the check of every number where the hooks cast it.
#define ARDENFALL_BATTLE_ACHIEVEMENTS(X) \
    X(FIRST_KILL_AS_ZAZEVOVARO, 3) \
    X(FIRST_KILL_AS_ARCHER, 4) \
    X(FIRST_KILL_AS_RARUZEZE, 5) \
    X(FIRST_KILL_AS_DORURURU, 6) \
    X(FIRST_KILL_AS_GIANT, 7) \
    X(DAMAGE_FROM_BEHIND, 8) \
    X(THROW_A_SPEAR, 9) \
    X(SWORD_JUMP, 10) \
    X(DROP_OFF_GOLD, 11) \
    X(MAX_POPULATION, 12) \
    X(EIGHT_MINERS, 13) \
    X(PHALANX, 14) \
    X(ARCHER_CLAN, 15) \
    X(ENDLESS_DEAD_KILL_TUL_WITH_USER, 38)
enum class BattleAchievement : std::int32_t {
#define ARDENFALL_ACHIEVEMENT_ENTRY_(name, number) name = number,
    ARDENFALL_BATTLE_ACHIEVEMENTS(ARDENFALL_ACHIEVEMENT_ENTRY_)
#undef ARDENFALL_ACHIEVEMENT_ENTRY_
};

// Which HUD display a refused build points at.
enum class BuildRefusal { GOLD, POPULATION };

class BattleHooks {
public:
    BattleHooks() = default;
    BattleHooks(const BattleHooks&) = delete;
    BattleHooks& operator=(const BattleHooks&) = delete;
    virtual ~BattleHooks() = default;

    // --- the local battle interface
    // Whether a battle interface exists; units skip their battle steps without one.
    virtual bool HasInterface() const { return false; }
    // Whether the interface may show the single-unit controller.
    virtual bool ShowsUnitController() const { return false; }
    // The local player's steered unit on the device's own side; SteerUnit(nullptr) lets it go.
    virtual Unit* SteeredUnit() const { return nullptr; }
    virtual void SteerUnit(Unit* unit) {}
    // The stance controls' memory; null without an interface.
    virtual StanceMemory* Stances() { return nullptr; }
    // Stops drawing the move marker (a general starts a command).
    virtual void ClearMoveMark() {}

    // --- the HUD
    // The HUD's part of the logic frame, before the build buttons.
    virtual void HudLogicFrame() {}
    // The HUD's part of the fixed step: the active control panels (each stick first), then the HUD.
    virtual void HudFixedStep() {}
    // The world y that statue and tower health bars stay under; none without a bound.
    virtual std::optional<float> HudLowerEdge() const { return std::nullopt; }
    // A build refused for gold or population: the display's "NotEnough" animation.
    virtual void ShowBuildRefusal(BuildRefusal what) {}

    // --- the player's progress
    virtual void UnlockAchievement(BattleAchievement achievement) {}
    virtual AvatarType TournamentAvatar() const { return AvatarType::NONE; }
    virtual bool IsInTournamentMode() const { return false; }
    virtual Difficulty OfflineDifficulty() const { return Difficulty::NORMAL; }
    // The level chosen on the campaign map; 0 for none.
    virtual std::int32_t CampaignMapLevel() const { return 0; }
    // The active save slot's level of an upgrade key.
    virtual std::int32_t UpgradeLevel(std::string_view key) const { return 0; }
    // The endless-ghouls run has a barricade waiting for its next night, and using it up.
    virtual bool EndlessGhoulsHasBarricade() const { return false; }
    virtual void ClearEndlessGhoulsBarricade() {}

    // --- skins
    // The skin with every flag off and no attachments; never null.
    virtual Skin* EmptySkin();
    // The skin the player has chosen for a kind in the shop.
    virtual Skin* CurrentSkin(UnitType kind) { return EmptySkin(); }
    // A match loadout's choice as the kind's skin record.
    virtual Skin* SkinOfChoice(UnitType kind, const SkinChoice& choice) { return EmptySkin(); }
};

// The installed hooks, else the inert base.
BattleHooks& Hooks();
// Null puts the inert base back. The hooks must outlive their installation.
void InstallBattleHooks(BattleHooks* hooks);

}  // namespace ardenfall
