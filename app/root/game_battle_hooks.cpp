/*
 * Forwards the battle's questions and commands to global objects: the interface, the HUD, the
 * saved progress, the tournament and the skin shop. The interface and the HUD may be absent, so
 * their pointers are read again on every call, and absence becomes false, null, an empty optional
 * or no action. The progress and shop calls have no such fallback. The hooks hold no fields, so
 * each answer reflects the state at the time of the call. The battle reaches them through the one
 * instance registered at the bottom.
 */
#include "app/root/game_battle_hooks.h"

#include "app/root/game_wiring.h"
#include "battle/control/hud/hud.h"
#include "battle/control/user_interface.h"
#include "modes/tournament/tournament_data.h"
#include "progress/achievements_data.h"
#include "progress/campaign_data.h"
#include "progress/skin_shop_controller.h"

namespace ardenfall {

namespace {

using engine::Present;

// The battle's achievements are cast straight to the record's: every one must keep its number.
#define ARDENFALL_SAME_ACHIEVEMENT_(name, number)                                                 \
    static_assert(static_cast<std::int32_t>(AchievementsData::AchievementType::name) == (number), \
                  "BattleAchievement::" #name " is numbered differently from the achievement record");
// Checked at compile time for each entry in the list, so renumbering one enum alone stops the
// build instead of unlocking the wrong achievement.
ARDENFALL_BATTLE_ACHIEVEMENTS(ARDENFALL_SAME_ACHIEVEMENT_)
#undef ARDENFALL_SAME_ACHIEVEMENT_

}  // namespace

bool GameBattleHooks::HasInterface() const { return UserInterface::instance != nullptr; }

bool GameBattleHooks::ShowsUnitController() const {
    return UserInterface::instance && UserInterface::instance->ShouldShowUnitController();
}

Unit* GameBattleHooks::SteeredUnit() const {
    return UserInterface::instance ? UserInterface::instance->UnitSelected() : nullptr;
}

void GameBattleHooks::SteerUnit(Unit* unit) {
    if (UserInterface::instance) UserInterface::instance->UnitSelected(unit);
}

// A null interface converts to a null StanceMemory, so callers must be ready for null here.
StanceMemory* GameBattleHooks::Stances() { return UserInterface::instance; }

void GameBattleHooks::ClearMoveMark() {
    if (UserInterface::instance) UserInterface::instance->shouldMarkMove = false;
}

void GameBattleHooks::HudLogicFrame() {
    if (Hud* hud = Hud::Instance) hud->UpdateLogic();
}

void GameBattleHooks::HudFixedStep() {
    Hud* hud = Hud::Instance;
    if (!hud) return;
    for (Controls* c : hud->ControlPanels()) {
        // An inactive panel is skipped together with its joystick, so neither advances while
        // hidden.
        if (!Present(c) || !c->gameObject().activeInHierarchy()) continue;
        // The joystick steps before its panel, so the panel's logic runs after this step's stick
        // update.
        if (Present(c->joystick)) c->joystick->FixedUpdateLogic();
        c->FixedUpdateLogic();
    }
    // Runs once per step after the panels, even when none of them was active.
    hud->UpdateHud();
}

std::optional<float> GameBattleHooks::HudLowerEdge() const {
    // No HUD and no boundary both give an empty optional, which a caller can tell apart from an
    // edge at 0.
    if (!Hud::Instance || !Hud::Instance->hudBoundary) return std::nullopt;
    return Hud::Instance->HudBoundaryLowerEdge();
}

void GameBattleHooks::ShowBuildRefusal(BuildRefusal what) {
    if (Hud* hud = Hud::Instance) hud->ShowBuildRefusal(what);
}

void GameBattleHooks::UnlockAchievement(BattleAchievement achievement) {
    AchievementsData::Unlock(static_cast<AchievementsData::AchievementType>(achievement));
}

// The chosen avatar, by the same numbers the battle rules know.
AvatarType GameBattleHooks::TournamentAvatar() const {
    return static_cast<AvatarType>(TournamentData::GetAvatarType());
}
bool GameBattleHooks::IsInTournamentMode() const { return CampaignData::IsInTournamentMode(); }

Difficulty GameBattleHooks::OfflineDifficulty() const { return CampaignData::difficulty(); }

std::int32_t GameBattleHooks::CampaignMapLevel() const { return CampaignData::campaignMapLevelSelected; }

std::int32_t GameBattleHooks::UpgradeLevel(std::string_view key) const { return CampaignData::GetUpgradeLevel(key); }

Skin* GameBattleHooks::EmptySkin() { return SkinShopController::Instance().None(); }

// The statue's skin is a statue skin: the level stands its statue and reads its bonuses.
Skin* GameBattleHooks::CurrentSkin(UnitType kind) {
    SkinShopController& shop = SkinShopController::Instance();
    return kind == UnitType::STATUE ? shop.GetCurrentBaseSkin(kind) : shop.GetCurrentSkin(kind);
}

Skin* GameBattleHooks::SkinOfChoice(UnitType kind, const SkinChoice& choice) {
    return SkinShopController::Instance().SkinFromChoice(kind, choice);
}

void InstallGameBattleHooks() {
    // Static because the installed pointer must outlive this call; calling again installs the same
    // object.
    static GameBattleHooks hooks;
    InstallBattleHooks(&hooks);
}

}  // namespace ardenfall
