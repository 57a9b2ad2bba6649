/*
 * Runs the lobby's private room panel, from making or joining a room to the start of its match.
 * Create and join call MatchConfig and finish in callbacks that switch the panel to its room view.
 * When the owner starts, the settings go out as a short JSON text and StartGame runs locally; the
 * other player's client gets them through OnRoomEvent, checks them in ReadRoomStart and runs the
 * same StartGame. The static instance tells late callbacks whether their panel still exists, and
 * starting_ stops further starts and refreshes once a match is on its way.
 */
#include "online/lobby/match_room_manager.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "battle/core/match/match_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "frontend/menu_sounds.h"
#include "online/levels/match_rules.h"
#include "online/lobby/match_scene.h"
#include "online/match_config.h"
#include "online/profile/match_data.h"

namespace ardenfall {

namespace {

// Longest start text that is parsed at all; anything longer is refused by its length alone.
constexpr std::size_t kMaxStartText = 512;
// The maps a match level has.
constexpr std::int32_t kMaps = 3;
// Frames between two refreshes of the room the panel shows.
constexpr int kRefreshFrames = 30;

// Lives outside the class, so it keeps its count when a panel is replaced by a new one.
int refreshWait = 0;

}  // namespace

// The key names and value types are a contract with ReadRoomStart, which refuses the whole text if
// one is missing or of another type. No ranges are checked on this side.
std::string WriteRoomStart(const RoomStart& s) {
    nlohmann::ordered_json j;
    j["levelMode"] = static_cast<std::int32_t>(s.levelMode);
    j["map"] = s.map;
    j["shouldOpenTimeController"] = s.shouldOpenTimeController;
    j["timeControllerTime"] = s.timeControllerTime;
    j["timeControllerGold"] = s.timeControllerGold;
    return j.dump();
}

// All or nothing: the first bad field returns nullopt, so the caller never sees a half-filled
// RoomStart. Unknown extra keys are ignored.
std::optional<RoomStart> ReadRoomStart(const std::string& payload) {
    if (payload.size() > kMaxStartText) return std::nullopt;
    // Exceptions are off, so broken text yields a discarded value that fails is_object.
    const nlohmann::json j = nlohmann::json::parse(payload, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto number = [&](const char* key) { return j.contains(key) && j.at(key).is_number(); };
    if (!number("levelMode") || !number("map") || !j.contains("shouldOpenTimeController") ||
        !j.at("shouldOpenTimeController").is_boolean() || !number("timeControllerTime") ||
        !number("timeControllerGold"))
        return std::nullopt;
    // JSON numbers may be fractions, and a conversion would cut 1.5 down to 1 without a word; only
    // integers are let through.
    if (!j.at("levelMode").is_number_integer() || !j.at("map").is_number_integer()) return std::nullopt;
    RoomStart s;
    const std::int64_t mode = j.at("levelMode").get<std::int64_t>();
    // A private room plays the two rule sets the lobby offers.
    if (mode != static_cast<std::int64_t>(LevelMode::TOWER) && mode != static_cast<std::int64_t>(LevelMode::NORMAL))
        return std::nullopt;
    s.levelMode = static_cast<LevelMode>(mode);
    // Read in 64 bits and narrowed only after the range check. Read straight into 32 bits,
    // 4294967296 would turn into 0 and pass as a valid map.
    const std::int64_t map = j.at("map").get<std::int64_t>();
    if (map < 0 || map >= kMaps) return std::nullopt;
    s.map = static_cast<std::int32_t>(map);
    s.shouldOpenTimeController = j.at("shouldOpenTimeController").get<bool>();
    if (!j.at("timeControllerTime").is_number_integer() || !j.at("timeControllerGold").is_number_integer())
        return std::nullopt;
    const std::int64_t time = j.at("timeControllerTime").get<std::int64_t>();
    const std::int64_t gold = j.at("timeControllerGold").get<std::int64_t>();
    // Both ends are allowed: 0 to 3600 for the time and 0 to 1000000 for the gold. The casts below
    // depend on these limits.
    if (time < 0 || time > 3600 || gold < 0 || gold > 1000000) return std::nullopt;
    s.timeControllerTime = static_cast<std::int32_t>(time);
    s.timeControllerGold = static_cast<std::int32_t>(gold);
    return s;
}

// An empty id hides the row. The `ready` flag only chooses between "Owner" and "Joined";
// RefreshPlayers passes in whether this player owns the room.
void MatchRoomPlayerInfo::UpdatePlayerInfo(engine::ui::Widget* row, const std::string& playerId, bool ready) {
    if (!row) return;
    row->active = !playerId.empty();
    if (auto* name = row->findAs<engine::ui::Text>("Name")) name->text = playerId;
    if (auto* status = row->findAs<engine::ui::Text>("Status")) status->text = ready ? "Owner" : "Joined";
}

// Gives null before start has found the canvas, so the helpers built on it do nothing or return
// empty text at that stage.
engine::ui::Widget* MatchRoomManager::Find(const std::string& path) const {
    return root_ ? root_->find(path) : nullptr;
}

void MatchRoomManager::SetShown(const std::string& path, bool shown) {
    if (engine::ui::Widget* w = Find(path)) w->active = shown;
}

void MatchRoomManager::SetStatus(const std::string& text) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(Find(Widgets::status))) t->text = text;
    // Logged even when the panel has no status label, so the log still tells what happened.
    engine::logger("online")->info("room panel: {}", text);
}

std::string MatchRoomManager::StatusText() const {
    const auto* t = dynamic_cast<engine::ui::Text*>(Find(Widgets::status));
    return t ? t->text : std::string();
}

std::string MatchRoomManager::ShownRoomCode() const {
    const auto* t = dynamic_cast<engine::ui::Text*>(Find(Widgets::roomid));
    return t ? t->text : std::string();
}

// The room widget's visibility is the panel's own record of being in a room. MatchConfig's room is
// a separate thing, and RefreshPlayers asks for both.
bool MatchRoomManager::InRoom() const {
    const engine::ui::Widget* w = Find(Widgets::room);
    return w && w->active;
}

void MatchRoomManager::ShowRoom(bool inRoom) {
    SetShown(Widgets::noRoom, !inRoom);
    SetShown(Widgets::room, inRoom);
    if (!inRoom) {
        if (auto* t = dynamic_cast<engine::ui::Text*>(Find(Widgets::roomid))) t->text.clear();
    }
    // Comes last because RefreshPlayers asks InRoom, which reads the visibility set above; after
    // ShowRoom(false) it therefore empties and hides both player rows.
    RefreshPlayers();
}

// The "Input" child is created by start, so before that, or without its host widget, this returns
// null and JoinRoom treats the code as empty.
engine::ui::InputField* MatchRoomManager::CodeField() const {
    return dynamic_cast<engine::ui::InputField*>(Find(std::string(Widgets::roomIdText) + "/Input"));
}

void MatchRoomManager::TypeRoomCode(const std::string& code) {
    if (engine::ui::InputField* field = CodeField()) field->setText(code);
}

void MatchRoomManager::RefreshPlayers() {
    const MatchConfig& c = MatchConfig::instance();
    std::string ids[2];
    std::string owner;
    if (c.room && InRoom()) {
        const RoomInfo info = c.room->Info();
        owner = info.ownerId;
        // The panel has two rows, so a larger room shows just its first two players. Rows without
        // a player keep an empty id and are hidden.
        for (std::size_t i = 0; i < info.players.size() && i < 2; ++i) ids[i] = info.players[i].playerId;
    }
    // Rows are numbered from 1 in the widget names. The test for an empty id matters because
    // outside a room the owner is empty too, and two empty strings would compare equal.
    for (int i = 0; i < 2; ++i)
        MatchRoomPlayerInfo::UpdatePlayerInfo(Find(Widgets::player + std::to_string(i + 1)), ids[i],
                                              !ids[i].empty() && ids[i] == owner);
}

void MatchRoomManager::start() {
    instance = this;
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    root_ = &canvas->canvas();
    // Both captures are copies, since `action` is a parameter that is gone by the time of the
    // click. A button that is missing is logged and the others are still bound.
    const auto bind = [this](const char* path, void (MatchRoomManager::*action)()) {
        if (auto* b = dynamic_cast<engine::ui::Button*>(Find(path))) b->onClick.push_back([this, action] { (this->*action)(); });
        else engine::logger("online")->error("the room panel has no button {}", path);
    };
    if (engine::ui::Widget* host = Find(Widgets::roomIdText)) {
        auto& field = host->add<engine::ui::InputField>("Input");
        field.rect = engine::ui::RectTransform::stretch({8, 4}, {-8, -4});
        field.characterLimit = 16;
        field.placeholder = "room code";
    }
    bind(Widgets::createButton, &MatchRoomManager::CreateRoom);
    bind(Widgets::joinButton, &MatchRoomManager::JoinRoom);
    bind(Widgets::startButton, &MatchRoomManager::StartOrReady);
    bind(Widgets::leaveButton, &MatchRoomManager::CancelRoom);
    ShowRoom(false);
    SetStatus("");
    // The hook captures nothing and goes through the static instance, so an event that arrives
    // after the panel is destroyed is dropped.
    MatchConfig::hooks.privateRoomEvent = [](const std::string& event, const std::string& detail) {
        if (instance) instance->OnRoomEvent(event, detail);
    };
}

void MatchRoomManager::onDestroy() {
    // Cleared only if it still points here: a newer panel may have started before this one is
    // destroyed, and its claim must stay.
    if (instance == this) instance = nullptr;
}

void MatchRoomManager::CreateRoom() {
    MatchConfig& c = MatchConfig::instance();
    if (!c.isInitSuccess) {
        SetStatus("Not connected to the multiplayer service yet");
        return;
    }
    // A running match search and a private room would both lead to a match, so no room is made
    // while one is going on.
    if (MatchScene::instance && MatchScene::instance->isMatching) return;
    menu_sounds::PlayButton();
    MatchManager::instance().Reply(true);
    SetStatus("Making a room...");
    c.CreateRoom(
        [this](const RoomResult& r) {
            // Compares the pointer without reading through it, so it works even when the panel has
            // been destroyed in the meantime. It must stay the first statement of the callback.
            if (instance != this) return;
            MatchConfig& config = MatchConfig::instance();
            // Both are needed: a good code alone does not mean that config.room is set, and the
            // lines below use it.
            if (r.code != service_code::kOk || !config.room) {
                SetStatus("No room was made (" + std::to_string(r.code) + ")");
                return;
            }
            config.RoomBack(config.room);
            config.state = MatchState::IN_ROOM;
            // The owner's own choice, written with the room so that nothing picks another.
            MatchManager& mm = MatchManager::instance();
            mm.map = 0;
            config.SetRoomCustomRoomProperties();
            if (auto* t = dynamic_cast<engine::ui::Text*>(Find(Widgets::roomid))) t->text = r.room.roomCode;
            ShowRoom(true);
            SetStatus("Room made: give the other player the code");
            std::printf("online: private room code %s\n", r.room.roomCode.c_str());
            // Output to a pipe or file is buffered, so the flush makes the line visible at once to
            // whatever reads it.
            std::fflush(stdout);
        },
        1);
}

void MatchRoomManager::JoinRoom() {
    MatchConfig& c = MatchConfig::instance();
    if (!c.isInitSuccess) {
        SetStatus("Not connected to the multiplayer service yet");
        return;
    }
    if (MatchScene::instance && MatchScene::instance->isMatching) return;
    const engine::ui::InputField* field = CodeField();
    const std::string code = field ? field->text() : std::string();
    // Checked before any shared state is touched, so pressing Join with an empty field only
    // changes the status text.
    if (code.empty()) {
        SetStatus("Type the room's code first");
        return;
    }
    menu_sounds::PlayButton();
    // A room's properties belong to that room's match: the profile's own co-operative run is
    // never replaced by what a room happens to hold.
    MatchManager::instance().Reply(true);
    SetStatus("Joining...");
    c.JoinRoom(code, [this](const RoomResult& r) {
        if (instance != this) return;
        MatchConfig& config = MatchConfig::instance();
        if (r.code != service_code::kOk || !config.room) {
            // A failed join puts the state back to NO_MATCH and leaves the panel in its view
            // without a room, ready for another try.
            config.state = MatchState::NO_MATCH;
            if (r.code == service_code::kWrongCodeLockout)
                SetStatus("Too many wrong codes: try again in a minute");
            else if (r.code == service_code::kNoSuchRoom)
                SetStatus("No room has this code");
            else if (r.code == service_code::kRoomFull)
                SetStatus("That room is full");
            else
                SetStatus("The room could not be joined (" + std::to_string(r.code) + ")");
            return;
        }
        // The room's own size decides the mode: four seats give MULTIPLE_CREATE_ROOM, any other
        // number CREATE_ROOM.
        config.gameMode = r.room.maxPlayers == 4 ? GameMode::MULTIPLE_CREATE_ROOM : GameMode::CREATE_ROOM;
        config.RoomBack(config.room);
        // Only ShowRoom(false) clears the code label, so the code may be written after this call,
        // as here, or before it, as in CreateRoom.
        ShowRoom(true);
        if (auto* t = dynamic_cast<engine::ui::Text*>(Find(Widgets::roomid))) t->text = r.room.roomCode;
        SetStatus("In the room: the owner starts the match");
        std::printf("online: joined private room\n");
        std::fflush(stdout);
    });
}

// The panel returns to its first view at once, without waiting for word from the service.
void MatchRoomManager::CancelRoom() {
    menu_sounds::PlayButton();
    MatchConfig::instance().CancelRoom();
    ShowRoom(false);
    SetStatus("");
}

// Both players have this button, but only the owner gets past the id check; the other sees a hint.
// Exactly two players must be present, so a third also blocks the start.
void MatchRoomManager::StartOrReady() {
    MatchConfig& c = MatchConfig::instance();
    // starting_ is set inside StartGame, so a second press after a successful start sends no
    // second message.
    if (!c.room || starting_) return;
    const RoomInfo info = c.room->Info();
    if (info.ownerId != c.playerId) {
        SetStatus("The room's owner starts the match");
        return;
    }
    if (info.players.size() != 2) {
        SetStatus("The room needs two players");
        return;
    }
    RoomStart s;
    s.levelMode = c.levelMode;
    // The rules depend on the number of fights in the local profile, which differs between
    // players. The owner works them out once and sends the result, so both sides play with the
    // same time control.
    const MatchRules rules = MatchRulesFor(c.levelMode, MatchData::Instance().fightTimes);
    s.map = 0;
    s.shouldOpenTimeController = rules.shouldOpenTimeController;
    s.timeControllerTime = rules.timeControllerTime;
    s.timeControllerGold = rules.timeControllerGold;
    // The text is the marker, one space and the JSON. The owner does not wait for it to come back
    // but starts from the same RoomStart right away.
    c.SendMessage(std::string(kRoomStartText) + " " + WriteRoomStart(s));
    StartGame(s);
}

// Runs on both clients, and the room is checked again here because a "start" event arrives without
// passing through StartOrReady.
bool MatchRoomManager::StartGame(const RoomStart& s) {
    MatchConfig& c = MatchConfig::instance();
    if (!c.room) return false;
    const RoomInfo info = c.room->Info();
    if (info.players.size() != 2) {
        SetStatus("The room needs two players");
        return false;
    }
    MatchManager& mm = MatchManager::instance();
    mm.Reply(true);
    const bool owner = info.ownerId == c.playerId;
    // One a side, as the relay seats the room: the owner plays the first side.
    mm.teamId = owner ? 1 : -1;
    mm.playerId = 1;
    // p1 is the owner on both clients, whatever the order of the player list, which matches the
    // owner having team 1 and the other player -1.
    for (const RoomPlayer& p : info.players) mm.GetExtraInfo(p.customPlayerProperties, p.playerId == info.ownerId ? mm.p1 : mm.p2);
    c.gameMode = GameMode::CREATE_ROOM;
    c.levelMode = s.levelMode;
    mm.map = s.map;
    mm.shouldOpenTimeController = s.shouldOpenTimeController;
    mm.timeControllerTime = s.timeControllerTime;
    mm.timeControllerGold = s.timeControllerGold;
    c.isGetRoomCustomRoomProperties = true;
    // From here on update stops refreshing the rows and StartOrReady ignores presses.
    starting_ = true;
    engine::logger("online")->info("开始游戏");
    std::printf("online: private room match, rule set %d, map %d, as team %d\n", static_cast<int>(s.levelMode), s.map,
                static_cast<int>(mm.teamId));
    std::fflush(stdout);
    if (MatchScene::instance) MatchScene::instance->GoGame(false);
    return true;
}

// "dismiss" and "start" are dealt with completely and return. All other events, unknown ones
// included, go on to refresh the player rows.
void MatchRoomManager::OnRoomEvent(const std::string& event, const std::string& detail) {
    auto* log = engine::logger("online").get();
    if (event == "join") {
        log->info("{}进入房间", detail);
    } else if (event == "leave") {
        log->info("{}离开房间", detail);
    } else if (event == "status") {
        log->info("{}修改状态", detail);
    } else if (event == "properties") {
        log->info("房间修改状态");
    } else if (event == "dismiss") {
        ShowRoom(false);
        SetStatus("The room was closed");
        return;
    } else if (event == "start") {
        const std::optional<RoomStart> s = ReadRoomStart(detail);
        // A refused start leaves the room open and the match state untouched. Only the length is
        // logged, not the text received.
        if (!s) {
            SetStatus("The owner's start was not understood");
            log->warn("room start refused: {} bytes", detail.size());
            return;
        }
        StartGame(*s);
        return;
    }
    if (MatchConfig::instance().room) {
        // The answer comes later, when this panel may be gone, so the callback goes through
        // instance and does not capture this.
        MatchConfig::instance().room->Refresh(MatchConfig::instance().OnMain<const RoomResult&>(
            std::function<void(const RoomResult&)>([](const RoomResult&) {
                if (instance) instance->RefreshPlayers();
            })));
    }
    // Redraws at once from what is already known; the callback above draws again when the fresh
    // data is in.
    RefreshPlayers();
}

void MatchRoomManager::update() {
    if (!InRoom() || starting_) return;
    // Counts only frames spent in a room before a start. At 60 frames a second the rows are
    // redrawn twice a second.
    if (++refreshWait < kRefreshFrames) return;
    refreshWait = 0;
    RefreshPlayers();
}

// The registry knows the panel's actions by these strings, which are separate from the C++ names:
// renaming a method does not rename its entry.
void MatchRoomManager::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<MatchRoomManager>("MatchRoomManager")
        .method("CreateRoom", &MatchRoomManager::CreateRoom)
        .method("JoinRoom", &MatchRoomManager::JoinRoom)
        .method("CancelRoom", &MatchRoomManager::CancelRoom)
        .method("StartOrReady", &MatchRoomManager::StartOrReady)
        .method("SwitchData", &MatchRoomManager::SwitchData);
    engine::ComponentRegistry::instance().add<MatchRoomPlayerInfo>("MatchRoomPlayerInfo");
}

}  // namespace ardenfall
