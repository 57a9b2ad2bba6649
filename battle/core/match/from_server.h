#pragma once
// The relay-frame cache: the multiplayer service's worker thread stores each relay frame's
// command texts here, and the match loop on the main thread reads them by frame number.
// It is the only hand-over point between the two threads.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ardenfall {

class FromServer {
public:
    static FromServer& instance();

    // Highest frame number cached (0 when empty).
    std::int32_t max() const { return max_.load(std::memory_order_acquire); }

    bool IsHas(std::int32_t frame) const;
    // The frame's command texts in arrival order, or none when the frame is not cached.
    std::optional<std::vector<std::string>> GetOperFromServer(std::int32_t frame) const;
    // Stores a frame's texts unless the frame is already cached (a frame the service
    // delivers again is ignored), and raises max.
    void CacheOperFromServer(std::int32_t frame, std::vector<std::string> texts);
    // Local loop-back: appends to a cached frame's texts, or caches the frame.
    void AppendOperFromServer(std::int32_t frame, std::vector<std::string> texts);
    // Empties the cache; max becomes 0.
    void destroy();

    FromServer() = default;
    FromServer(const FromServer&) = delete;
    FromServer& operator=(const FromServer&) = delete;

private:
    void RaiseMax(std::int32_t frame);

    mutable std::mutex mutex_;
    // Every logic frame of a match caches one: the nodes come from a pool that grows in
    // ever larger chunks instead of one heap block a frame. Used under the mutex only.
    std::pmr::unsynchronized_pool_resource nodes_;
    std::pmr::map<std::int32_t, std::vector<std::string>> frames_{&nodes_};
    std::atomic<std::int32_t> max_{0};
};

}  // namespace ardenfall
