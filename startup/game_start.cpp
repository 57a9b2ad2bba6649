/*
 * Brings up a game in a world and returns the session that owns its asset catalog. startGame opens
 * the catalog early, because the skeleton source and the login scene lookup read from it, then
 * sets the preferences store, runs the added hooks, loads user data and registers the login scene
 * before StartScene takes over. The session's destructor takes the catalog out of the global
 * places that point to it, so the session must live as long as the game uses them.
 */
#include "startup/game_start.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_components.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/render/render_fields.h"
#include "platform/catalog/asset_catalog.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/game_prefs.h"
#include "platform/settings/user_dirs.h"
#include "platform/skeleton/bone_follower.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "services/user_data.h"
#include "startup/aa.h"
#include "startup/ardenfall_analytics.h"
#include "startup/cache/asset_cache.h"
#include "startup/cache/icon_library.h"
#include "startup/link_opener.h"
#include "startup/loginscene.h"
#include "startup/logo_manager.h"
#include "startup/sound/sound_manager.h"
#include "startup/sound/sound_settings_data.h"

#ifndef ARDENFALL_CONTENT_DIR
// Fallback when the build does not define a folder; contentDir in the options wins over either.
#define ARDENFALL_CONTENT_DIR ""
#endif

namespace ardenfall {

namespace {

// The session whose catalog the figures read their skeletons from.
const GameSession* skeletonSession = nullptr;

std::vector<GameStartHook>& startHooks() {
    static std::vector<GameStartHook> hooks;
    return hooks;
}

// The interface texts a start loads; the next start (or test) begins without them.
const engine::ResetRegistrar resetTexts("interface texts", [] { platform::Localizer::global().clear(); });

}  // namespace

GameSession::~GameSession() {
    // The data source refers to the catalog, so it must go before catalog_ is destroyed after this
    // body. A newer session's source is left alone.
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
    // Shared, so copies of the returned function use one cache. std::less<> lets find take the
    // string_view without building a string.
    auto decoded = std::make_shared<std::map<std::string, std::shared_ptr<const platform::SkeletonData>, std::less<>>>();
    return [&catalog, decoded](std::string_view address) -> std::shared_ptr<const platform::SkeletonData> {
        if (auto known = decoded->find(address); known != decoded->end()) return known->second;
        auto asset = catalog.loadAssetNow(std::string(address));
        auto data = asset ? asset->get<platform::SkeletonData>() : nullptr;
        // A failed load is not remembered, so the next request tries again.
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

void registerStartupComponents() {
    // The guard is process-wide: a second startGame registers nothing again.
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerRenderComponents();
    engine::registerAudioComponents();
    loginscene::registerComponent();
    SoundManager::registerComponent();
    RegisterSmallServiceComponents();
    registerLogoComponents();
    platform::registerBoneFollower();
}

void AddGameStartHook(GameStartHook hook) {
    if (hook) startHooks().push_back(std::move(hook));
}

std::unique_ptr<GameSession> startGame(engine::World& world, const GameStartOptions& options) {
    namespace fs = std::filesystem;
    world.makeCurrent();
    registerStartupComponents();
    auto session = std::unique_ptr<GameSession>(new GameSession());

    fs::path dataDir = options.dataDir.empty() ? platform::userDataDir() : fs::path(options.dataDir);
    platform::CatalogSettings settings;
    settings.contentDir = options.contentDir.empty() ? std::string(ARDENFALL_CONTENT_DIR) : options.contentDir;
    settings.cacheDir = options.cacheDir.empty() ? (dataDir / "content-cache").string() : options.cacheDir;
    settings.contentServer = options.contentServer;
    session->catalog_ = std::make_unique<platform::AssetCatalog>(settings);
    // Not fatal: the start goes on with the error logged.
    if (!session->catalog_->openError().empty())
        engine::logger("startup")->error("asset catalog: {}", session->catalog_->openError());
    AA::SetCatalog(session->catalog_.get(), settings.contentDir);
    world.scenes().setTemplateResolver(AA::TemplateResolver());
    IconLibrary::Install();
    platform::SkeletonRenderer::setDataSource(skeletonsFrom(*session->catalog_));
    skeletonSession = session.get();
    loadTexts(settings.contentDir);

    // Comes before the hooks and UserData::Load, so both find the store through GamePrefs.
    GamePrefs::setStore(options.prefs);
    SoundSettingsData::ApplyAtStart();
    for (const GameStartHook& hook : startHooks()) hook(options);
    ArdenfallAnalytics::Configure((dataDir / "analytics.jsonl").string(), options.analyticsEnabled);
    AssetCache::installPoolSources();
    UserData::Load();

    // The loading scene comes from the app's own scene list, not from the catalog.
    const std::string address = std::string("Assets/_Scenes/LoginScene") + AA::kSceneExtension;
    // A world that already has the scene keeps its first loader.
    if (!world.scenes().isRegistered("LoginScene")) {
        // The catalog entry gives the file name; without one a fixed path under the content folder
        // is used.
        const auto* entry = session->catalog_->data().find(address);
        const fs::path file = fs::path(settings.contentDir) / (entry ? entry->file : "scenes/LoginScene.scene");
        // The path is captured by value and the file is read only when the loader runs, so a
        // missing or broken file is reported then, not at registration.
        world.scenes().registerScene("LoginScene", address, [file]() -> engine::Result<nlohmann::json> {
            std::ifstream in(file);
            if (!in) return engine::fail(file.string() + ": the loading scene file is missing");
            // The last argument turns exceptions off; bad JSON comes back as a discarded value.
            auto tree = nlohmann::json::parse(in, nullptr, false);
            if (tree.is_discarded()) return engine::fail(file.string() + ": not JSON");
            return tree;
        });
    }
    StartScene::Initialize();
    return session;
}

}  // namespace ardenfall
