/*
 * Loads catalog assets, builds templates and clips from them and shares the results through
 * handles. The cached loads meet in cachedLoad, which joins a load of the same kind and key or
 * starts one through startCatalogLoad; the catalog's completion then runs build and finish, and
 * finish calls the waiting callbacks. uncachedGroupLoad goes the same way without the cache.
 * SetCatalog has to come before the first load, since a load without a catalog ends at once as
 * failed. The state is shared without locks, so callers stay on one thread.
 */
#include "startup/aa.h"

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_file.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "platform/catalog/asset_catalog.h"

namespace ardenfall {

namespace {

// The catalog is borrowed, not owned. caches holds a strong reference to its handles, so a load
// goes on even when the caller drops the handle it got.
struct LoaderState {
    platform::AssetCatalog* catalog = nullptr;
    std::string contentDir;
    std::map<AssetCacheKey, AssetHandlePtr> caches;
};

// A function-local static is built on first use, so the order in which files are initialised does
// not matter.
LoaderState& state() {
    static LoaderState s;
    return s;
}

std::shared_ptr<spdlog::logger> log() { return engine::logger("assets"); }

// Tries the audio system with the file on disk first. If there is no audio system, catalog entry,
// content folder or file, or the clip does not load, it falls through to a clip described from the
// catalog's bytes.
engine::AudioClipPtr clipFrom(const platform::Asset& asset) {
    // The device opens clips from files; the catalog tells where this one lies.
    if (auto* audio = engine::AudioSystem::current(); audio && state().catalog) {
        if (const auto* entry = state().catalog->data().find(asset.address)) {
            std::filesystem::path file = std::filesystem::path(state().contentDir) / entry->file;
            std::error_code ec;
            if (!state().contentDir.empty() && std::filesystem::exists(file, ec)) {
                if (auto loaded = audio->loadClip(file.string())) {
                    // A copy, so that naming it does not rename the clip the audio system handed
                    // out.
                    auto clip = std::make_shared<engine::AudioClip>(**loaded);
                    clip->name = engine::clipNameOf(asset.address);
                    return clip;
                }
            }
        }
    }
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = engine::clipNameOf(asset.address);
    clip->path = asset.address;
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(asset.bytes.data()), asset.bytes.size());
    // Bytes that are not recognised still give a clip, with its name and path set and the sound
    // fields at their defaults.
    if (auto info = engine::inspectSoundBytes(bytes, asset.address)) {
        clip->format = info->format;
        clip->length = info->length;
        clip->frequency = info->frequency;
        clip->channels = info->channels;
    }
    return clip;
}

// Builds what the game uses from a catalog asset; null with `error` set when it cannot.
LoadedAssetPtr build(const std::shared_ptr<const platform::Asset>& asset, std::string& error) {
    auto out = std::make_shared<LoadedAsset>();
    out->address = asset->address;
    out->kind = asset->kind;
    out->asset = asset;
    if (asset->kind == platform::AssetKind::Template || asset->kind == platform::AssetKind::Level) {
        auto tree = asset->get<nlohmann::json>();
        if (!tree) {
            error = asset->address + ": a template must hold JSON";
            return nullptr;
        }
        auto tmpl = engine::Template::fromJson(*tree, asset->address, AA::TemplateResolver());
        if (!tmpl) {
            error = tmpl.error();
            return nullptr;
        }
        out->tmpl = *tmpl;
    } else if (asset->kind == platform::AssetKind::Clip) {
        out->clip = clipFrom(*asset);
    }
    // Kinds other than template, level and clip arrive here with just the raw asset, and count as
    // built.
    return out;
}

}  // namespace

// Two stems take off two extensions: "ui/Card.template.json" gives "Card", and so does
// "ui/Card.template", where the second stem finds nothing left to remove. A name with a further
// dot is cut there too: "a.b.template" gives "a".
std::string LoadedAsset::name() const { return std::filesystem::path(address).stem().stem().string(); }

float AssetHandle::progress() const {
    if (done_) return 1.0f;
    return op_ ? op_->progress() : 0.0f;
}

void AssetHandle::onCompleted(std::function<void(AssetHandle&)> callback) {
    if (!callback) return;
    // Runs inside this call when the load has ended, so a callback may run before the caller has
    // stored the handle it asked for.
    if (done_) callback(*this);
    else callbacks_.push_back(std::move(callback));
}

// done_ changes only in finish, which the operation's completion callback calls; a handle without
// an operation has nothing to wait for.
void AssetHandle::wait() {
    if (!done_ && op_) op_->wait();
}

void AssetHandle::release() {
    released_ = true;
    if (op_) op_->release();
}

void AssetHandle::finish(bool ok, std::string error, std::vector<LoadedAssetPtr> results) {
    done_ = true;
    ok_ = ok;
    error_ = std::move(error);
    results_ = std::move(results);
    // The state is complete before the first callback runs, and the list is moved out first. A
    // callback that adds another finds done_ set and has it run at once, so the list being walked
    // never changes.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& c : callbacks) c(*this);
}

void AA::SetCatalog(platform::AssetCatalog* catalog, std::string contentDir) {
    state().catalog = catalog;
    state().contentDir = std::move(contentDir);
}

platform::AssetCatalog* AA::Catalog() { return state().catalog; }

namespace {
const engine::ResetRegistrar resetEntry("AA", &AA::Reset);
}  // namespace

// The catalog and content folder stay set, so loads work again right after a reset.
void AA::Reset() {
    state().caches.clear();
    sceneHandle.reset();
    _loadSceneed = false;
    updateKeys.clear();
}

const std::map<AssetCacheKey, AssetHandlePtr>& AA::caches() { return state().caches; }

// Takes a nested template from a cached single load that has succeeded, otherwise directly from
// the catalog. A load still under way is not waited for, and the direct way adds nothing to the
// cache. References inside the nested template go through a new resolver of the same kind.
engine::TemplateResolver AA::TemplateResolver() {
    return [](std::string_view address) -> engine::Result<std::shared_ptr<const engine::Template>> {
        std::string converted = ConvertAssetPath(std::string(address));
        auto& caches = state().caches;
        if (auto it = caches.find(AssetCacheKey{AssetLoadKind::Single, converted});
            it != caches.end() && it->second->succeeded() && it->second->result() && it->second->result()->tmpl)
            return it->second->result()->tmpl;
        if (!state().catalog) return engine::fail(converted + ": no asset catalog");
        auto asset = state().catalog->loadAssetNow(converted);
        if (!asset) return engine::fail("template " + converted + " not found in the catalog");
        auto tree = asset->get<nlohmann::json>();
        if (!tree) return engine::fail(converted + ": a template must hold JSON");
        return engine::Template::fromJson(*tree, converted, AA::TemplateResolver());
    };
}

bool AA::endsWith(const std::string& s, const char* suffix) {
    std::string_view x(suffix);
    // The size test comes first, because the unsigned subtraction would wrap for a string shorter
    // than the suffix.
    return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

void AA::trace(const std::string& message) { log()->info("{}", message); }

// "ui/Card" becomes "Assets/Resources_moved/ui/Card.template", while "Assets/ui/icon.png" stays as
// it is. A dot anywhere in the path, even in a folder name, keeps the extension from being added.
// Converting a result again changes nothing, so callers may pass either form.
std::string AA::ConvertAssetPath(const std::string& path) {
    std::string address = path.rfind("Assets/", 0) == 0 ? path : "Assets/Resources_moved/" + path;
    if (path.find('.') == std::string::npos && !endsWith(path, kTemplateExtension)) address += kTemplateExtension;
    if (DebugFlag && address != path) trace("ConvertAssetPath  " + path + " => " + address);
    return address;
}

std::string AA::ToString(const std::vector<std::string>& keys) {
    std::string out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i) out += ",";
        out += keys[i];
    }
    return out;
}

engine::Object* AA::rootOf(const LoadedAssetPtr& a) {
    if (!a || !a->tmpl) return nullptr;
    // Prototypes are read-only by contract; the engine hands the root out non-const.
    return &const_cast<engine::Template&>(*a->tmpl).root();
}

AssetHandlePtr AA::startCatalogLoad(const std::string& key, bool group) {
    auto handle = std::make_shared<AssetHandle>();
    handle->key_ = key;
    handle->group_ = group;
    auto* catalog = state().catalog;
    if (!catalog) {
        handle->finish(false, key + ": no asset catalog", {});
        return handle;
    }
    // The handle owns the operation and the operation holds this callback, so a strong pointer
    // here could keep both alive in a cycle. If every holder has let go by the time the load ends,
    // there is nobody to tell and the callback returns.
    std::weak_ptr<AssetHandle> weak = handle;
    if (group) {
        auto op = catalog->loadAssets(key);
        handle->op_ = op;
        op->onCompleted([weak](platform::CatalogOperation& done) {
            auto h = weak.lock();
            if (!h) return;
            auto* op = static_cast<platform::GroupLoad*>(&done);
            if (!op->succeeded()) return h->finish(false, op->error(), {});
            std::vector<LoadedAssetPtr> out;
            // An asset that cannot be built is logged and left out, and the group still succeeds;
            // its results can be shorter than the catalog's list, or empty. A single load fails in
            // that case.
            for (const auto& asset : op->result()) {
                std::string error;
                if (auto built = build(asset, error)) out.push_back(std::move(built));
                else log()->error("{}", error);
            }
            h->finish(true, {}, std::move(out));
        });
    } else {
        auto op = catalog->loadAsset(key);
        handle->op_ = op;
        op->onCompleted([weak](platform::CatalogOperation& done) {
            auto h = weak.lock();
            if (!h) return;
            auto* op = static_cast<platform::AssetLoad*>(&done);
            if (!op->succeeded() || !op->result()) return h->finish(false, op->error(), {});
            std::string error;
            auto built = build(op->result(), error);
            if (!built) return h->finish(false, error, {});
            h->finish(true, {}, {built});
        });
    }
    return handle;
}

// Requests for the same kind and key share one handle and one catalog load. autoUnload is followed
// for the request that starts the load; one that joins a cached load does not remove the entry.
AssetHandlePtr AA::cachedLoad(const std::string& key, bool group, std::function<void(const AssetHandle&)> onComplete,
                              std::function<void()> onFailed, bool autoUnload) {
    auto& caches = state().caches;
    const AssetCacheKey cacheKey{group ? AssetLoadKind::Group : AssetLoadKind::Single, key};
    const char* kind = group ? "LoadAssetsAsync" : "LoadAssetAsync";
    if (auto it = caches.find(cacheKey); it != caches.end()) {
        AssetHandlePtr handle = it->second;
        if (DebugFlag)
            trace(std::string("cached ") + kind + (group ? " Beging load label async :" : " Beging load async :") + key);
        if (handle->isDone()) {
            // Only loads that succeeded stay cached.
            if (DebugFlag) trace(std::string("cached Completed ") + kind + (group ? " label : " : ":") + key);
            if (onComplete) onComplete(*handle);
            return handle;
        }
        // The callbacks are captured by value because the load can end long after this call has
        // returned.
        handle->onCompleted([key, group, kind, onComplete, onFailed](AssetHandle& h) {
            if (DebugFlag) trace(std::string("cached load end ") + kind + (group ? " label :" : " :") + key);
            if (!h.succeeded()) {
                if (onFailed) onFailed();
                return;
            }
            if (onComplete) onComplete(h);
        });
        return handle;
    }
    if (DebugFlag)
        trace(std::string("add cache ") + kind + (group ? " Beging load async label :" : " Beging load async :") + key);
    AssetHandlePtr handle = startCatalogLoad(key, group);
    // Stored before any callback is added, because a load that has already ended runs its
    // callbacks at once. Without a catalog the handle arrives failed, is stored here, and the next
    // statement must find it to erase it.
    caches[cacheKey] = handle;
    // Runs before any request's callback, so a request that retries from its onFailed
    // already finds the failed handle gone. A failure may be passing (a download, a
    // content update on its way): the next request asks the catalog again.
    handle->onCompleted([cacheKey](AssetHandle& h) {
        if (h.succeeded()) return;
        const std::string& key = cacheKey.key;
        log()->error("{}", cacheKey.kind == AssetLoadKind::Group ? "Load label " + key + " failed!"
                                                                 : "Load " + key + " failed!");
        auto& caches = state().caches;
        // The handle is compared as well as the key: if the key was unloaded during the load and
        // asked for again, the entry now belongs to a newer load and must stay.
        if (auto it = caches.find(cacheKey); it != caches.end() && it->second.get() == &h) caches.erase(it);
        h.release();
    });
    handle->onCompleted([key, group, onComplete, onFailed, autoUnload](AssetHandle& h) {
        if (!h.succeeded()) {
            if (onFailed) onFailed();
            return;
        }
        if (DebugFlag)
            trace(std::string("add cache ") + (group ? "LoadAssetsAsync Completed load async label :"
                                                     : "Completed load LoadAssetAsync :") + key);
        if (onComplete) onComplete(h);
        // Unloading comes after onComplete and removes the cache entry; whoever kept the handle
        // can still read the results.
        if (!autoUnload) return;
        if (group) UnLoadAssets(key);
        else UnLoadAsset(key);
    });
    return handle;
}

// Each call starts its own catalog load and leaves the handle to the caller. Once nobody holds it,
// the completion does nothing and perAsset is not called.
AssetHandlePtr AA::uncachedGroupLoad(const std::vector<std::string>& keys, MergeMode mode,
                                     std::function<void(const LoadedAssetPtr&)> perAsset) {
    auto handle = std::make_shared<AssetHandle>();
    handle->key_ = ToString(keys);
    handle->group_ = true;
    auto* catalog = state().catalog;
    if (!catalog) {
        handle->finish(false, "no asset catalog", {});
        return handle;
    }
    // The set drops repeated keys and sorts the rest: {b, a, b} is asked for as {a, b}.
    std::set<std::string> unique(keys.begin(), keys.end());
    // The cast carries the bare number over, so AssetMergeMode and platform::MergeMode have to
    // keep matching values.
    auto op = catalog->loadAssets(std::vector<std::string>(unique.begin(), unique.end()),
                                  static_cast<platform::MergeMode>(mode));
    handle->op_ = op;
    std::weak_ptr<AssetHandle> weak = handle;
    op->onCompleted([weak, perAsset](platform::CatalogOperation& done) {
        auto h = weak.lock();
        if (!h) return;
        auto* op = static_cast<platform::GroupLoad*>(&done);
        if (!op->succeeded()) {
            op->release();  // nothing of a failed group stays held
            return h->finish(false, op->error(), {});
        }
        std::vector<LoadedAssetPtr> out;
        for (const auto& asset : op->result()) {
            std::string error;
            auto built = build(asset, error);
            if (!built) {
                log()->error("{}", error);
                continue;
            }
            // Runs before finish, so the handle is not yet done while the assets are handed out
            // one by one.
            if (perAsset) perAsset(built);
            out.push_back(std::move(built));
        }
        h->finish(true, {}, std::move(out));
    });
    return handle;
}

LoadedAssetPtr AA::loadBlocking(const std::string& address) {
    // No load is started unless SyncLoadType is 0. Its default is 1, so callers get null unless
    // the setting is changed, just as they do for a failed load.
    if (SyncLoadType != 0) return nullptr;
    auto handle = LoadAssetAsync<LoadedAsset>(address);
    if (!handle->isDone()) handle->wait();
    return handle->result();
}

engine::Object* AA::loadAddress(const std::string& address, engine::Transform* parent) {
    (void)parent;  // the cached form hands the template itself
    // The address is used as given, without ConvertAssetPath, so the caller passes a full catalog
    // address.
    return rootOf(loadBlocking(address));
}

void AA::loadAddress(std::function<void(engine::Object*)> action, const std::string& address) {
    // detach lets the task run on without an owner. The action is called only on success; after a
    // failed load it hears nothing.
    LoadAssetWait<engine::Object>(ConvertAssetPath(address), std::move(action)).detach();
}

namespace {

// The entry goes first: whoever holds the handle keeps reading its results, and a second
// unload of the same key finds nothing to release again.
void unload(const AssetCacheKey& key) {
    auto& caches = state().caches;
    auto it = caches.find(key);
    if (it == caches.end()) return;
    // This copy keeps the handle alive across the erase, which may drop the last other reference
    // to it.
    AssetHandlePtr handle = it->second;
    caches.erase(it);
    handle->release();
}

}  // namespace

// The text must equal the one the load was made with: a short path is not converted here, so
// "ui/Card" does not find an entry stored under its full address.
void AA::UnLoadAsset(const std::string& address) { unload({AssetLoadKind::Single, address}); }

void AA::UnLoadAssets(const std::string& key) { unload({AssetLoadKind::Group, key}); }

}  // namespace ardenfall
