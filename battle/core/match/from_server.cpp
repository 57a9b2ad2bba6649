#include "battle/core/match/from_server.h"

#include <iterator>
#include <utility>

namespace ardenfall {

FromServer& FromServer::instance() {
    static FromServer cache;
    return cache;
}

bool FromServer::IsHas(std::int32_t frame) const {
    std::lock_guard lock(mutex_);
    return frames_.count(frame) != 0;
}

std::optional<std::vector<std::string>> FromServer::GetOperFromServer(std::int32_t frame) const {
    std::lock_guard lock(mutex_);
    auto it = frames_.find(frame);
    if (it == frames_.end()) return std::nullopt;
    return it->second;
}

void FromServer::CacheOperFromServer(std::int32_t frame, std::vector<std::string> texts) {
    std::lock_guard lock(mutex_);
    if (frames_.emplace(frame, std::move(texts)).second) RaiseMax(frame);
}

void FromServer::AppendOperFromServer(std::int32_t frame, std::vector<std::string> texts) {
    std::lock_guard lock(mutex_);
    auto [it, inserted] = frames_.try_emplace(frame);
    it->second.insert(it->second.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
    RaiseMax(frame);
}

void FromServer::destroy() {
    std::lock_guard lock(mutex_);
    frames_.clear();
    max_.store(0, std::memory_order_release);
}

void FromServer::RaiseMax(std::int32_t frame) {
    // Called under the lock; the atomic only lets readers poll max without it.
    if (frame > max_.load(std::memory_order_relaxed)) max_.store(frame, std::memory_order_release);
}

}  // namespace ardenfall
