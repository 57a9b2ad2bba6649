/*
 * Makes the battle's control, HUD and result components known to the registry, so that templates
 * can name them. It also installs two hooks: the answers the opponent's AI asks of the interface,
 * and what happens when the other player is gone from a match. In that case the level takes over
 * the other side first, and the match's fight-back record then notes the frame and the team.
 */
#include "battle/control/register_control.h"

#include "battle/ai/personality.h"

#include "battle/control/archer_predicted_arrow_path.h"
#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/archer_controls.h"
#include "battle/control/hud/endless_ghouls_sign_post.h"
#include "battle/control/hud/fight_back_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/control/user_interface.h"
#include "battle/control/select_skill_casting_point.h"
#include "battle/control/level.h"
// --- level
#include "battle/control/game_ads_listener.h"
#include "battle/control/game_background_music.h"
#include "battle/control/in_game_shop.h"
#include "battle/control/hud/difficulty_display.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/hud/statue_alert.h"
#include "battle/control/hud/unit_unlocked.h"

// --- results
#include "battle/control/end_of_game_gems_reward.h"
#include "battle/control/win_menu.h"
// --- small components
#include "battle/control/small_components.h"
// --- team AI
#include "battle/core/match/fight_back.h"
#include "battle/core/match/match_manager.h"
// --- selection
#include "battle/core/units/unit.h"

namespace ardenfall {

// Calling it again assigns the same match handler anew, so that handler does not pile up.
void RegisterControlComponents() {
    Level::registerComponents();
    Personality::registerComponents();
    // Hands over pointers to static objects that look up the HUD and the level when asked, so
    // neither has to exist yet.
    InstallPersonalityAnswers();
    GameController::registerComponents();
    GameCamera::registerComponents();
    Hud::registerComponents();
    Controls::registerComponents();
    Joystick::registerComponents();
    ArcherControls::registerComponents();
    ArcherPredictedArrowPath::registerComponents();
    HudInventory::registerComponents();
    EndlessGhoulsSignPost::registerComponents();
    FightBackController::registerComponents();  // with the replay level and the loop-back match
    UserInterface::registerComponents();
    SelectSkillCastingPoint::registerComponents();
    // --- level
    GameBackgroundMusic::registerComponents();
    GameAdsListener::registerComponents();
    InGameShopHost::registerComponents();
    StartOfGameScroll::registerComponents();
    UnitUnlocked::registerComponents();
    DifficultyDisplay::registerComponents();
    StatueAlert::registerComponents();
    // --- results
    WinMenu::registerComponents();
    EndOfGameGemsReward::registerComponents();
    // --- small components
    RegisterSmallComponents();
    // --- team AI: when the other player leaves a match, the computer takes their side.
    MatchManager::onRelayExhausted = [](std::int32_t localTeamId) {
        auto* level = dynamic_cast<Level*>(Battle::CurrentLevel());
        // When the level refuses the takeover nothing is recorded, so the record does not name a
        // takeover that did not happen.
        if (!level || !level->TakeOverOtherSide(localTeamId)) return;
        // The replay brings the computer in after the same logic frame.
        MatchManager& match = MatchManager::instance();
        // Recorded only while no fight-back is being played and only while the frame is still
        // negative, meaning unset. The first takeover therefore stays in the record.
        if (match.fightBack && !match.isFightBack && match.fightBack->takeOverFrame < 0) {
            match.fightBack->takeOverFrame = match.frameid;
            // The side taken over is the one opposite the local player: local team 1 gives -1, and
            // any other value gives 1.
            match.fightBack->takeOverTeam = localTeamId == 1 ? -1 : 1;
        }
    };
}

}  // namespace ardenfall
