/*
 * Carries an outcome from a worker to the main thread. deliver() stores a step and wakes a waiter;
 * runDelivered(), called from the queue or from wait(), takes that step out and runs it, and the
 * step normally ends in complete(). Whichever caller comes second finds hasDelivery_ false and
 * does nothing. The mutex guards just the delivered step, so status, callbacks and release belong
 * to the main thread.
 */
#include "platform/catalog/catalog_operation.h"

#include <cassert>

namespace platform {

float CatalogOperation::progress() const { return isDone() ? 1.0f : progress_.load(); }

void CatalogOperation::onCompleted(std::function<void(CatalogOperation&)> callback) {
    if (!callback) return;
    if (isDone()) {
        callback(*this);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void CatalogOperation::deliver(std::function<void()> apply) {
    {
        std::lock_guard lock(mutex_);
        delivered_ = std::move(apply);
        hasDelivery_ = true;
    }
    ready_.notify_all();
}

void CatalogOperation::runDelivered() {
    std::function<void()> apply;
    {
        std::lock_guard lock(mutex_);
        if (!hasDelivery_) return;
        apply = std::move(delivered_);
        delivered_ = nullptr;
        hasDelivery_ = false;
    }
    // Runs outside the lock, so the step can itself call deliver() without deadlocking.
    if (apply) apply();
}

void CatalogOperation::waitForParts() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return hasDelivery_ || status_ != OperationStatus::Running; });
}

void CatalogOperation::wait() {
    auto self = shared_from_this();  // callbacks may drop the last outside reference
    while (!isDone()) {
        waitForParts();
        runDelivered();
    }
}

void CatalogOperation::complete(std::string error) {
    assert(!isDone() && "an operation completes once");
    error_ = std::move(error);
    status_ = error_.empty() ? OperationStatus::Succeeded : OperationStatus::Failed;
    progress_.store(1);
    if (released_) onRelease();
    // The status is already final and the list is moved out, so a callback that registers another
    // one runs it at once instead of growing the vector under this loop.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& callback : callbacks) callback(*this);
}

void CatalogOperation::release() {
    if (released_) return;
    released_ = true;
    if (isDone()) onRelease();
}

void GroupLoad::waitForParts() {
    for (auto& part : parts_) part->wait();
    CatalogOperation::runDelivered();
}

void SceneLoad::waitForParts() {
    if (pump_) {
        pump_();
        return;
    }
    CatalogOperation::waitForParts();
}

}  // namespace platform
