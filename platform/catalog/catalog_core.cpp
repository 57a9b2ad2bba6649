/*
 * Serves assets by address from a reference-counted cache and picks which catalog and which file
 * on disk each address comes from. open() fills the shipped and current catalogs, and loads before
 * it find nothing. loadAsset() answers from the cache, joins a read already running, or posts a
 * worker job that reads and decodes the file. The job never touches the cache, which has no lock;
 * its outcome goes back through finishLoad(), which hands out references and then completes the
 * waiting loads. Releasing a load returns its reference, and the last one drops the cached asset.
 * Group loads are built from single loads and finish with their last part.
 */
#include "platform/catalog/catalog_core.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "platform/skeleton/skeleton_json.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// Exceptions are turned off in the parser, so bad text yields a discarded value instead of a throw
// on a worker thread. The tree is returned as a void pointer; the type registered beside this
// decoder in the constructor tells what it points to.
Result<std::shared_ptr<const void>> decodeJson(const Asset& asset) {
    auto tree = nlohmann::json::parse(asset.bytes, nullptr, false);
    if (tree.is_discarded()) return fail(asset.address + ": not valid JSON");
    return std::shared_ptr<const void>(std::make_shared<const nlohmann::json>(std::move(tree)));
}

Result<std::shared_ptr<const void>> decodeSkeleton(const Asset& asset) {
    auto data = parseSkeletonJson(asset.bytes, asset.address);
    if (!data) return fail(data.error());
    return std::shared_ptr<const void>(std::move(data).value());
}

Result<std::shared_ptr<const void>> decodeShape(const Asset& asset) {
    auto shape = parseShapeJson(asset.bytes, asset.address);
    if (!shape) return fail(shape.error());
    return std::shared_ptr<const void>(std::move(shape).value());
}

// Decoded assets are immutable and the same bytes always decode alike, so a process that opens
// several catalogs (a scene reload, a test per case) parses each file once: parsing the
// skeletons and templates was most of a fresh catalog's cost.
template <Result<std::shared_ptr<const void>> (*Decode)(const Asset&)>
Result<std::shared_ptr<const void>> memoised(const Asset& asset) {
    // The source bytes are kept beside the value because the address alone does not identify it:
    // after a catalog update the same address can carry other bytes, which must miss here and be
    // decoded again.
    struct Decoded {
        std::string bytes;
        std::shared_ptr<const void> value;
    };
    // Never destroyed: a catalog's workers may still decode while the process exits.
    static auto& mutex = *new std::mutex;
    // Each Decode function gets its own mutex and table, since statics belong to one template
    // instance. A skeleton and a JSON tree therefore can't be confused even at the same address.
    static auto& decoded = *new std::unordered_map<std::string, Decoded>;
    {
        std::lock_guard lock(mutex);
        auto found = decoded.find(asset.address);
        if (found != decoded.end() && found->second.bytes == asset.bytes) return found->second.value;
    }
    // Decoding runs without the lock so that workers can parse different files at the same time.
    // Two workers may decode the same asset at once; both values are equal, and the later one
    // stays in the table.
    auto value = Decode(asset);
    // Failures are not remembered, so the next load of the address decodes again.
    if (!value) return value;
    std::lock_guard lock(mutex);
    // There is one entry per address, so new bytes replace the old ones. Assets that still use the
    // earlier value keep it alive through their own shared pointer.
    decoded.insert_or_assign(asset.address, Decoded{asset.bytes, *value});
    return value;
}

}  // namespace

Result<std::string> readWholeFile(const std::string& path) {
    // Binary mode keeps the bytes exactly as stored, with no line-end translation on Windows.
    std::ifstream file(path, std::ios::binary);
    if (!file) return fail(path + ": cannot open");
    std::stringstream bytes;
    // For an empty file this sets the fail state on the string stream, not on the file, so the
    // result is an empty string and not an error.
    bytes << file.rdbuf();
    if (file.bad()) return fail(path + ": read error");
    return bytes.str();
}

Status writeFileAtomically(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    // The error code is not looked at here: if the folder can't be made, opening the temporary
    // file fails next and reports it. A bare file name has no parent folder and still works.
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The temporary file sits in the target's own folder because a rename can't replace a file
    // across file systems.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return fail(temporary + ": cannot write");
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes the buffered bytes out now, so that a full disk shows up in the check below and
        // not after the old file has been replaced. The enclosing block then closes the file
        // before the rename, which Windows needs.
        file.flush();
        if (!file) return fail(temporary + ": write error");
    }
    fs::rename(temporary, path, ec);
    if (ec) return fail(path + ": cannot install: " + ec.message());
    return {};
}

// A null fetcher selects the curl one. The worker count is read from the member, as the parameter
// has been moved from by then; this relies on settings being declared before workers. Sprite and
// Clip get no decoder, so they load as plain bytes.
CatalogCore::CatalogCore(CatalogSettings s, std::unique_ptr<ContentFetcher> f)
    : settings(std::move(s)), fetcher(f ? std::move(f) : makeCurlContentFetcher()), workers(settings.workers) {
    for (AssetKind kind : {AssetKind::Scene, AssetKind::Template, AssetKind::Level, AssetKind::Text, AssetKind::Data})
        decoders[kind] = {typeid(nlohmann::json), memoised<decodeJson>};
    decoders[AssetKind::Skeleton] = {typeid(SkeletonData), memoised<decodeSkeleton>};
    decoders[AssetKind::Shape] = {typeid(Attachment), memoised<decodeShape>};
}

CatalogCore::~CatalogCore() {
    // Loads still in flight fail now: their waiters hear of it, and group loads that
    // hold their parts (and the parts' callbacks the group) are let go.
    std::vector<std::pair<std::string, std::shared_ptr<AssetLoad>>> unfinished;
    // Strong pointers are collected before the cache is cleared, because its waiting lists may be
    // the last owners of these loads. Callbacks run only after that, and a release made from one
    // finds the core's weak pointer already expired.
    for (auto& [address, cached] : cache_)
        for (auto& load : cached.waiting)
            if (load && !load->isDone()) unfinished.emplace_back(address, load);
    cache_.clear();
    // Checked again because the callback of an earlier load in the list may have finished this
    // one.
    for (auto& [address, load] : unfinished)
        if (!load->isDone()) load->complete("the asset catalog closed before " + address + " loaded");
}

// Reads the shipped catalog, then lets an installed update take its place as current. openError is
// set only when the shipped catalog fails; the installed one is still tried then and can serve
// alone.
void CatalogCore::open() {
    const std::string shippedPath = settings.contentDir + "/catalog.json";
    auto text = readWholeFile(shippedPath);
    auto parsed = text ? CatalogData::fromJson(*text, shippedPath) : Result<CatalogData>(fail(text.error()));
    if (!parsed) {
        openError = parsed.error();
        engine::logger("catalog")->error("{}", openError);
    } else {
        shipped = std::move(parsed).value();
    }
    current = shipped;
    if (settings.cacheDir.empty()) return;
    const std::string installedPath = settings.cacheDir + "/catalog.json";
    if (!fs::exists(installedPath)) return;
    auto installedText = readWholeFile(installedPath);
    auto installed = installedText ? CatalogData::fromJson(*installedText, installedPath)
                                   : Result<CatalogData>(fail(installedText.error()));
    if (!installed) {
        // Keep playing on what shipped; the next update check replaces the bad file.
        engine::logger("catalog")->error("{} (using the shipped catalog)", installed.error());
        return;
    }
    current = std::move(installed).value();
}

// Looks for the content by hash, in three places: the download cache, the shipped file at the same
// address, then any shipped file with equal bytes. The last step spares a download when an asset
// only changed its address.
std::string CatalogCore::localPath(const CatalogEntry& entry) const {
    if (!settings.cacheDir.empty()) {
        // Cached files are named by hash, so entries with equal bytes share one file and an
        // outdated version is never mistaken for the new one.
        const std::string cached = settings.cacheDir + "/files/" + entry.hash;
        std::error_code ec;
        if (fs::exists(cached, ec)) return cached;
    }
    if (const CatalogEntry* own = shipped.find(entry.address); own && own->hash == entry.hash)
        return settings.contentDir + "/" + own->file;
    for (const CatalogEntry& other : shipped.entries)
        if (other.hash == entry.hash) return settings.contentDir + "/" + other.file;
    return {};
}

void CatalogCore::logFailureOnce(const std::string& address, const std::string& error) {
    // insert() reports false for an address already in the set, so a load retried every frame logs
    // a single line, even if its later errors differ.
    if (failuresLogged_.insert(address).second) engine::logger("catalog")->error("{}", error);
}

// The load returned may already be complete: with success when the asset is cached, with an error
// when there is no file to read.
std::shared_ptr<AssetLoad> CatalogCore::loadAsset(const std::string& address, int priority) {
    auto load = std::make_shared<AssetLoad>();
    load->address_ = address;
    load->core_ = weak_from_this();
    Cached& cached = cache_[address];
    if (cached.asset) {
        ++cached.references;
        load->holdsReference_ = true;
        load->result_ = cached.asset;
        load->complete("");
        return load;
    }
    // Queued before anything can fail, because finishLoad() completes only the loads it finds in
    // this list.
    cached.waiting.push_back(load);
    // The priority of a joining load has no effect; the read keeps the one it was posted with.
    if (cached.loading) return load;  // joins the read already running

    const CatalogEntry* entry = current.find(address);
    std::string path = entry ? localPath(*entry) : std::string();
    if (entry && path.empty()) {
        // Updated but not downloaded (yet, or the download failed): play on the shipped
        // version rather than lose the asset.
        if (const CatalogEntry* old = shipped.find(address); old && old->kind == entry->kind) {
            // From here on the shipped entry stands in for the current one. If current wants hash
            // X, which is not on disk, and shipped has hash Y, the load succeeds with Y's bytes.
            path = localPath(*old);
            if (!path.empty()) entry = old;
        }
    }
    if (!entry || path.empty()) {
        const std::string error = !entry ? "no asset at address \"" + address + "\"" : address + ": not downloaded";
        logFailureOnce(address, error);
        // This erases the cache entry, so the reference named cached must not be used afterwards.
        finishLoad(address, fail(error));
        return load;
    }
    cached.loading = true;
    Decoder decoder;
    if (auto it = decoders.find(entry->kind); it != decoders.end()) decoder = it->second;
    // The job copies what it needs and holds the core only weakly, so a queued read doesn't keep a
    // closed catalog alive.
    workers.post(
        [weak = weak_from_this(), load, address, path, kind = entry->kind, hash = entry->hash, decoder]() {
            auto outcome = [&]() -> Result<std::shared_ptr<const Asset>> {
                auto bytes = readWholeFile(path);
                if (!bytes) return fail(address + ": " + bytes.error());
                auto asset = std::make_shared<Asset>();
                asset->address = address;
                asset->kind = kind;
                asset->bytes = std::move(bytes).value();
                if (decoder.decode) {
                    auto decoded = decoder.decode(*asset);
                    if (!decoded) return fail(decoded.error());
                    asset->decoded = std::move(decoded).value();
                    asset->decodedType = decoder.type;
                }
                return std::shared_ptr<const Asset>(std::move(asset));
            }();
            // The step is kept inside the load, so it holds the load weakly: a step that never
            // reaches the main thread (the game quit first) must not keep both alive.
            auto apply = [weak, weakLoad = std::weak_ptr<AssetLoad>(load), address,
                          outcome = std::move(outcome)]() mutable {
                // With the core alive, finishLoad() answers all loads of the address, including
                // those that joined later. Without it, only the load that started the read is left
                // to answer here.
                if (auto core = weak.lock()) {
                    core->finishLoad(address, std::move(outcome));
                } else if (auto l = weakLoad.lock(); l && !l->isDone()) {
                    l->complete(address + ": the catalog was closed");
                }
            };
            // The same step reaches the main thread through the queue or through wait(),
            // whichever comes first; it runs once.
            load->deliver(apply);
            engine::MainThreadQueue::instance().post([load] { load->runDelivered(); });
        },
        priority);
    return load;
}

void CatalogCore::finishLoad(const std::string& address, Result<std::shared_ptr<const Asset>> outcome) {
    auto it = cache_.find(address);
    if (it == cache_.end()) return;
    Cached& cached = it->second;
    cached.loading = false;
    auto waiting = std::move(cached.waiting);
    cached.waiting.clear();
    if (outcome) {
        cached.asset = *outcome;
        // All references are taken before any callback runs. With two waiting loads the count is
        // 2, so a release in the first callback leaves 1; counting one load at a time would go
        // from 1 to 0 and erase the asset under the second.
        for (auto& load : waiting) {
            if (load->isDone()) continue;
            ++cached.references;
            load->holdsReference_ = true;
            load->result_ = *outcome;
        }
        // No waiting load took the asset, so no later release would remove the entry.
        if (cached.references == 0) cache_.erase(it);
    } else {
        logFailureOnce(address, outcome.error());
        // A failed address keeps no entry, so a later load (after a download) tries again.
        if (cached.references == 0) cache_.erase(it);
    }
    // Completion callbacks may release or load again, changing the cache: nothing above is
    // touched from here on.
    const std::string error = outcome ? std::string() : outcome.error();
    for (auto& load : waiting)
        if (!load->isDone()) load->complete(error);
}

void CatalogCore::releaseReference(const std::string& address) {
    auto it = cache_.find(address);
    if (it == cache_.end() || it->second.references <= 0) return;
    // An entry whose read is still running stays, because its waiting loads are reached through
    // it.
    if (--it->second.references == 0 && !it->second.loading) cache_.erase(it);
}

int CatalogCore::referenceCount(const std::string& address) const {
    auto it = cache_.find(address);
    return it == cache_.end() ? 0 : it->second.references;
}

std::shared_ptr<GroupLoad> CatalogCore::loadAssets(const std::vector<std::string>& keys, MergeMode mode,
                                                   std::function<void(const Asset&)> perAsset, int priority) {
    auto group = std::make_shared<GroupLoad>();
    group->keys_ = keys;
    const std::vector<int> indices = current.resolve(keys, mode);
    if (indices.empty()) {
        std::string joined;
        for (const auto& key : keys) joined += (joined.empty() ? "" : ",") + key;
        const std::string error = "no assets for key \"" + joined + "\"";
        // The prefix keeps key failures apart from address failures in the shared set, so one
        // can't silence the other.
        logFailureOnce("key:" + joined, error);
        group->complete(error);
        return group;
    }
    // The full count is set, and all parts are stored, before a callback is attached. With three
    // parts the first two callbacks return at 2 and 1, and the third finds the complete list to
    // walk.
    group->pending_ = static_cast<int>(indices.size());
    for (int index : indices) group->parts_.push_back(loadAsset(current.entries[index].address, priority));
    for (auto& part : group->parts_) {
        part->onCompleted([group, perAsset](CatalogOperation&) {
            if (--group->pending_ > 0) return;
            std::string error;
            for (auto& p : group->parts_)
                if (!p->succeeded()) error += (error.empty() ? "" : "; ") + p->error();
            if (!error.empty()) {
                // Nothing of a failed group stays loaded on its account.
                for (auto& p : group->parts_) p->release();
                group->complete(error);
                return;
            }
            for (auto& p : group->parts_) {
                // Results and perAsset calls follow address order, whatever order the reads ended
                // in, and perAsset runs for no asset if any part failed.
                group->result_.push_back(p->result());
                if (perAsset) perAsset(*p->result());
            }
            group->complete("");
        });
    }
    return group;
}

void AssetLoad::onRelease() {
    // Makes a second release harmless, and a load that failed or is still waiting has no reference
    // to give back.
    if (!holdsReference_) return;
    holdsReference_ = false;
    result_.reset();
    if (auto core = core_.lock()) core->releaseReference(address_);
}

// Each part tracks its own reference, so a part released earlier is not counted twice.
void GroupLoad::onRelease() {
    for (auto& part : parts_) part->release();
    result_.clear();
}

}  // namespace platform
