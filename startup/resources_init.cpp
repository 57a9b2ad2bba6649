/*
 * Keeps one persistent object that runs start-up work and per-frame jobs. InitResourceGo creates
 * it, awake starts the preload list, and update does the one-time setup, runs actions and then
 * drains actionKeys. The instance pointer, setup flag and load count are static and cleared by
 * Reset, while StartInit and IsLoadEnd work through step and check lists that Reset leaves alone.
 */
#include "startup/resources_init.h"

#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "platform/catalog/asset_catalog.h"
#include "startup/aa.h"
#include "startup/cache/asset_cache.h"
#include "startup/frame_rate_counter.h"
#include "startup/sound/menu_music.h"

namespace ardenfall {

namespace {
const engine::ResetRegistrar reset("ResourcesInit", &ResourcesInit::Reset);
}  // namespace

void ResourcesInit::InitResourceGo() {
    // A pointer to a destroyed instance counts as none, so a new object is made; otherwise a
    // repeated call does nothing.
    if (ins && !ins->isDestroyed()) return;
    engine::Object& go = engine::Object::create("ResourcesInit");
    ins = &go.addComponent<ResourcesInit>();
    engine::Object::dontDestroyOnLoad(&go);
}

void ResourcesInit::awake() {
    if (AA::DebugFlag) addComponent<FPSInfo>();
    InitLoad();
}

void ResourcesInit::onDestroy() {
    if (ins == this) ins = nullptr;
}

void ResourcesInit::Reset() {
    ins = nullptr;
    DataInited = false;
    loadedCount = 0;
}

void ResourcesInit::InitDataInUpdate() {
    if (DataInited) return;
    // The flag is static, so a replacement instance does not repeat this setup until Reset clears
    // it.
    DataInited = true;
    MenuMusic::Init();
    AssetCache::Init();
}

void ResourcesInit::update() {
    InitDataInUpdate();
    if (!actions.empty()) {
        // The length is read again at every step: an action added during the pass runs in it.
        for (std::size_t i = 0; i < actions.size(); ++i) {
            if (!actions[i]) continue;
            // Runs a copy, because an action that adds another can make the vector reallocate and
            // move the stored callable while it is executing.
            InvolkeAction action = actions[i];
            if (action()) actions[i] = nullptr;
        }
        for (auto it = actions.begin(); it != actions.end(); ++it)
            if (!*it) {
                // erase invalidates the iterator, so the loop has to stop here. If three actions
                // finish in one pass, their slots go over three frames, and the pass above skips
                // the empty ones meanwhile.
                actions.erase(it);
                break;  // one empty slot per frame
            }
    }
    while (!actionKeys.empty()) {
        // The entry is taken out before its call, so the callback can queue more; those run in
        // this same frame, in order.
        auto entry = std::move(actionKeys.front());
        actionKeys.erase(actionKeys.begin());
        if (entry.first) entry.first(entry.second);
    }
}

void ResourcesInit::setAction(InvolkeAction action) {
    // Drops whatever is still queued, finished or not, whereas addAction keeps it.
    actions.clear();
    actions.push_back(std::move(action));
}

void ResourcesInit::addAction(InvolkeAction action) { actions.push_back(std::move(action)); }

void ResourcesInit::perload(const std::string& key) { startRoutine(AA::PreDownLoadAsset(key, nullptr, nullptr, false)); }

engine::Task<> ResourcesInit::StartInit() {
    // The list must not change during the waits, since the loop holds iterators into it.
    for (auto& step : moreStartSteps) {
        if (!step) continue;
        auto more = step();
        co_await more;
    }
}

bool ResourcesInit::IsLoadEnd() {
    // Empty slots are ignored, and an empty list counts as loaded.
    for (auto& check : moreLoadChecks)
        if (check && !check()) return false;
    return true;
}

void ResourcesInit::InitLoad() { PreLoad(); }

void ResourcesInit::PreLoad() { preLoadAll().detach(); }

// Single assets and scenes are started without waiting, while a label holds up the entries after
// it until it has loaded. A label adds one to loadedCount however many assets it brings: five
// items still count as 1.
engine::Task<> ResourcesInit::preLoadAll() {
    for (const auto& [address, kind] : resources) {
        if (kind == 0) {
            AA::LoadAsset<engine::Object>([](engine::Object* o) {
                if (o) ++loadedCount;
            }, address);
        } else if (kind == 1) {
            std::function<void(std::vector<engine::Object*>)> count = [](std::vector<engine::Object*> items) {
                if (!items.empty()) ++loadedCount;
            };
            auto load = AA::LoadAssetsWait<engine::Object>(count, address, false);
            co_await load;
        } else if (kind == 2) {
            auto* catalog = AA::Catalog();
            if (!catalog) continue;
            auto& scenes = engine::World::current().scenes();
            // Additive mode leaves the current scene in place; the preloaded scene is unloaded
            // again as soon as it completes.
            auto load = catalog->loadScene(scenes, address, engine::LoadSceneMode::Additive, true, 100);
            load->onCompleted([catalog, &scenes](platform::CatalogOperation& op) {
                auto& scene = static_cast<platform::SceneLoad&>(op);
                ++loadedCount;
                if (scene.result()) (void)catalog->unloadScene(scenes, scene);
                op.release();
            });
        }
    }
}

}  // namespace ardenfall
