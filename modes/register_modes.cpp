/*
 * Registers the game modes' components by calling each mode's own registration in turn. Nothing
 * here guards against a second run, so a repeated call reaches each of them again and they must
 * cope with it themselves.
 */
#include "modes/register_modes.h"

#include "modes/campaign/giant/register_giant_levels.h"
#include "modes/campaign/register_campaign_levels.h"
#include "modes/comic_book_cut_scene_events.h"
#include "modes/endless/register_endless.h"
#include "modes/rodurivu_tutorial.h"
#include "modes/saga/register_saga.h"
#include "modes/tournament/tournament_levels.h"
#include "modes/tower/register_tower.h"
#include "modes/tutorial.h"

namespace ardenfall {

void RegisterModeComponents() {
    Tutorial::registerComponents();
    ZazevovaroLevelRodurivuTutorial::registerComponents();
    ComicBookCutSceneEvents::registerComponents();
    RegisterCampaignLevels();
    RegisterGiantBossLevels();
    RegisterTowerLevels();
    RegisterSagaLevels();
    RegisterEndlessLevels();
    RegisterTournamentLevels();
}

}  // namespace ardenfall
