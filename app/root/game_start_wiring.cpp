// What the layers above start-up add to the game's start: their component types, their
// share of the settings, the stores and answers each start connects, and the start-up data
// steps the main menu awaits. Start-up runs all of it through its own hooks, at the places
// where it used to name these layers itself.
#include "app/root/game_wiring.h"

#include <exception>
#include <memory>

#include "battle/control/register_control.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/loadout_settings.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/status_synchronization.h"
#include "battle/core/register_core.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/tables/unit_table_files.h"
#include "battle/core/tables/unit_table_services.h"
#include "battle/core/tables/unit_unlock_data.h"
#include "battle/kinds/register_kinds.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "frontend/armory/armory_menu.h"
#include "frontend/armory/register_armory.h"
#include "frontend/campaign_map/register_campaign_map.h"
#include "modes/screens/register_mode_screens.h"
#include "social/register_social.h"
#include "frontend/main_menu.h"
#include "frontend/pointer_behaviours.h"
#include "frontend/register_frontend.h"
#include "online/armory/register_armory.h"
#include "online/match_config.h"
#include "online/profile/match_data.h"
#include "online/relay_client/relay_client.h"
#include "progress/armory_team_record.h"
#include "progress/campaign_data.h"
#include "progress/deal_data.h"
#include "progress/iap.h"
#include "progress/screens/inert_store_pieces.h"
#include "progress/screens/register_screens.h"
#include "online/register_online.h"
#include "progress/register_progress.h"
#include "modes/register_modes.h"
#include "modes/tutorial.h"
#include "progress/screens/shop_screen.h"
#include "progress/shop_data.h"
#include "progress/skin_shop_controller.h"
#include "services/ads/http_rewarded_video.h"
#include "services/ads/rewarded_video.h"
#include "services/gconfig_data.h"
#include "services/qv_callback.h"
#include "startup/game_settings.h"
#include "startup/game_start.h"
#include "startup/resources_init.h"

namespace ardenfall {

namespace {

// Each start: the stores of the tips and the replays, the unit tables, the progress answers
// the unit tables and the battle read (achievements reach the battle through its hooks).
void ConnectStart(const GameStartOptions& options) {
    InGameTips::store = options.prefs;
    FightBack::store = options.prefs;
    // A replay's id starts with the online user id, a public name of the player's data.
    FightBack::userId = [] { return MatchData::Instance().userId; };
    CampaignData::InstallUnitTableServices();
    // The unit tables the battle, the HUD and the armory read: costs, build times, unlocks.
    // A table that cannot be read leaves the game running without it (builds are refused).
    try {
        UnitUnlockData::InitUnitUnlockData();
        UnitLockData::InitUnitUnlockData();
    } catch (const std::exception& e) {
        engine::logger("startup")->error("{}", e.what());
    }
    // The login's preload fills them again only while they are empty; a table that does not
    // read is told once more and the game goes on without it.
    auto unitTable = [](void (*init)()) {
        return [init] {
            try {
                init();
            } catch (const std::exception& e) {
                engine::logger("startup")->error("{}", e.what());
            }
        };
    };
    GConfigdata::preloadSteps.initUnitUnlockData = unitTable([] {
        if (UnitUnlockData::UnitConfdataDic.empty()) UnitUnlockData::InitUnitUnlockData();
    });
    GConfigdata::preloadSteps.initUnitLockData = unitTable([] {
        if (UnitLockData::UnitConfdataDic.empty()) UnitLockData::InitUnitUnlockData();
    });
    UserInterface::campaignMapLevelSelected = [] { return CampaignData::campaignMapLevelSelected; };
    // --- shop: the gem record and the armory's team record are read before any screen can
    // give or spend (a first start stores both).
    ShopLoader::Load();
    TeamSaveData::Instance();
}

// The battle's share of the settings: the unit tables' folder, the bounds on what other
// devices send, and the channel answers of the unit tables.
void ApplyModeSettings(const platform::Settings& settings) {
    Tutorial::friendlyAiAfterFinish = settings.test.tutorialFriendlyAi;
}

void ApplyBattleSettings(const platform::Settings& settings) {
    SetUnitTablesDirectory(settings);

    MatchManager& match = MatchManager::instance();
    match.frameCommandLimits = FrameCommandLimitsFromSettings(settings);
    match.loadoutLimits = LoadoutLimitsFromSettings(settings);
    StatusSynchronization::instance().limits = SnapshotLimitsFromSettings(settings);

    // Only the channel answers are ours; whatever a layer installed for the rest stays.
    UnitTableServices services = UnitTableServices::Current();
    services.channel = [] { return QvCallback::Channel; };
    services.isDeveloperBuild = [developer = settings.channel.developerBuild] {
        return developer || QvCallback::IsDebug() || QvCallback::IsEditor();
    };
    UnitTableServices::Install(std::move(services));
}

// The store's share of the settings: where payments go.
void ApplyStoreSettings(const platform::Settings& settings) {
    InAppBilling::settings.serverUrl = settings.store.serverUrl;
    InAppBilling::settings.wallet = settings.store.wallet;
    // The pop-up ad keeps the partner's page; nothing opens it.
    PopupAd::ANDROID_LINK = PopupAd::IOS_LINK = settings.publisher.popupAdUrl;
}

// The ad network's share: rewarded videos play on the network at the settings' address (none
// when it is empty). A new address replaces the network; a video pending on the old one ends.
void ApplyAdSettings(const platform::Settings& settings) {
    static std::unique_ptr<HttpRewardedVideo> videos;
    if (videos && videos->options().serverUrl == settings.ads.serverUrl) return InstallRewardedVideoPort(videos.get());
    InstallRewardedVideoPort(nullptr);
    videos.reset();
    if (settings.ads.serverUrl.empty()) return;
    HttpRewardedVideo::Options options;
    options.serverUrl = settings.ads.serverUrl;
    options.requestTimeoutMs = settings.limits.httpTimeoutMs > 0 ? settings.limits.httpTimeoutMs : 5000;
    videos = std::make_unique<HttpRewardedVideo>(options);
    InstallRewardedVideoPort(videos.get());
}

// The menus' share: the address the mode panel's links name.
void ApplyMenuSettings(const platform::Settings& settings) { LinkButton::settingUrl = settings.channel.linkUrl; }

// With the shop data in: the deal, the order book, and the payments the store still holds
// for us (a success that came while the game was down is granted now, once).
engine::Task<> SettleStoreOrders() {
    DealData::Load();
    InAppBilling::init();
    InAppBilling::Reconcile();
    co_return;
}

// The shop data, then the skin shop: the first start-up data steps, ahead of any a mode adds.
void AddShopStartSteps() {
    auto& steps = ResourcesInit::moreStartSteps;
    steps.insert(steps.begin(), {[] { return ShopData::Load(); }, [] { return SkinShopController::Instance().Init(); },
                                 [] { return SettleStoreOrders(); }});
    auto& checks = ResourcesInit::moreLoadChecks;
    checks.insert(checks.begin(),
                  {[] { return SkinShopController::Instance().IsLoadEnd(); }, [] { return ShopData::IsLoadEnd(); }});
}

// The client the game plays online with: our relay client at the settings' relay address.
// Without an address MatchConfig::Init fails and the lobby stays offline rather than
// pretending to be matched.
ServiceClientFactory GameServiceClientFactory(const platform::Settings& settings) {
    if (settings.multiplayer.relayAddress.empty()) return {};
    return relayClientFactory(settings);
}

void ApplyServiceSettings(const platform::Settings& settings) {
    MatchConfig::clientFactory = GameServiceClientFactory(settings);
}

}  // namespace

// One registration point per folder, lower layers first.
void registerGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    registerStartupComponents();
    RegisterCoreComponents();
    RegisterKindComponents();
    RegisterControlComponents();
    RegisterProgressComponents();
    RegisterModeComponents();
    RegisterStoreScreens();
    RegisterFrontendComponents();
    RegisterArmoryCards();
    RegisterArmoryComponents();
    RegisterCampaignMapComponents();
    RegisterModeScreenComponents();
    RegisterStoreScreenComponents();
    RegisterOnlineComponents();
    RegisterSocialComponents();
}

void InstallGameStartWiring() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    AddSettingsHook(ApplyBattleSettings);
    AddSettingsHook(ApplyModeSettings);
    AddSettingsHook(ApplyStoreSettings);
    AddSettingsHook(ApplyFrontendSettings);
    AddSettingsHook(ApplyMenuSettings);
    AddSettingsHook(ApplyAdSettings);
    InstallGameAdWiring();
    // The armory's developer keys change saved progress: developer mode or the editor only.
    ArmoryMenu::developerKeysAllowed = [] { return UserInterface::IsInDevMode() || QvCallback::IsEditor(); };
    AddGameStartHook(ConnectStart);
    MainMenu::loadOnlineProfile = [] { MatchData::Instance(); };
    AddSettingsHook(ApplyServiceSettings);
    AddShopStartSteps();
    // The start connects it; without a start the battle has no campaign map to ask.
    engine::RegisterReset("campaign map level answer", [] { UserInterface::campaignMapLevelSelected = nullptr; });
}

}  // namespace ardenfall
