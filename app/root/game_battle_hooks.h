#pragma once
// The battle's hooks as the game answers them: the battle interface (UserInterface), the
// HUD (Hud), the saved progress (CampaignData, AchievementsData) and the skin store
// (SkinShopController). Tests derive from it to change one answer and keep the rest.
#include "battle/core/battle_hooks.h"

namespace ardenfall {

class GameBattleHooks : public BattleHooks {
public:
    bool HasInterface() const override;
    bool ShowsUnitController() const override;
    Unit* SteeredUnit() const override;
    void SteerUnit(Unit* unit) override;
    StanceMemory* Stances() override;
    void ClearMoveMark() override;

    void HudLogicFrame() override;
    void HudFixedStep() override;
    std::optional<float> HudLowerEdge() const override;
    void ShowBuildRefusal(BuildRefusal what) override;

    void UnlockAchievement(BattleAchievement achievement) override;
    // No tournament record gives an avatar yet: the base's NONE stands.
    AvatarType TournamentAvatar() const override;
    bool IsInTournamentMode() const override;
    Difficulty OfflineDifficulty() const override;
    std::int32_t CampaignMapLevel() const override;
    std::int32_t UpgradeLevel(std::string_view key) const override;

    Skin* EmptySkin() override;
    Skin* CurrentSkin(UnitType kind) override;
    Skin* SkinOfChoice(UnitType kind, const SkinChoice& choice) override;
};

}  // namespace ardenfall
