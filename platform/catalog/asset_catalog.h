#pragma once
// The asset catalog: loads assets by address or by key (label or bundle), counts
// references, loads scenes into the engine, and keeps the content up to date from a
// content server. Main thread only; file reads and decoding run on worker threads and
// complete through engine::MainThreadQueue.
//
//   AssetCatalog catalog(settings);           // reads <contentDir>/catalog.json
//   auto load = catalog.loadAsset("Assets/Skeletons/zazevovaro.skeleton.json");
//   co_await load;                            // also completes on failure
//   auto data = load->result()->get<SkeletonData>();
//   load->release();
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/fwd.h"
#include "platform/catalog/catalog_data.h"
#include "platform/catalog/catalog_operation.h"
#include "platform/catalog/content_fetcher.h"
#include "platform/catalog/fwd.h"
#include "platform/result.h"

namespace engine {
enum class LoadSceneMode;
}  // namespace engine

namespace platform {

struct CatalogSettings {
    std::string contentDir;     // content shipped with the game: catalog.json and its files
    std::string cacheDir;       // downloaded files and the installed catalog update
    std::string contentServer;  // base URL ("http://host:port"); empty = never any updates
    int timeoutMs = 8000;       // per request
    int workers = 2;
};

// Turns an asset's bytes into its decoded value on a worker thread; must be thread-safe.
using AssetDecoder = std::function<Result<std::shared_ptr<const void>>(const Asset&)>;

class AssetCatalog {
public:
    // A catalog that cannot be read leaves the catalog empty (every load fails) and
    // openError() says why; a damaged installed update falls back to the shipped one.
    explicit AssetCatalog(CatalogSettings settings, std::unique_ptr<ContentFetcher> fetcher = nullptr);
    ~AssetCatalog();
    AssetCatalog(const AssetCatalog&) = delete;
    AssetCatalog& operator=(const AssetCatalog&) = delete;

    const std::string& openError() const;
    const CatalogData& data() const;

    // Registers the decoder for a kind (replacing the built-in one). `type` is what
    // Asset::get<T>() will ask for.
    void setDecoder(AssetKind kind, std::type_index type, AssetDecoder decoder);

    std::shared_ptr<AssetLoad> loadAsset(const std::string& address, int priority = 0);
    std::shared_ptr<GroupLoad> loadAssets(const std::vector<std::string>& keys, MergeMode mode,
                                          std::function<void(const Asset&)> perAsset = nullptr, int priority = 0);
    std::shared_ptr<GroupLoad> loadAssets(const std::string& key, std::function<void(const Asset&)> perAsset = nullptr);
    // Blocking form; null on failure.
    std::shared_ptr<const Asset> loadAssetNow(const std::string& address);
    // References held on an address by unreleased handles (0 = not loaded).
    int referenceCount(const std::string& address) const;

    // Reads the scene file and loads it through the engine's scenes.
    std::shared_ptr<SceneLoad> loadScene(engine::SceneManager& scenes, const std::string& address,
                                         engine::LoadSceneMode mode, bool activateOnLoad, int priority = 100);
    Status unloadScene(engine::SceneManager& scenes, SceneLoad& load);

    // Content updates. A missing server setting gives "no updates" at once.
    std::shared_ptr<CatalogCheck> checkForCatalogUpdates();
    // Fetches and installs the newer catalogs (atomically); their changed bundles are the keys.
    std::shared_ptr<CatalogUpdate> updateCatalogs(const std::vector<std::string>& ids);
    std::shared_ptr<DownloadSize> getDownloadSize(const std::vector<std::string>& keys);
    // Fetches whatever the keys' assets (and the bundles they travel with) still lack into
    // the cache, each file checked against its hash before it is used.
    std::shared_ptr<Download> downloadDependencies(const std::vector<std::string>& keys,
                                                   MergeMode mode = MergeMode::Union);

private:
    std::shared_ptr<CatalogCore> core_;
};

}  // namespace platform
