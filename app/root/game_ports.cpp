// The subsystems' answers to what battle code asks of them, where the subsystem already
// keeps the data: the active save slot's mode, the chosen campaign map level and the loading
// overlay's steps. Every other
// question keeps its port's inert answer until its subsystem has the data to give.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "app/root/game_wiring.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/unit_unlocked.h"
#include "battle/control/level.h"
#include "battle/ports/frontend_port.h"
#include "battle/ports/progress_port.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/core/object.h"
#include "frontend/interface_animation.h"
#include "frontend/loading_screen.h"
#include "online/lobby/fight_back_chat.h"
#include "online/lobby/match_fight_back.h"
#include "platform/prefs/game_prefs.h"
#include "progress/achievements_data.h"
#include "progress/achievements_menu.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/global_record.h"
#include "progress/iap.h"
#include "progress/inventory_controller.h"
#include "battle/control/game_controller.h"
#include "progress/screens/chest_menu.h"
#include "progress/screens/deal_panels.h"
#include "progress/screens/select_skin_menu.h"
#include "progress/screens/skin_shop.h"
#include "progress/loot_box_data.h"
#include "progress/screens/shop_screen.h"
#include "progress/shop_data.h"
#include "progress/shop_presenter.h"
#include "progress/sku_price.h"
#include "progress/tuning.h"
#include "services/ads/rewarded_video.h"
#include "services/publisher_port.h"
#include "startup/game_settings.h"

namespace ardenfall {

namespace {

class GameProgressPort : public ProgressPort {
public:
    bool IsInCampaignMode() const override { return CampaignData::IsInCampaignMode(); }
    bool IsInSagaMode() const override { return CampaignData::IsInSagaMode(); }
    bool IsInTournamentMode() const override { return CampaignData::IsInTournamentMode(); }
    std::int32_t CampaignMapLevelSelected() const override { return CampaignData::campaignMapLevelSelected; }
    // --- spells
    std::vector<ItemData> StoreItems() const override {
        return ShopData::data ? ShopData::data->items : std::vector<ItemData>{};
    }
    // --- results
    Difficulty CampaignDifficulty() const override { return CampaignData::difficulty(); }
    std::int32_t GetUnitUnlockedState(UnitType type) const override { return CampaignData::GetUnitUnlockedState(type); }
    void UpdateUnitUnlockedState(UnitType type, std::int32_t state) override {
        CampaignData::UpdateUnitUnlockedState(type, state);
    }
    // --- the store: gems and the inventory (the spell bar's counts are the stored ones)
    void LoadShop() override { ShopLoader::Load(); }
    bool IsShopOpen() const override { return Shop::instance != nullptr; }
    void SetShopOpensOnGemPage(bool value) override { Shop::shouldOpenGemShop = value; }
    bool CanShowNoAdvPay() const override { return InAppBilling::CanShowNoAdvPay(); }
    bool Purchase(const std::string& sku, std::int32_t pos) override { return InAppBilling::Purchase(sku, pos); }
    SkuOffer ShowSkuOffer(const std::string& sku) const override {
        const SkuPrice::Offer o = SkuPrice::Describe(sku);
        return {o.price, o.name, o.shown};
    }
    bool PurchaseSkuOffer(const std::string& sku) override { return SkuPrice::PurchaseSku(sku); }
    std::int32_t GenerateGems(GameType type, std::int32_t levelId, std::int32_t seconds, Difficulty difficulty,
                              bool firstTime) override {
        return GemController::GenerateGems(type, levelId, seconds, difficulty, firstTime);
    }
    // The battle charges a price (leaving a match early) as a negative gift: that is a spend
    // here, refused when it is more than the balance; the gem record itself takes no
    // negative gifts.
    void GiveGems(std::int32_t amount, bool animate, const std::string& analyticsName) override {
        if (amount >= 0)
            GemController::GiveGems(amount, analyticsName, animate);
        else if (amount != std::numeric_limits<std::int32_t>::min())
            GemController::SpendGems(-amount);
    }
    std::int32_t Gems() const override { return GemController::Gems(); }
    // The counters trail the balance while gems fly; the record's load sets them first.
    std::int32_t GemsToDisplay() const override {
        ShopLoader::Load();
        return static_cast<std::int32_t>(std::lround(ShopPresenter::GemsToDisplay()));
    }
    void AwardStars(std::int32_t stars) override { LootBoxData::AwardStars(stars); }
    // --- one-off rewards and results that pay several records
    std::int32_t GetPreferenceInt(const std::string& key) const override {
        const auto* prefs = GamePrefs::store();
        return prefs ? prefs->getInt(key) : 0;
    }
    void SetPreferenceInt(const std::string& key, std::int32_t value) override {
        auto* prefs = GamePrefs::store();
        if (!prefs) return;
        prefs->setInt(key, value);
        if (auto saved = GamePrefs::saveAll(); !saved.ok())
            engine::logger("progress")->warn("saving \"{}\" failed: {}", key, saved.error());
    }
    bool GiveGemsOnce(const std::string& key, std::int32_t amount, bool animate,
                      const std::string& analyticsName) override {
        return GemController::GiveGemsOnce(key, amount, analyticsName, animate);
    }
    void BeginOneCommit() override { held_.push_back(std::make_unique<GamePrefs::OneCommit>()); }
    void EndOneCommit() override {
        if (!held_.empty()) held_.pop_back();
    }
    std::int32_t StarsForWinningTournament() const override { return LootBoxData::StarsForWinningTournament(); }
    std::int32_t StarsForTournamentLevel() const override { return LootBoxData::StarsForTournamentLevel(); }
    std::int32_t GetLevelRewardStar(std::int32_t seconds, Difficulty difficulty, bool firstTime) const override {
        return ShopData::GetLevelRewardStar(seconds, difficulty, firstTime);
    }
    std::int32_t NumberOfItemToDisplay(Item item) const override {
        ShopLoader::Load();
        return ShopPresenter::GetNumberOfItemInInventoryToDisplay(item);
    }
    bool ConsumeItem(Item item) override { return InventoryController::ConsumeItem(item); }
    void GiveItem(Item item, std::int32_t count, bool hasAnimation) override {
        InventoryController::GiveItem(item, count, hasAnimation);
    }
    bool HasAChaosItem() const override { return InventoryController::HasAChaosItem(); }

    // --- saved progress: the active save slot, the global record and the campaign's rules
    std::int32_t CampaignLevel() const override { return CampaignData::level(); }
    std::int32_t CampaignFinishedLevel() const override { return CampaignData::CAMPAIGN_FINISHED_LEVEL; }
    bool IsCampaignFinished() const override { return CampaignData::isCampaignFinished(); }
    bool IsBonusLevelComplete(std::int32_t mapLevel) const override {
        return CampaignData::IsBonusLevelCompleted(mapLevel);
    }
    DifficultyModifiers GetDifficultyModifier() const override { return CampaignData::GetDifficultyModifier(); }
    bool HasShownAttackTip() const override { return CampaignData::hasShownAttackTip(); }
    void SetShownAttackTip() override { CampaignData::hasShownAttackTip(true); }
    bool HasShownDefendTip() const override { return CampaignData::hasShownDefendTip(); }
    void SetShownDefendTip() override { CampaignData::hasShownDefendTip(true); }
    void SaveCampaign() override { CampaignData::Save(); }
    void CampaignNextLevel() override { CampaignData::NextLevel(); }
    // Play time and points are saved at once: a battle's result must not wait for a later save.
    void AddCampaignTime(float seconds) override {
        CampaignData::time(CampaignData::time() + seconds);
        CampaignData::SaveCurSlot(true);
    }
    void AddCampaignTotalTime(float seconds) override {
        CampaignData::totalTime(CampaignData::totalTime() + seconds);
        CampaignData::SaveCurSlot(true);
    }
    std::int32_t UpgradePoints() const override { return CampaignData::upgradePoints(); }
    void AddUpgradePoints(std::int32_t points) override {
        CampaignData::upgradePoints(CampaignData::upgradePoints() + points);
        CampaignData::SaveCurSlot(true);
    }
    float CompletionPercentage() const override { return CampaignData::CompletionPercentage(); }
    bool HaveFinishedCampaignMode(Difficulty difficulty) const override {
        return AchievementsData::HaveFinishedCampaignMode(difficulty);
    }
    void ReportCampaignCompleteAnalyticsAndLeaderboards() override {
        CampaignData::ReportCampaignCompleteAnalyticsAndLeaderboards();
    }
    void SetHasRodurivuTutorial(bool value) override {
        GlobalData::GD().Set(&GlobalData::hasRodurivuTutorial, value);
        CampaignData::Save();
    }
    std::int32_t TowerFinishedLevelnum() const override { return GlobalData::GD().TowerFinishedLevelnum; }
    void SetTowerFinishedLevelnum(std::int32_t levels) override {
        GlobalData::GD().Set(&GlobalData::TowerFinishedLevelnum, levels);
        CampaignData::Save();
    }
    // Only where the archer tutorial still applies; the draw is the engine's (offline level).
    void ChooseLevel3Strategy() override {
        if (!RemoteConfig::Instance() || !GlobalData::GD().hasRodurivuTutorial) return;
        engine::World* world = engine::World::currentOrNull();
        static engine::Random fallback;
        RemoteConfig::ChooseLevel3Strategy(world ? world->random().value() : fallback.value());
    }
    void UnlockSagaFinish(std::int32_t finishedLevels) override { CampaignData::UnlockSagaFinish(finishedLevels); }
    void UpdateBattleFailState(std::int32_t state) override { CampaignData::UpdateBattleFailState(state); }
    std::int32_t BestCampaignProgressOverSaveFiles() const override {
        return CampaignData::BestCampaignProgressOverSaveFiles();
    }
    void SaveCurSlot(bool flush) override { CampaignData::SaveCurSlot(flush); }

    // --- unit unlocks: the kind the slot's newly reached level brings goes to the battle's popup
    bool HasUnitUnlocksToShow() const override { return CampaignData::HasUnitUnlocksToShow(); }
    void QueueUnitUnlocks() override {
        if (!CampaignData::queueUnitUnlock) CampaignData::queueUnitUnlock = QueueInUnlockPopup;
        CampaignData::QueueUnitUnlocks();
    }
    // The running level's first reward, for the campaign's win rules.
    static void GiveRunningLevelsFirstReward() {
        const Level* level = Level::Instance;
        if (!level || level->rewards.empty()) return;
        LootBoxData::LootBoxItem::FromLevelReward(level->rewards.front()).GiveToUser("LevelReward", true);
    }
    // The popup has panels for these kinds only; any other is not queued (logged).
    static void QueueInUnlockPopup(UnitType kind) {
        using Shown = UnitUnlocked::UnitType;
        switch (kind) {
            case UnitType::ARCHER: UnitUnlocked::AddUnitToUnlock(Shown::ARCHER); return;
            case UnitType::CASTLE_ARCHER: UnitUnlocked::AddUnitToUnlock(Shown::CASTLE_ARCHER); return;
            case UnitType::ZAZEVOVARO: UnitUnlocked::AddUnitToUnlock(Shown::ZAZEVOVARO); return;
            case UnitType::RARUZEZE: UnitUnlocked::AddUnitToUnlock(Shown::RARUZEZE); return;
            case UnitType::DORURURU: UnitUnlocked::AddUnitToUnlock(Shown::DORURURU); return;
            case UnitType::GIANT: UnitUnlocked::AddUnitToUnlock(Shown::GIANT); return;
            default: engine::logger("progress")->warn("no unlock panel for unit kind {}", static_cast<int>(kind));
        }
    }

private:
    std::vector<std::unique_ptr<GamePrefs::OneCommit>> held_;
};

// The battle scene is prepared behind the loading overlay, which counts its steps.
class GameFrontendPort : public FrontendPort {
public:
    void LoadingResources(const std::string& details, const std::function<void()>& action,
                          const std::function<void()>& onFinished) override {
        LoadingScreen::LoadingResources(details, action, onFinished);
    }
    void IncStep() override { LoadingScreen::IncStep(); }
    void ShowLoadingOverlay() override { LoadingScreen::Show(); }
    void StartFadeOut() override {
        engine::Object* fade = engine::World::current().findWithTag(FadeOutIn::kTag);
        if (auto* f = fade ? fade->getComponent<FadeOutIn>() : nullptr) f->StartFadeOut();
    }
    void FadeIn() override {
        engine::Object* fade = engine::World::current().findWithTag(FadeOutIn::kTag);
        if (auto* f = fade ? fade->getComponent<FadeOutIn>() : nullptr) f->FadeIn();
    }
    // --- results
    // The load runs as a routine of the overlay, which outlives the scene it replaces (and
    // waits for the overlay when the start-up is still creating it).
    void LoadScene(const std::string& sceneName) override { LoadingScreen::LoadLevelAsync(sceneName, false, 0.25f); }
    void SetShopReadyRedirectsToArmory(bool value) override {
        Shop::IsReadyButtonRedirectingToArmoryForEndlessGhouls = value;
    }
};

}  // namespace

void InstallGamePorts() {
    // The achievements screen leaves through the loading overlay, like every menu.
    AchievementsMenu::loadScene = [](const std::string& scene) { Frontend().LoadScene(scene); };
    // A replay played from the lobby's list opens the battle through the overlay as well.
    lobby::MatchFightBack::loadScene = [](const std::string& scene) {
        Frontend().LoadScene(scene);
        return true;
    };
    // Shared replays travel over the development chat socket until the social chat comes.
    AddSettingsHook([](const platform::Settings& settings) {
        lobby::FightBackChat::Configure(lobby::FightBackChat::UrlOf(settings));
    });
    // The shop leaves through the loading overlay too, and knows where it was entered from.
    Shop::loadScene = [](const std::string& scene) { Frontend().LoadScene(scene); };
    Shop::previousLevel = [] { return LoadingScreen::previousLevel; };
    // Over a battle the in-game shop put the overlay up; a loaded scene's own load hides it.
    Shop::hideLoadingScreen = [](bool overBattle) {
        LoadingScreen::HideLoadingScreen();
        if (overBattle) LoadingScreen::Hide();
    };
    // The shop's banner goes to the installed ad network, where the channel allows banners
    // and the player has not bought them away.
    Shop::bannersAllowed = [] {
        return Publisher().IsSupportOnlyAfterCheckOfNoRewardAdv() && !InAppBilling::HasDisabledAds;
    };
    Shop::showBanner = [](std::int32_t place, std::int32_t delayMs, std::int32_t mode) {
        RewardedVideos().ShowBanner(place, delayMs, mode);
    };
    SkinShop::loadScene = [](const std::string& scene) { Frontend().LoadScene(scene); };
    SkinShop::previousScene = [] { return LoadingScreen::previousLevel; };
    ChestMenu::loadScene = [](const std::string& scene) { Frontend().LoadScene(scene); };
    DealPanel::loadScene = [](const std::string& scene) { Frontend().LoadScene(scene); };
    SelectSkinMenu::loadScene = [](const std::string& scene) { Frontend().LoadScene(scene); };
    // The win screen's reward panel reads the finished level's gems.
    LevelRewardPanel::rewardGems = [] { return GameController::rewardgems(); };
    LevelRewardPanel::clearTulProgress = [] { GameController::tulprocess() = 0.0f; };
    static GameProgressPort progress;
    InstallProgressPort(&progress);
    // A won campaign level pays the running level's first reward while a battle runs.
    CampaignData::battleRunning = [] { return Hud::Instance != nullptr; };
    CampaignData::giveFirstLevelReward = &GameProgressPort::GiveRunningLevelsFirstReward;
    static GameFrontendPort frontend;
    InstallFrontendPort(&frontend);
}

}  // namespace ardenfall
