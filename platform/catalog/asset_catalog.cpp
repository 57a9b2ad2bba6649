/*
 * Puts a thin public face on a shared CatalogCore, which does the loading, reference counting and
 * updating. Most calls are forwarded unchanged. Scene loading is built here in two stages: the
 * scene file is loaded as an ordinary asset, then its JSON is registered with the engine's
 * SceneManager, which loads the scene. One SceneLoad operation spans both stages and reports the
 * first failure of either.
 */
#include "platform/catalog/asset_catalog.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/main_thread.h"
#include "engine/core/object.h"  // scene results own objects; their deleter needs the full type
#include "engine/core/scene.h"
#include "platform/catalog/catalog_core.h"

namespace platform {

AssetCatalog::AssetCatalog(CatalogSettings settings, std::unique_ptr<ContentFetcher> fetcher)
    : core_(std::make_shared<CatalogCore>(std::move(settings), std::move(fetcher))) {
    core_->open();
}

AssetCatalog::~AssetCatalog() = default;

const std::string& AssetCatalog::openError() const { return core_->openError; }
const CatalogData& AssetCatalog::data() const { return core_->current; }

// The type is kept beside the decoder because Asset::get<T>() compares types exactly: registering
// a derived type and asking for its base gives null.
void AssetCatalog::setDecoder(AssetKind kind, std::type_index type, AssetDecoder decoder) {
    core_->decoders[kind] = {type, std::move(decoder)};
}

std::shared_ptr<AssetLoad> AssetCatalog::loadAsset(const std::string& address, int priority) {
    return core_->loadAsset(address, priority);
}

std::shared_ptr<GroupLoad> AssetCatalog::loadAssets(const std::vector<std::string>& keys, MergeMode mode,
                                                    std::function<void(const Asset&)> perAsset, int priority) {
    return core_->loadAssets(keys, mode, std::move(perAsset), priority);
}

// With a single key there are no further results to merge, so the merge mode makes no difference.
std::shared_ptr<GroupLoad> AssetCatalog::loadAssets(const std::string& key, std::function<void(const Asset&)> perAsset) {
    return core_->loadAssets({key}, MergeMode::UseFirst, std::move(perAsset), 0);
}

std::shared_ptr<const Asset> AssetCatalog::loadAssetNow(const std::string& address) {
    auto load = core_->loadAsset(address, 1000);
    load->wait();
    return load->result();
}

int AssetCatalog::referenceCount(const std::string& address) const { return core_->referenceCount(address); }

// The callbacks hold scenes by reference, so the manager must outlive the load.
std::shared_ptr<SceneLoad> AssetCatalog::loadScene(engine::SceneManager& scenes, const std::string& address,
                                                   engine::LoadSceneMode mode, bool activateOnLoad, int priority) {
    auto op = std::make_shared<SceneLoad>();
    op->address_ = address;
    auto file = core_->loadAsset(address, priority);
    file->onCompleted([op, file, &scenes, address, mode, activateOnLoad](CatalogOperation&) {
        if (!file->succeeded()) return op->complete(file->error());
        // Null when the asset was decoded to something other than a JSON tree, for instance
        // because another decoder was set for its kind.
        const auto tree = file->result()->get<nlohmann::json>();
        if (!tree) return op->complete(address + ": a scene file must hold JSON");
        // Without a "name" text the file name is used, less its last extension:
        // "Assets/Scenes/Lobby.scene.json" gives "Lobby.scene".
        std::string name = tree->is_object() && tree->contains("name") && (*tree)["name"].is_string()
                               ? (*tree)["name"].get<std::string>()
                               : std::filesystem::path(address).stem().string();
        // The loader shares ownership of the tree, so it still works after the file is released
        // below. An address that is already registered keeps its earlier name and loader.
        if (!scenes.isRegistered(address))
            scenes.registerScene(name, address, [tree]() -> engine::Result<nlohmann::json> { return *tree; });
        file->release();  // the engine keeps what it built; the file's bytes are not needed
        auto engineLoad = scenes.loadSceneAsync(address, mode, activateOnLoad);
        op->pump_ = [&scenes] { scenes.update(); };
        op->activation_ = engineLoad;
        engineLoad->completed += [op](engine::SceneLoadOperation& done) {
            // Set before complete(), so that code run on completion can already read the scene. An
            // empty error text stands for success.
            op->scene_ = done.scene();
            op->pump_ = nullptr;
            op->complete(done.succeeded() ? std::string() : done.error());
        };
    });
    // wait() on the scene first waits for the file read.
    op->pump_ = nullptr;
    if (!file->isDone()) {
        auto fileRef = file;
        // While the read is pending, waiting on the scene drives the file; the callback above then
        // switches to updating the engine's scenes.
        op->pump_ = [fileRef] { fileRef->wait(); };
    }
    return op;
}

Status AssetCatalog::unloadScene(engine::SceneManager& scenes, SceneLoad& load) {
    // Covers loads that failed as well as those not finished yet, neither of which has a scene.
    if (!load.result()) return fail(load.address() + ": no loaded scene to unload");
    engine::Status unloaded = scenes.unloadScene(*load.result());
    if (!unloaded) return fail(load.address() + ": " + unloaded.error());
    return {};
}

std::shared_ptr<CatalogCheck> AssetCatalog::checkForCatalogUpdates() { return core_->checkForCatalogUpdates(); }

std::shared_ptr<CatalogUpdate> AssetCatalog::updateCatalogs(const std::vector<std::string>& ids) {
    return core_->updateCatalogs(ids);
}

std::shared_ptr<DownloadSize> AssetCatalog::getDownloadSize(const std::vector<std::string>& keys) {
    return core_->getDownloadSize(keys);
}

std::shared_ptr<Download> AssetCatalog::downloadDependencies(const std::vector<std::string>& keys, MergeMode mode) {
    return core_->downloadDependencies(keys, mode);
}

}  // namespace platform
