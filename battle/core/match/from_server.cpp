/*
 * Keeps relay frames' commands in a map keyed by frame number and tracks the highest number passed
 * in. Plain texts go through CacheStampedFrame, while the loop-back append edits the map entry
 * itself. Both paths keep texts and seats equally long, so one index serves both lists.
 */
#include "battle/core/match/from_server.h"

#include <iterator>
#include <utility>

namespace ardenfall {

namespace {
// Ten minutes of relay frames at 20 per second, so a match never rehashes.
constexpr std::size_t kFramesOfAMatch = 12000;
}  // namespace

FromServer& FromServer::instance() {
    static FromServer cache;
    return cache;
}

FromServer::FromServer() { frames_.reserve(kFramesOfAMatch); }

std::optional<std::vector<std::string>> FromServer::GetOperFromServer(std::int32_t frame) const {
    const RelayCommands* found = Find(frame);
    if (!found) return std::nullopt;
    return found->texts;
}

const RelayCommands* FromServer::Find(std::int32_t frame) const {
    auto it = frames_.find(frame);
    return it == frames_.end() ? nullptr : &it->second;
}

void FromServer::CacheOperFromServer(std::int32_t frame, std::vector<std::string> texts) {
    RelayCommands commands;
    commands.seats.assign(texts.size(), kUnstampedSeat);
    commands.texts = std::move(texts);
    CacheStampedFrame(frame, std::move(commands));
}

void FromServer::CacheStampedFrame(std::int32_t frame, RelayCommands commands) {
    // Pads a short seat list and cuts a long one: three texts with seats {1} end up with {1, -1,
    // -1}.
    commands.seats.resize(commands.texts.size(), kUnstampedSeat);
    frames_.try_emplace(frame, std::move(commands));
    RaiseMax(frame);
}

void FromServer::AppendOperFromServer(std::int32_t frame, std::vector<std::string> texts) {
    // For a frame not yet cached, operator[] creates an empty entry, so the appending below covers
    // both cases.
    RelayCommands& entry = frames_[frame];
    entry.seats.resize(entry.texts.size(), kUnstampedSeat);
    entry.seats.insert(entry.seats.end(), texts.size(), kUnstampedSeat);
    entry.texts.insert(entry.texts.end(), std::make_move_iterator(texts.begin()),
                       std::make_move_iterator(texts.end()));
    RaiseMax(frame);
}

void FromServer::destroy() {
    frames_.clear();
    max_ = 0;
}

}  // namespace ardenfall
