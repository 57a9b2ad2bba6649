#pragma once
// The relay-frame cache: each relay frame's command texts by frame number, for the match loop.
// The multiplayer layer stores a relay frame here when it drains its hand-over queue on the
// main thread, so the cache is main-thread only and takes no lock.
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ardenfall {

// A command that no relay stamped (this device's own loop-back input, a replay, a test).
inline constexpr std::int32_t kUnstampedSeat = -1;

// One relay frame's commands in the order the relay listed them, each with the seat of the
// player who sent it (as the relay stamped it).
struct RelayCommands {
    std::vector<std::string> texts;
    std::vector<std::int32_t> seats;  // one per text; kUnstampedSeat when no relay stamped it
};

class FromServer {
public:
    static FromServer& instance();

    FromServer();
    FromServer(const FromServer&) = delete;
    FromServer& operator=(const FromServer&) = delete;

    // Highest frame number passed to the cache since the last reset (0 after one).
    std::int32_t max() const { return max_; }

    bool IsHas(std::int32_t frame) const { return frames_.find(frame) != frames_.end(); }
    // The frame's command texts in arrival order, or none when the frame is not cached.
    std::optional<std::vector<std::string>> GetOperFromServer(std::int32_t frame) const;
    // The frame's commands with their senders' seats, or null; valid until the next write.
    const RelayCommands* Find(std::int32_t frame) const;
    // Stores a frame's texts unless the frame is already cached (the first copy wins: the
    // relay repeats frames after a frame-id reset); max rises in both cases.
    void CacheOperFromServer(std::int32_t frame, std::vector<std::string> texts);
    // The same with each text's sender seat (`seats` has one entry per text).
    void CacheStampedFrame(std::int32_t frame, RelayCommands commands);
    // Local loop-back: appends to a cached frame's texts, or caches the frame, so a second
    // command sent for one frame is never lost.
    void AppendOperFromServer(std::int32_t frame, std::vector<std::string> texts);
    // Empties the cache; max becomes 0.
    void destroy();

private:
    void RaiseMax(std::int32_t frame) {
        if (frame > max_) max_ = frame;
    }

    // One entry per relay frame of a match (12,000 in ten minutes): the nodes come from a pool
    // that grows in ever larger chunks instead of one heap block a frame.
    std::pmr::unsynchronized_pool_resource nodes_;
    std::pmr::unordered_map<std::int32_t, RelayCommands> frames_{&nodes_};
    std::int32_t max_ = 0;
};

}  // namespace ardenfall
