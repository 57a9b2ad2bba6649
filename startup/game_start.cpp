#include "startup/game_start.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>

#include <nlohmann/json.hpp>

#include "battle/control/user_interface.h"
#include "battle/core/spells/spell.h"
#include "battle/core/structures/structure_components.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_components.h"
#include "battle/kinds/charge_indicator.h"
#include "engine/audio/audio_components.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/render/render_fields.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "online/fight_back.h"
#include "platform/catalog/asset_catalog.h"
#include "platform/loc/localizer.h"
#include "platform/settings/user_dirs.h"
#include "platform/skeleton/bone_follower.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "progress/achievements_data.h"
#include "progress/campaign_data.h"
#include "progress/shop_data.h"
#include "progress/skin_shop_controller.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "startup/aa.h"
#include "startup/ardenfall_analytics.h"
#include "startup/cache/asset_cache.h"
#include "startup/game_prefs.h"
#include "startup/link_opener.h"
#include "startup/loginscene.h"
#include "startup/logo_manager.h"
#include "startup/resources_init.h"
#include "startup/sound/sound_manager.h"
#include "startup/sound/sound_settings_data.h"

#ifndef ARDENFALL_CONTENT_DIR
#define ARDENFALL_CONTENT_DIR ""
#endif

namespace ardenfall {

namespace {

// The session whose catalog the figures read their skeletons from.
const GameSession* skeletonSession = nullptr;

}  // namespace

GameSession::~GameSession() {
    if (skeletonSession == this) {
        platform::SkeletonRenderer::setDataSource(nullptr);
        skeletonSession = nullptr;
    }
    if (AA::Catalog() == catalog_.get()) {
        AA::Reset();
        AA::SetCatalog(nullptr);
    }
}

namespace {

// Figures read their skeleton when their template is built, so the read is immediate; each
// skeleton is decoded once and shared by every figure of its kind.
platform::SkeletonRenderer::DataSource skeletonsFrom(platform::AssetCatalog& catalog) {
    auto decoded = std::make_shared<std::map<std::string, std::shared_ptr<const platform::SkeletonData>, std::less<>>>();
    return [&catalog, decoded](std::string_view address) -> std::shared_ptr<const platform::SkeletonData> {
        if (auto known = decoded->find(address); known != decoded->end()) return known->second;
        auto asset = catalog.loadAssetNow(std::string(address));
        auto data = asset ? asset->get<platform::SkeletonData>() : nullptr;
        if (data) decoded->emplace(std::string(address), data);
        return data;
    };
}

// The interface texts of the content folder, loaded before the loading scene reads the
// channel's language. A start without them still runs, in term names.
void loadTexts(const std::filesystem::path& contentDir) {
    if (auto loaded = platform::Localizer::global().reloadFolder(contentDir / "texts"); !loaded.ok())
        engine::logger("startup")->error("interface texts: {}", loaded.error());
}

}  // namespace

void registerGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerRenderComponents();
    engine::registerAudioComponents();
    loginscene::registerComponent();
    SoundManager::registerComponent();
    ShopData::registerComponent();
    SkinShopController::registerComponents();
    registerUnitComponents();
    registerStructureComponents();
    MainMenu::registerComponent();
    RegisterSmallServiceComponents();
    registerLogoComponents();
    platform::registerBoneFollower();
    ChargeIndicator::registerComponents();
    // The spell catalogue's template-only items carry the base spell.
    engine::ComponentRegistry::instance().add<Spell>("Spell").field("item", &Spell::item);
}

void resetStartupState() {
    AA::Reset();
    ResourcesInit::Reset();
    AssetCache::Reset();
    SoundManager::Reset();
    SoundSettingsData::Reset();
    ShopData::Reset();
    SkinShopController::Reset();
    UserData::Reset();
    QvCallback::Reset();
    MainMenu::Reset();
    ArdenfallAnalytics::Reset();
    UserInterface::campaignMapLevelSelected = nullptr;
    platform::Localizer::global().clear();
}

std::unique_ptr<GameSession> startGame(engine::World& world, const GameStartOptions& options) {
    namespace fs = std::filesystem;
    world.makeCurrent();
    registerGameComponents();
    auto session = std::unique_ptr<GameSession>(new GameSession());

    fs::path dataDir = options.dataDir.empty() ? platform::userDataDir() : fs::path(options.dataDir);
    platform::CatalogSettings settings;
    settings.contentDir = options.contentDir.empty() ? std::string(ARDENFALL_CONTENT_DIR) : options.contentDir;
    settings.cacheDir = options.cacheDir.empty() ? (dataDir / "content-cache").string() : options.cacheDir;
    settings.contentServer = options.contentServer;
    session->catalog_ = std::make_unique<platform::AssetCatalog>(settings);
    if (!session->catalog_->openError().empty())
        engine::logger("startup")->error("asset catalog: {}", session->catalog_->openError());
    AA::SetCatalog(session->catalog_.get(), settings.contentDir);
    world.scenes().setTemplateResolver(AA::TemplateResolver());
    platform::SkeletonRenderer::setDataSource(skeletonsFrom(*session->catalog_));
    skeletonSession = session.get();
    loadTexts(settings.contentDir);

    GamePrefs::setStore(options.prefs);
    SoundSettingsData::ApplyAtStart();
    InGameTips::store = options.prefs;
    FightBack::store = options.prefs;
    CampaignData::InstallUnitTableServices();
    AchievementsData::InstallBattleHooks();
    ArdenfallAnalytics::Configure((dataDir / "analytics.jsonl").string(), options.analyticsEnabled);
    AssetCache::installPoolSources();
    UserInterface::campaignMapLevelSelected = [] { return CampaignData::campaignMapLevelSelected; };
    UserData::Load();

    // The loading scene comes from the app's own scene list, not from the catalog.
    const std::string address = std::string("Assets/_Scenes/LoginScene") + AA::kSceneExtension;
    if (!world.scenes().isRegistered("LoginScene")) {
        const auto* entry = session->catalog_->data().find(address);
        const fs::path file = fs::path(settings.contentDir) / (entry ? entry->file : "scenes/LoginScene.scene");
        world.scenes().registerScene("LoginScene", address, [file]() -> engine::Result<nlohmann::json> {
            std::ifstream in(file);
            if (!in) return engine::fail(file.string() + ": the loading scene file is missing");
            auto tree = nlohmann::json::parse(in, nullptr, false);
            if (tree.is_discarded()) return engine::fail(file.string() + ": not JSON");
            return tree;
        });
    }
    StartScene::Initialize();
    return session;
}

}  // namespace ardenfall
