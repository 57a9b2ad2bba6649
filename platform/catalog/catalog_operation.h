#pragma once
// The handles the catalog gives back: loads, scene loads, update checks, downloads. Each
// is an engine::AsyncOperation, so routines and tasks can co_await it (also when it
// fails). Work runs on the catalog's worker threads; the outcome is applied and the
// completion callbacks run on the main thread, from the engine's main-thread queue or
// from wait().
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/fwd.h"
#include "platform/catalog/asset.h"
#include "platform/catalog/fwd.h"

namespace engine {
class SceneLoadOperation;
}

namespace platform {

enum class OperationStatus { Running, Succeeded, Failed };

class CatalogOperation : public engine::AsyncOperation, public std::enable_shared_from_this<CatalogOperation> {
public:
    bool isDone() const override { return status_ != OperationStatus::Running; }
    float progress() const override;
    OperationStatus status() const { return status_; }
    bool succeeded() const { return status_ == OperationStatus::Succeeded; }
    // Empty unless failed.
    const std::string& error() const { return error_; }

    // Runs `callback` when the operation completes; at once when it already has.
    void onCompleted(std::function<void(CatalogOperation&)> callback);
    // Blocks the calling (main) thread until done, then runs the completion here.
    void wait();
    // Gives back what the operation holds (reference counts of loaded assets). Safe to call
    // more than once; a release before completion drops the result when it arrives.
    void release();
    bool isReleased() const { return released_; }

    // Any thread: the outcome is ready; `apply` runs once on the main thread.
    void deliver(std::function<void()> apply);
    // Main thread, from an apply step: finishes with success (empty error) or failure.
    void complete(std::string error);
    void setProgress(float value) { progress_.store(value); }
    // Main thread: runs the delivered step if it has not run yet (the queue's entry point).
    void runDelivered();

protected:
    virtual void onRelease() {}
    // Operations made of other operations wait for those.
    virtual void waitForParts();

private:
    std::atomic<float> progress_{0};
    OperationStatus status_ = OperationStatus::Running;
    std::string error_;
    bool released_ = false;
    std::vector<std::function<void(CatalogOperation&)>> callbacks_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::function<void()> delivered_;
    bool hasDelivery_ = false;
};

// One asset by address.
class AssetLoad : public CatalogOperation {
public:
    const std::string& address() const { return address_; }
    // Null unless succeeded (and not released).
    const std::shared_ptr<const Asset>& result() const { return result_; }

private:
    friend class AssetCatalog;
    friend class CatalogCore;
    void onRelease() override;
    std::string address_;
    std::shared_ptr<const Asset> result_;
    std::weak_ptr<class CatalogCore> core_;
    bool holdsReference_ = false;
};

// Every asset of one key or of several keys.
class GroupLoad : public CatalogOperation {
public:
    const std::vector<std::string>& keys() const { return keys_; }
    // In address order; empty unless succeeded.
    const std::vector<std::shared_ptr<const Asset>>& result() const { return result_; }

private:
    friend class CatalogCore;
    void onRelease() override;
    void waitForParts() override;
    std::vector<std::string> keys_;
    std::vector<std::shared_ptr<AssetLoad>> parts_;
    std::vector<std::shared_ptr<const Asset>> result_;
    int pending_ = 0;
};

struct UpdatedCatalog {
    std::string id;
    std::vector<std::string> keys;  // bundles whose content changed
};

class CatalogCheck : public CatalogOperation {
public:
    // Ids of the catalogs that have a newer version; empty = no updates.
    const std::vector<std::string>& result() const { return ids_; }

private:
    friend class CatalogCore;
    std::vector<std::string> ids_;
};

class CatalogUpdate : public CatalogOperation {
public:
    const std::vector<UpdatedCatalog>& result() const { return updated_; }

private:
    friend class CatalogCore;
    std::vector<UpdatedCatalog> updated_;
};

class DownloadSize : public CatalogOperation {
public:
    // Bytes still to fetch.
    std::int64_t result() const { return bytes_; }

private:
    friend class CatalogCore;
    std::int64_t bytes_ = 0;
};

class Download : public CatalogOperation {
public:
    std::int64_t totalBytes() const { return total_; }

private:
    friend class CatalogCore;
    std::int64_t total_ = 0;
};

class SceneLoad : public CatalogOperation {
public:
    // The loaded scene once succeeded.
    engine::Scene* result() const { return scene_; }
    const std::string& address() const { return address_; }
    // The engine's load once the file is read (null before): a load started without
    // activation on load waits there, built, until its activation is allowed.
    std::shared_ptr<engine::SceneLoadOperation> activation() const { return activation_.lock(); }

private:
    friend class AssetCatalog;
    friend class CatalogCore;
    void waitForParts() override;
    std::string address_;
    engine::Scene* scene_ = nullptr;
    std::weak_ptr<engine::SceneLoadOperation> activation_;  // the engine's load holds this one
    std::function<void()> pump_;  // advances the engine's scene loads during wait()
};

}  // namespace platform
