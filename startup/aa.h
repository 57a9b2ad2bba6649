#pragma once
// The asset loader: every template, sprite, clip, data record and scene of the game comes
// through here. Short resource paths become catalog addresses, loads come in every shape
// the game's code wants (blocking, callback, awaitable, per-frame routine; one address or
// one label), and a process-wide cache of load handles makes each asset a one-time
// catalog load. A failed load is not kept: its requests hear of the failure and the next
// request asks the catalog again. Main thread only.
//
// A load's value depends on what the caller asks for (the T of the generic forms):
//   engine::Object      the template's root (a prototype, never a live object); with
//                       `copy` an instance placed in the active scene
//   a component type    that component of the template's root (or of the copy)
//   engine::Template    the template itself
//   engine::AudioClip   the clip (engine::AudioClipPtr)
//   platform::Asset     the catalog's raw asset
//   LoadedAsset         everything the loader knows about the asset
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/async_operation.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/task.h"
#include "engine/core/template.h"
#include "platform/catalog/asset.h"
#include "platform/catalog/catalog_data.h"
#include "platform/catalog/fwd.h"

namespace ardenfall {

// One asset as the game uses it: the catalog's asset plus what was built from it.
struct LoadedAsset {
    std::string address;
    platform::AssetKind kind = platform::AssetKind::Data;
    std::shared_ptr<const platform::Asset> asset;
    engine::TemplateRef tmpl;   // templates and levels
    engine::AudioClipPtr clip;  // clips
    // File name without folder and extension (what sound groups and maps key on).
    std::string name() const;
};
using LoadedAssetPtr = std::shared_ptr<const LoadedAsset>;

// The loader's record of one load (one address or one key).
class AssetHandle : public engine::AsyncOperation {
public:
    bool isDone() const override { return done_; }
    float progress() const override;
    bool succeeded() const { return done_ && ok_; }
    bool isGroup() const { return group_; }
    const std::string& key() const { return key_; }
    const std::string& error() const { return error_; }
    // Single loads: the asset, null on failure. Groups: the first asset or null.
    LoadedAssetPtr result() const { return results_.empty() ? nullptr : results_.front(); }
    // Group loads: every asset in the catalog's order; empty on failure.
    const std::vector<LoadedAssetPtr>& results() const { return results_; }
    // Runs `callback` when the load ends (at once when it has).
    void onCompleted(std::function<void(AssetHandle&)> callback);
    // Blocks the main thread until the load has ended.
    void wait();
    // Gives the catalog's references back; the results stay readable to holders.
    void release();
    bool isReleased() const { return released_; }

private:
    friend class AA;
    void finish(bool ok, std::string error, std::vector<LoadedAssetPtr> results);

    std::string key_;
    bool group_ = false;
    bool done_ = false;
    bool ok_ = false;
    bool released_ = false;
    std::string error_;
    std::vector<LoadedAssetPtr> results_;
    std::shared_ptr<platform::CatalogOperation> op_;
    std::vector<std::function<void(AssetHandle&)>> callbacks_;
};
using AssetHandlePtr = std::shared_ptr<AssetHandle>;

// What a load hands its caller for a given T (see the header comment).
template <class T>
struct AssetValue {
    static_assert(std::is_base_of_v<engine::Component, T>, "unsupported asset type");
    using type = T*;
};
template <>
struct AssetValue<engine::Object> {
    using type = engine::Object*;
};
template <>
struct AssetValue<engine::Template> {
    using type = engine::TemplateRef;
};
template <>
struct AssetValue<engine::AudioClip> {
    using type = engine::AudioClipPtr;
};
template <>
struct AssetValue<platform::Asset> {
    using type = std::shared_ptr<const platform::Asset>;
};
template <>
struct AssetValue<LoadedAsset> {
    using type = LoadedAssetPtr;
};
template <class T>
using AssetValueT = typename AssetValue<T>::type;

enum class AssetMergeMode { None = 0, UseFirst = 0, Union = 1, Intersection = 2 };

// The handle cache keys on the kind of load as well as the text: a label and an address
// may share a name, and their loads give different things.
enum class AssetLoadKind { Single, Group };
struct AssetCacheKey {
    AssetLoadKind kind = AssetLoadKind::Single;
    std::string key;
    auto operator<=>(const AssetCacheKey&) const = default;
};

class AA {
public:
    using MergeMode = AssetMergeMode;

    // Build settings: fixed for the process.
    static inline std::int32_t SyncLoadType = 1;
    static inline bool CacheHandles = true;
    static inline bool DebugFlag = false;

    static constexpr const char* kTemplateExtension = ".template";
    static constexpr const char* kSceneExtension = ".scene";

    // The catalog every load goes to (null: every load fails). `contentDir` lets clips be
    // opened from their files.
    static void SetCatalog(platform::AssetCatalog* catalog, std::string contentDir = {});
    static platform::AssetCatalog* Catalog();
    // Forgets every cached handle and the scene and update state (between tests).
    static void Reset();
    static const std::map<AssetCacheKey, AssetHandlePtr>& caches();
    // Resolves nested template references met in templates and scenes.
    static engine::TemplateResolver TemplateResolver();

    static std::string ConvertAssetPath(const std::string& path);
    static std::string ToString(const std::vector<std::string>& keys);

    // --- single assets ---
    template <class T = engine::Object>
    static AssetHandlePtr LoadAssetAsync(const std::string& address,
                                         std::function<void(AssetValueT<T>)> onComplete = {},
                                         std::function<void()> onFailed = {}, bool autoUnload = false,
                                         bool copy = false) {
        auto done = onComplete ? [onComplete, copy](const AssetHandle& h) {
            onComplete(copy ? copyOf<T>(h.result()) : as<T>(h.result()));
        } : std::function<void(const AssetHandle&)>{};
        return cachedLoad(address, false, std::move(done), std::move(onFailed), autoUnload);
    }
    template <class T = engine::Object>
    static AssetValueT<T> LoadAsset(const std::string& address) {
        return as<T>(loadBlocking(address));
    }
    // Loads and blocks whatever SyncLoadType says: for the few assets a battle cannot be
    // prepared without (its level and walls), which come from the installed content.
    template <class T = engine::Object>
    static AssetValueT<T> LoadAssetBlocking(const std::string& address) {
        auto handle = LoadAssetAsync<LoadedAsset>(address);
        if (!handle->isDone()) handle->wait();
        return as<T>(handle->result());
    }
    template <class T = engine::Object>
    static void LoadAsset(std::function<void(AssetValueT<T>)> action, const std::string& address) {
        LoadAssetWait<T>(address, std::move(action)).detach();
    }
    template <class T = engine::Object>
    static engine::Task<> LoadAssetWait(std::string address, std::function<void(AssetValueT<T>)> action) {
        auto handle = LoadAssetAsync<T>(address, action);
        if (!handle->isDone()) co_await handle;
    }
    template <class T = engine::Object>
    static engine::Routine LoadAssetCoroutine(std::string address, std::function<void(AssetValueT<T>)> action) {
        auto handle = LoadAssetAsync<T>(address);
        while (!handle->isDone()) co_await engine::WaitFrame{};
        if (handle->succeeded() && action) action(as<T>(handle->result()));
    }
    // Blocking template load (null at once with SyncLoadType != 0).
    static engine::Object* loadAddress(const std::string& address, engine::Transform* parent);
    // Converts the address and hands the template to `action` when it arrives.
    static void loadAddress(std::function<void(engine::Object*)> action, const std::string& address);
    // Drops the cached load of one address (not a label of that name) and releases it.
    static void UnLoadAsset(const std::string& address);

    // --- groups ---
    template <class T = engine::Object>
    static AssetHandlePtr LoadAssetsAsync(const std::string& key,
                                          std::function<void(std::vector<AssetValueT<T>>)> onComplete = {},
                                          std::function<void()> onFailed = {}, bool autoUnload = false,
                                          bool copy = false) {
        auto done = onComplete ? [onComplete, copy](const AssetHandle& h) {
            onComplete(copy ? CopyObjectList<T>(h.results()) : asList<T>(h.results()));
        } : std::function<void(const AssetHandle&)>{};
        return cachedLoad(key, true, std::move(done), std::move(onFailed), autoUnload);
    }
    // Drops the cached group load of a label or address and releases it.
    static void UnLoadAssets(const std::string& key);
    template <class T = engine::Object>
    static engine::Task<std::vector<AssetValueT<T>>> LoadAssetsWait(
        std::function<void(std::vector<AssetValueT<T>>)> action, std::string key, bool copy = false) {
        auto handle = LoadAssetsAsync<T>(key, action, {}, false, copy);
        if (!handle->isDone()) co_await handle;
        co_return asList<T>(handle->results());
    }
    template <class T = engine::Object>
    static engine::Task<std::vector<AssetValueT<T>>> LoadAssetsWait(
        std::function<void(std::vector<AssetValueT<T>>)> action, std::vector<std::string> keys,
        std::function<void(AssetValueT<T>)> callback, MergeMode mode, bool copy = false) {
        if (DebugFlag) trace("LoadAssetsWait Beging load labels :" + ToString(keys));
        auto handle = uncachedGroupLoad(keys, mode, callback ? [callback](const LoadedAssetPtr& a) {
            callback(as<T>(a));
        } : std::function<void(const LoadedAssetPtr&)>{});
        if (!handle->isDone()) co_await handle;
        if (DebugFlag) trace("LoadAssetsWait end load labels :" + ToString(keys));
        if (action) action(copy ? CopyObjectList<T>(handle->results()) : asList<T>(handle->results()));
        co_return asList<T>(handle->results());
    }
    template <class T = engine::Object>
    static std::vector<AssetValueT<T>> CopyObjectList(const std::vector<LoadedAssetPtr>& items) {
        if (DebugFlag) trace("CopyObjectList Count: " + std::to_string(items.size()));
        std::vector<AssetValueT<T>> out;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (DebugFlag) trace("CopyObjectList" + std::to_string(i) + " : " + (items[i] ? items[i]->address : "null"));
            out.push_back(copyOf<T>(items[i]));
        }
        return out;
    }

    // --- resource paths ---
    template <class T = engine::Object>
    static AssetValueT<T> ResourcesLoad(const std::string& path, engine::Transform* parent = nullptr,
                                        std::function<void(AssetValueT<T>)> action = {}) {
        std::string address = ConvertAssetPath(path);
        if (endsWith(address, kTemplateExtension)) {
            AssetValueT<T> remembered{};
            auto handler = [&remembered, action](engine::Object* tmpl) {
                remembered = fromRoot<T>(tmpl);
                if (action) action(remembered);
            };
            if (SyncLoadType != 0) {
                // The handler may run later, after this frame is gone: it must not touch
                // `remembered` then.
                auto alive = std::make_shared<bool>(true);
                loadAddress([alive, &remembered, action](engine::Object* tmpl) {
                    AssetValueT<T> value = fromRoot<T>(tmpl);
                    if (*alive) remembered = value;
                    if (action) action(value);
                }, path);
                *alive = false;
            } else {
                handler(loadAddress(address, parent));
            }
            return remembered;
        }
        if (SyncLoadType != 0) {
            AssetValueT<T> remembered{};
            auto alive = std::make_shared<bool>(true);
            LoadAsset<LoadedAsset>([alive, &remembered, action](LoadedAssetPtr a) {
                AssetValueT<T> value = as<T>(a);
                if (*alive) remembered = value;
                if (action) action(value);
            }, address);
            *alive = false;
            return remembered;
        }
        AssetValueT<T> value = LoadAsset<T>(address);
        if (action) action(value);
        return value;
    }
    template <class T = engine::Object>
    static engine::Task<AssetValueT<T>> ResourcesWaitLoad(std::function<void(AssetValueT<T>)> action,
                                                          std::string path, bool copy = false) {
        std::string address = ConvertAssetPath(path);
        auto handle = LoadAssetAsync<LoadedAsset>(address);
        if (!handle->isDone()) co_await handle;
        AssetValueT<T> value = copy ? copyOf<T>(handle->result()) : as<T>(handle->result());
        if (action) action(value);
        co_return value;
    }

    struct Resources {
        template <class T = engine::Object>
        static AssetValueT<T> Load(const std::string& path, engine::Transform* parent = nullptr) {
            return ResourcesLoad<T>(path, parent);
        }
        template <class T = engine::Object>
        static engine::Task<AssetValueT<T>> Load(std::function<void(AssetValueT<T>)> action, std::string path,
                                                 engine::Transform* parent) {
            auto load = LoadWait<T>(std::move(action), std::move(path), parent);
            co_return co_await load;
        }
        template <class T = engine::Object>
        static engine::Task<AssetValueT<T>> LoadWait(std::function<void(AssetValueT<T>)> action, std::string path,
                                                     engine::Transform* parent = nullptr) {
            auto load = ResourcesWaitLoad<T>(std::move(action), std::move(path), parent != nullptr);
            co_return co_await load;
        }
        template <class T = engine::Object>
        static engine::Task<> LoadAll(std::function<void(std::vector<AssetValueT<T>>)> action, std::string name) {
            auto load = LoadAssetsWait<T>(std::move(action), std::move(name), false);
            co_await load;
        }
    };

    // --- scenes and catalog updates ---
    static inline std::shared_ptr<platform::SceneLoad> sceneHandle;
    static inline bool _loadSceneed = false;
    static inline std::vector<std::string> updateKeys;

    static engine::Routine LoadSceneAsync(std::string path, std::function<void(engine::Scene*)> complete,
                                          std::function<void(std::shared_ptr<platform::SceneLoad>)> process,
                                          engine::LoadSceneMode mode = engine::LoadSceneMode::Single,
                                          bool autoActive = true);
    static void ReleaseSceneHandle();
    static engine::Task<> UpdateCatalog();
    static engine::Routine DownAssetImpl(std::function<void()> complete,
                                         std::function<void(std::shared_ptr<platform::Download>)> process);
    static engine::Routine PreDownLoadAsset(std::string key, std::function<void()> onComplete,
                                            std::function<void()> onFailed, bool getASize);

    // --- value conversion ---
    template <class T>
    static AssetValueT<T> as(const LoadedAssetPtr& a) {
        if constexpr (std::is_same_v<T, LoadedAsset>) return a;
        else if constexpr (std::is_same_v<T, platform::Asset>) return a ? a->asset : nullptr;
        else if constexpr (std::is_same_v<T, engine::AudioClip>) return a ? a->clip : nullptr;
        else if constexpr (std::is_same_v<T, engine::Template>) return a ? a->tmpl : nullptr;
        else return fromRoot<T>(rootOf(a));
    }
    template <class T>
    static AssetValueT<T> copyOf(const LoadedAssetPtr& a) {
        if constexpr (std::is_same_v<T, engine::Object> || std::is_base_of_v<engine::Component, T>) {
            if (!a || !a->tmpl) return nullptr;
            return fromRoot<T>(&engine::Object::instantiate(*a->tmpl));
        } else {
            return as<T>(a);
        }
    }
    template <class T>
    static std::vector<AssetValueT<T>> asList(const std::vector<LoadedAssetPtr>& items) {
        std::vector<AssetValueT<T>> out;
        out.reserve(items.size());
        for (const auto& a : items) out.push_back(as<T>(a));
        return out;
    }
    template <class T>
    static AssetValueT<T> fromRoot(engine::Object* root) {
        if constexpr (std::is_same_v<T, engine::Object>) return root;
        else if constexpr (std::is_base_of_v<engine::Component, T>) return root ? root->getComponent<T>() : nullptr;
        else return AssetValueT<T>{};
    }

private:
    static engine::Object* rootOf(const LoadedAssetPtr& a);
    static bool endsWith(const std::string& s, const char* suffix);
    static void trace(const std::string& message);
    static AssetHandlePtr cachedLoad(const std::string& key, bool group,
                                     std::function<void(const AssetHandle&)> onComplete,
                                     std::function<void()> onFailed, bool autoUnload);
    static AssetHandlePtr startCatalogLoad(const std::string& key, bool group);
    static AssetHandlePtr uncachedGroupLoad(const std::vector<std::string>& keys, MergeMode mode,
                                            std::function<void(const LoadedAssetPtr&)> perAsset);
    static LoadedAssetPtr loadBlocking(const std::string& address);
};

}  // namespace ardenfall
