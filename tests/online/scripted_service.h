/*
 * Stands in for the service interfaces with a room and a client that count or store their calls
 * and answer from codes the test sets beforehand. Most answers come before the call returns,
 * through a short-lived thread that is joined. Matchmaking is the exception: its callback is kept
 * until the test calls `AnswerMatch`. Room events start with the test too, through `Raise`, which
 * passes it the handlers bound by `SetEvents`.
 */
#pragma once
// A multiplayer service written for the tests: it records every call, answers each request
// with a scripted code, and raises results and room events from a thread of its own, as the
// real service does, so everything reaches the game through the hand-over queue.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/service/multiplayer_service.h"

namespace ardenfall::testing_service {

// Runs `work` on a fresh thread and waits for it: the callback is raised off the main thread.
inline void OnServiceThread(const std::function<void()>& work) {
    // The join makes it sound for callers to capture locals by reference. It also means that a
    // caller holding a lock would hang if the callback needed the same one, so locks are released
    // before this is called.
    std::thread raiser(work);
    raiser.join();
}

class ScriptedRoom : public ServiceRoom {
public:
    std::string RoomId() const override { return info.roomId; }
    RoomInfo Info() const override {
        std::lock_guard lock(mutex);
        return info;
    }
    void SetEvents(RoomEvents e) override {
        std::lock_guard lock(mutex);
        events = std::move(e);
        // Counts the bindings, so a test can tell whether handlers were set again.
        ++bound;
    }
    void Refresh(std::function<void(const RoomResult&)> done) override {
        ++refreshes;
        RoomResult r;
        r.code = refreshCode;
        // The room's current state is sent along even when `refreshCode` reports a failure.
        r.room = Info();
        OnServiceThread([&] { done(r); });
    }
    void UpdateProperties(const std::string& properties, const std::string& ownerId,
                          std::function<void(int)> done) override {
        // Recorded before the code is chosen, so refused updates are in the list too.
        writes.push_back(properties);
        int code = 0;
        if (!updateCodes.empty()) {
            code = updateCodes.front();
            // Codes are used up from the front: {5, 0} answers 5, then 0, then 0 again because the
            // queue is empty. With `repeatLastUpdateCode` the last code stays, so {5} answers 5 to
            // all later updates.
            if (updateCodes.size() > 1 || !repeatLastUpdateCode) updateCodes.pop_front();
        }
        // The properties change only on a code of 0 and under the current owner's id. Under
        // another id the caller still gets the scripted code, but the stored text stays as it was.
        if (code == 0 && ownerId == info.ownerId) {
            std::lock_guard lock(mutex);
            info.customRoomProperties = properties;
        }
        OnServiceThread([&] { done(code); });
    }
    int StartFrameSync() override { return ++starts, 0; }
    int StopFrameSync() override { return ++stops, 0; }
    int SendFrame(const std::vector<std::string>& texts) override {
        frames.push_back(texts);
        return 0;
    }
    int SendToClients(const std::string& text) override {
        messages.push_back(text);
        return 0;
    }
    int ResetRoomFrameId(std::int32_t frameId) override {
        resets.push_back(frameId);
        return 0;
    }

    // Raises an event from the service's thread: `raise` gets the bound handlers.
    void Raise(const std::function<void(const RoomEvents&)>& raise) {
        // The handlers are copied under the lock and called outside it, so a handler may call
        // `Info` or bind new events without blocking on this mutex.
        RoomEvents copy;
        {
            std::lock_guard lock(mutex);
            copy = events;
        }
        OnServiceThread([&] { raise(copy); });
    }

    // Mutable because `Info` is const and still has to lock.
    mutable std::mutex mutex;
    RoomInfo info;
    RoomEvents events;
    int bound = 0, refreshes = 0, starts = 0, stops = 0;
    int refreshCode = 0;
    std::deque<int> updateCodes;  // answers of the property updates, in turn (then 0)
    bool repeatLastUpdateCode = false;
    std::vector<std::string> writes, messages;
    std::vector<std::vector<std::string>> frames;
    std::vector<std::int32_t> resets;
};

class ScriptedClient : public ServiceClient {
public:
    void Init(std::function<void(int)> done) override {
        ++inits;
        OnServiceThread([&] { done(initCode); });
    }
    std::string PlayerId() const override { return playerId; }
    // Empty unless `inRoom` is set, while `Room` returns the object regardless. Only `AnswerMatch`
    // sets the flag here; a test that starts from a created or joined room sets it itself.
    std::string RoomId() const override { return inRoom && room ? room->info.roomId : ""; }
    std::string LastRoomId() const override { return lastRoomId; }
    std::shared_ptr<ServiceRoom> Room() const override { return room; }
    void MatchPlayer(const MatchPlayerConfig& match, const PlayerConfig&,
                     std::function<void(const MatchResult&, std::shared_ptr<ServiceRoom>)> done) override {
        matches.push_back(match);
        // Nothing is answered yet, so the test decides when the match ends. `CancelMatch` only
        // counts and leaves this callback in place.
        pendingMatch = std::move(done);
    }
    void CancelMatch() override { ++cancels; }
    void CreateRoom(int maxPlayers, const PlayerConfig&,
                    std::function<void(const RoomResult&, std::shared_ptr<ServiceRoom>)> done) override {
        created.push_back(maxPlayers);
        RoomResult r;
        // The test must have filled in the room's `info` beforehand, since creating a room only
        // reports what is there.
        r.room = room->Info();
        OnServiceThread([&] { done(r, room); });
    }
    void JoinRoom(const JoinRoomConfig& join, const PlayerConfig&,
                  std::function<void(const RoomResult&, std::shared_ptr<ServiceRoom>)> done) override {
        joins.push_back(join);
        RoomResult r;
        r.code = joinCode;
        if (room) r.room = room->Info();
        // A failed join hands over no room, even though the result still carries the room's
        // information.
        OnServiceThread([&] { done(r, joinCode == 0 ? room : nullptr); });
    }
    int LeaveRoom() override { return ++leaves, inRoom = false, 0; }
    int DismissRoom() override { return ++dismisses, inRoom = false, 0; }
    void Reconnect(std::function<void(int)> done) override {
        int code = 0;
        // Works through its codes as `UpdateProperties` does, with its own repeat flag; an empty
        // queue means success.
        if (!reconnectCodes.empty()) {
            code = reconnectCodes.front();
            if (reconnectCodes.size() > 1 || !repeatLastReconnectCode) reconnectCodes.pop_front();
        }
        ++reconnects;
        OnServiceThread([&] { done(code); });
    }
    void Destroy() override { ++destroys; }

    // Answers the pending matchmaking from the service's thread.
    void AnswerMatch(int code, const std::string& roomId = "room-1") {
        // The callback is moved out, so each answer needs a `MatchPlayer` call before it. A
        // callback that starts another match can store its own without this call overwriting it.
        auto done = std::move(pendingMatch);
        MatchResult r;
        r.code = code;
        r.roomId = roomId;
        // Set before the callback runs, so `RoomId` already gives the room's id inside it.
        if (code == 0) inRoom = true;
        OnServiceThread([&] { done(r, code == 0 ? room : nullptr); });
    }

    std::string playerId = "me";
    std::string lastRoomId;
    int initCode = 0, joinCode = 0;
    bool inRoom = false;
    // Exists from the start, so a test can set its info and codes before the game first asks for a
    // room.
    std::shared_ptr<ScriptedRoom> room = std::make_shared<ScriptedRoom>();
    std::function<void(const MatchResult&, std::shared_ptr<ServiceRoom>)> pendingMatch;
    std::vector<MatchPlayerConfig> matches;
    std::vector<JoinRoomConfig> joins;
    std::vector<int> created;
    std::deque<int> reconnectCodes;
    bool repeatLastReconnectCode = false;
    int inits = 0, cancels = 0, leaves = 0, dismisses = 0, reconnects = 0, destroys = 0;
};

}  // namespace ardenfall::testing_service
