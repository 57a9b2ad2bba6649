/*
 * Sells a one-time purchase against the campaign's upgrade points and keeps the result in the
 * preferences store. Buy checks HasBarricade, spends the point through CampaignData and adds to
 * what Gold reads, within one GamePrefs::OneCommit scope. Without a store, both readers fall back
 * to the values of a run that has bought nothing.
 */
#include "frontend/armory/endless_barricade.h"

#include "engine/core/log.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "progress/achievements_data.h"
#include "progress/campaign_data.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

bool EndlessBarricade::HasBarricade() {
    const auto* prefs = GamePrefs::store();
    return prefs && prefs->getInt(kHasBarricadeKey) == 1;
}

std::int32_t EndlessBarricade::Gold() {
    const auto* prefs = GamePrefs::store();
    return prefs ? prefs->getInt(kGoldKey, kStartGold) : kStartGold;
}

bool EndlessBarricade::Buy() {
    platform::PreferencesStore* prefs = GamePrefs::store();
    bool bought = false;
    if (prefs && !HasBarricade()) {
        GamePrefs::OneCommit together;
        if (CampaignData::SpendUpgradePoint()) {
            prefs->setInt(kHasBarricadeKey, 1);
            // Adds to what the run holds: with nothing stored 500 becomes 1000, and a run holding
            // 120 gets 620.
            prefs->setInt(kGoldKey, Gold() + kGoldWithBarricade);
            // The survivors keep the health they have: the nights' record restores none.
            engine::logger("frontend")->info("the endless run has its barricade");
            AchievementsData::Unlock(AchievementsData::AchievementType::ENDLESS_DEAD_BARRICADE);
            (void)prefs->save();
            bought = true;
        }
    }
    SoundManager::PlaySoundUserInterface(bought ? "ArmoryUpgrade" : "Error", 1);
    return bought;
}

}  // namespace ardenfall
