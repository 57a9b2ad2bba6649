#pragma once
// Inside of AssetCatalog, shared with its worker jobs and main-thread completions through
// weak pointers, so work still in flight when the catalog goes away is dropped safely.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/catalog/asset_catalog.h"
#include "platform/catalog/worker_pool.h"

namespace platform {

class CatalogCore : public std::enable_shared_from_this<CatalogCore> {
public:
    CatalogCore(CatalogSettings settings, std::unique_ptr<ContentFetcher> fetcher);
    ~CatalogCore();
    void open();

    struct Decoder {
        std::type_index type = typeid(void);
        AssetDecoder decode;
    };

    // Loads
    std::shared_ptr<AssetLoad> loadAsset(const std::string& address, int priority);
    std::shared_ptr<GroupLoad> loadAssets(const std::vector<std::string>& keys, MergeMode mode,
                                          std::function<void(const Asset&)> perAsset, int priority);
    void releaseReference(const std::string& address);
    int referenceCount(const std::string& address) const;

    // Updates
    std::shared_ptr<CatalogCheck> checkForCatalogUpdates();
    std::shared_ptr<CatalogUpdate> updateCatalogs(const std::vector<std::string>& ids);
    std::shared_ptr<DownloadSize> getDownloadSize(const std::vector<std::string>& keys);
    std::shared_ptr<Download> downloadDependencies(const std::vector<std::string>& keys, MergeMode mode);

    // Where an entry's bytes are on this device; empty when they must be downloaded.
    std::string localPath(const CatalogEntry& entry) const;
    // Entries the keys need, widened to whole bundles.
    std::vector<const CatalogEntry*> dependencies(const std::vector<std::string>& keys, MergeMode mode) const;

    CatalogSettings settings;
    std::unique_ptr<ContentFetcher> fetcher;
    CatalogData shipped;  // what came with the game
    CatalogData current;  // shipped, or the installed update
    std::string openError;
    std::map<AssetKind, Decoder> decoders;
    WorkerPool workers;

private:
    struct Cached {
        std::shared_ptr<const Asset> asset;
        int references = 0;
        std::vector<std::shared_ptr<AssetLoad>> waiting;  // loads of the address in flight
        bool loading = false;
    };
    void finishLoad(const std::string& address, Result<std::shared_ptr<const Asset>> outcome);
    void logFailureOnce(const std::string& address, const std::string& error);

    std::map<std::string, Cached> cache_;
    std::set<std::string> failuresLogged_;
    std::shared_ptr<CatalogData> fetched_;  // newest catalog seen by a check, not installed yet
    mutable std::mutex fetchedMutex_;
};

// Reads a file whole; error names the path.
Result<std::string> readWholeFile(const std::string& path);
// Writes through a temporary file and a rename, so readers see the old or the new file.
Status writeFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace platform
