// Scene loads, the start-up catalog update and downloads of content.
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "platform/catalog/asset_catalog.h"
#include "startup/aa.h"

namespace ardenfall {

namespace {

std::shared_ptr<spdlog::logger> log() { return engine::logger("assets"); }

// The flag is tested only here, so callers build the whole message, including any now() prefix,
// even when tracing is off.
void debugTrace(const std::string& message) {
    if (AA::DebugFlag) log()->info("{}", message);
}

std::string now() {
    std::ostringstream out;
    out << engine::World::current().time().realtimeSinceStartup();
    return out.str();
}

// Running is traced as "None"; the return after the switch serves a value outside the three cases.
const char* statusName(platform::OperationStatus s) {
    switch (s) {
    case platform::OperationStatus::Running: return "None";
    case platform::OperationStatus::Succeeded: return "Succeeded";
    case platform::OperationStatus::Failed: return "Failed";
    }
    return "None";
}

// Passing through a std::set leaves each key once and in sorted order: {"b", "a", "b"} becomes
// {"a", "b"}.
std::vector<std::string> uniqueKeys(const std::vector<std::string>& keys) {
    std::set<std::string> set(keys.begin(), keys.end());
    return {set.begin(), set.end()};
}

}  // namespace

// The path and callbacks are taken by value so that the coroutine frame owns them across its
// waits; references could dangle once the caller moves on. Without a catalog, complete gets
// nullptr at once and process is not called.
engine::Routine AA::LoadSceneAsync(std::string path, std::function<void(engine::Scene*)> complete,
                                   std::function<void(std::shared_ptr<platform::SceneLoad>)> process,
                                   engine::LoadSceneMode mode, bool autoActive) {
    debugTrace("AA Beging load async scene :" + path);
    auto* catalog = Catalog();
    if (!catalog) {
        log()->error("scene {}: no asset catalog", path);
        if (complete) complete(nullptr);
        co_return;
    }
    auto& scenes = engine::World::current().scenes();
    // The resolver goes onto the same scenes object that loadScene receives next, so it is in
    // place before the load begins.
    scenes.setTemplateResolver(TemplateResolver());
    auto handle = catalog->loadScene(scenes, path, mode, autoActive, 100);
    sceneHandle = handle;
    _loadSceneed = true;
    // The handler copies complete instead of referring to the coroutine frame, because the load
    // can finish after this routine has ended. The cast relies on the handler being registered on
    // a SceneLoad.
    handle->onCompleted([complete](platform::CatalogOperation& op) {
        auto& load = static_cast<platform::SceneLoad&>(op);
        debugTrace(std::string("AA Load async scene complete ") + statusName(op.status()));
        if (!op.succeeded()) log()->error("scene {} failed: {}", load.address(), op.error());
        if (complete) complete(load.result());
    });
    // The handle is passed on before the first wait, so the receiver can follow the load while it
    // runs.
    if (process) process(handle);
    while (!handle->isDone()) co_await engine::WaitFrame{};
    // A single-mode load ends this routine with its scene; nothing more to wait for here.
}

void AA::ReleaseSceneHandle() {
    if (_loadSceneed) _loadSceneed = false;
}

// Works in two steps: the check yields the ids of changed catalogs, and the update of those ids
// yields their keys. The keys collect in the shared updateKeys, so this task has to finish before
// DownAssetImpl starts, or that routine finds nothing to fetch.
engine::Task<> AA::UpdateCatalog() {
    auto* catalog = Catalog();
    if (!catalog) co_return;
    auto check = catalog->checkForCatalogUpdates();
    // An operation that is already done is not awaited, so the task continues without suspending.
    if (!check->isDone()) co_await check;
    debugTrace(now() + " check catalog status " + statusName(check->status()));
    if (check->succeeded()) {
        const auto ids = check->result();
        debugTrace(now() + " check catalog update: " + std::to_string(ids.size()));
        if (!ids.empty()) {
            debugTrace(now() + " download catalog start ");
            auto update = catalog->updateCatalogs(ids);
            if (!update->isDone()) co_await update;
            // A failed update leaves the installed catalog in place: nothing to download.
            if (!update->succeeded()) log()->warn("catalog update failed: {}", update->error());
            debugTrace(now() + " check catalog update keys group: " + std::to_string(update->result().size()));
            for (const auto& updated : update->result()) {
                debugTrace(now() + " check catalog update keys group: " + std::to_string(updated.keys.size()));
                debugTrace(now() + " catalog result " + updated.id);
                // Appending keeps duplicates, and keys from an earlier call stay too. Two catalogs
                // with 3 and 2 keys, one of them shared, add 5 entries; uniqueKeys later cuts
                // these to 4.
                updateKeys.insert(updateKeys.end(), updated.keys.begin(), updated.keys.end());
            }
            debugTrace(now() + " check catalog update keys: " + std::to_string(updateKeys.size()));
            // Released only after the loop, since each updated entry is a reference into this
            // operation's result.
            update->release();
        } else {
            debugTrace(now() + " dont need update catalogs");
        }
    } else {
        log()->warn("catalog check failed: {}", check->error());
    }
    check->release();
}

// Calls complete, if given, whether there was nothing to fetch, the download ended or it failed.
// It therefore marks the end of this step, not its success; a failure shows only in the log.
engine::Routine AA::DownAssetImpl(std::function<void()> complete,
                                  std::function<void(std::shared_ptr<platform::Download>)> process) {
    auto* catalog = Catalog();
    if (updateKeys.empty() || !catalog) {
        if (complete) complete();
        co_return;
    }
    // This local copy is fixed before the first wait, so the size query and the download work on
    // the same keys even if updateKeys grows meanwhile.
    const auto keys = uniqueKeys(updateKeys);
    auto size = catalog->getDownloadSize(keys);
    while (!size->isDone()) co_await engine::WaitFrame{};
    debugTrace(now() + " DownAssetImpl start download size :" + std::to_string(size->result()));
    // A failed size query is handled like a size of 0: no download starts and complete is called
    // straight away.
    if (size->succeeded() && size->result() > 0) {
        auto download = catalog->downloadDependencies(keys, platform::MergeMode::Union);
        if (complete) download->onCompleted([complete](platform::CatalogOperation& op) {
            if (!op.succeeded()) log()->warn("content download failed: {}", op.error());
            complete();
        });
        if (process) process(download);
        while (!download->isDone()) co_await engine::WaitFrame{};
        debugTrace(now() + " DownAssetImpl download result type " + statusName(download->status()));
        download->release();
    } else if (complete) {
        complete();
    }
    size->release();
}

// Fetches the content of one key and reports through onComplete or onFailed. getASize only adds
// the size to the trace line, at the price of an extra query to wait for; the download starts
// whatever the size is.
engine::Routine AA::PreDownLoadAsset(std::string key, std::function<void()> onComplete,
                                     std::function<void()> onFailed, bool getASize) {
    auto* catalog = Catalog();
    if (!catalog) {
        if (onFailed) onFailed();
        co_return;
    }
    if (getASize) {
        auto size = catalog->getDownloadSize({key});
        while (!size->isDone()) co_await engine::WaitFrame{};
        debugTrace(now() + " beging download key: " + key + " size: " + std::to_string(size->result()));
        size->release();
    } else {
        debugTrace(now() + " beging download key: " + key);
    }
    auto download = catalog->downloadDependencies({key}, platform::MergeMode::Union);
    // The key and both callbacks are copied, so the handler does not depend on the coroutine
    // frame.
    download->onCompleted([key, onComplete, onFailed](platform::CatalogOperation& op) {
        if (op.succeeded()) {
            debugTrace(now() + "download end: " + key);
            if (onComplete) onComplete();
        } else if (onFailed) {
            onFailed();
        }
    });
    while (!download->isDone()) co_await engine::WaitFrame{};
    download->release();
}

}  // namespace ardenfall
