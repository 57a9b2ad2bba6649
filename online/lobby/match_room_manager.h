#pragma once
// The lobby's private-room panel: a room created shows its code, the other player joins with
// it, and the owner's start begins the match on both devices with the owner's rule set and
// map, which the start text carries so that both load the same battle.
#include <cstdint>
#include <optional>
#include <string>

#include "battle/core/match/game_mode_type.h"
#include "engine/core/component.h"

namespace engine::ui {
class Widget;
class InputField;
}

namespace ardenfall {

class MatchScene;

// What the owner's start text carries: "ROOM_STARTGAME " + this as JSON.
struct RoomStart {
    LevelMode levelMode = LevelMode::TOWER;
    std::int32_t map = 0;
    bool shouldOpenTimeController = false;
    std::int32_t timeControllerTime = 0;  // seconds
    std::int32_t timeControllerGold = 0;
    bool operator==(const RoomStart&) const = default;
};
inline constexpr const char* kRoomStartText = "ROOM_STARTGAME";
std::string WriteRoomStart(const RoomStart& start);
// None for a text that is not a start of a rule set and map our rooms play.
std::optional<RoomStart> ReadRoomStart(const std::string& payload);

// One player row of the panel.
class MatchRoomPlayerInfo : public engine::Component {
public:
    // Shows the player's id as name, or hides the row when `playerId` is empty.
    static void UpdatePlayerInfo(engine::ui::Widget* row, const std::string& playerId, bool ready);
};

class MatchRoomManager : public engine::Component {
public:
    struct Widgets {
        static constexpr const char* noRoom = "RoomPanel/NoRoom";
        static constexpr const char* room = "RoomPanel/InRoom";
        static constexpr const char* roomIdText = "RoomPanel/NoRoom/RoomCode";  // its field is "Input"
        static constexpr const char* createButton = "RoomPanel/NoRoom/CreateButton";
        static constexpr const char* joinButton = "RoomPanel/NoRoom/JoinButton";
        static constexpr const char* roomid = "RoomPanel/InRoom/RoomId";
        static constexpr const char* player = "RoomPanel/InRoom/Player";  // + 1, 2
        static constexpr const char* startButton = "RoomPanel/InRoom/StartButton";
        static constexpr const char* leaveButton = "RoomPanel/InRoom/LeaveButton";
        static constexpr const char* status = "RoomPanel/Status";
    };
    static inline MatchRoomManager* instance = nullptr;

    void CreateRoom();
    void JoinRoom();
    void CancelRoom();
    void StartOrReady();
    void SwitchData() {}
    // Starts the match here with the owner's choice; false (nothing started) when the room
    // does not hold exactly two players.
    bool StartGame(const RoomStart& start);

    // The room events the client hands to the panel.
    void OnRoomEvent(const std::string& event, const std::string& detail);
    // The code typed into the join field (tests and drivers type it as a player would).
    void TypeRoomCode(const std::string& code);
    std::string ShownRoomCode() const;
    std::string StatusText() const;
    bool InRoom() const;

    void start() override;
    void update() override;
    void onDestroy() override;
    static void registerComponent();

private:
    engine::ui::Widget* Find(const std::string& path) const;
    engine::ui::InputField* CodeField() const;
    void SetShown(const std::string& path, bool shown);
    void SetStatus(const std::string& text);
    void ShowRoom(bool inRoom);
    void RefreshPlayers();

    engine::ui::Widget* root_ = nullptr;
    bool starting_ = false;
};

}  // namespace ardenfall
