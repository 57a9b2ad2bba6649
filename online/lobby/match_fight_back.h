#pragma once
// One entry of the lobby's replay list: the battle's date, id, length, the two players (the
// local one marked), the ladder change, and three buttons: play, delete and share. Play and
// share are offered only for replays of the current online protocol version; an older entry
// shows its version mark instead. A shared replay travels as a chat message whose "info" is
// the record's text gzip-compressed as Base64; the receiver checks its size, version and
// frames before it plays anything. Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/core/match/fight_back_list.h"
#include "battle/core/match/fight_back_read.h"

namespace engine::ui {
class Button;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall::lobby {

class MatchFightBack {
public:
    engine::ui::Widget* root = nullptr;
    engine::ui::Text* time = nullptr;
    engine::ui::Text* id = nullptr;
    engine::ui::Text* gameTime = nullptr;
    engine::ui::Text* username1 = nullptr;
    engine::ui::Text* username2 = nullptr;
    engine::ui::Text* res = nullptr;
    engine::ui::Widget* isVersion = nullptr;
    engine::ui::Button* backButton = nullptr;
    engine::ui::Button* shareButton = nullptr;
    engine::ui::Button* deleteButton = nullptr;
    std::string replayId;
    bool deleted = false;

    // Binds the entry's widgets and its buttons; the paths of the lacking widgets are returned.
    std::vector<std::string> Bind(engine::ui::Widget& entryRoot);
    // Fills the texts from an index entry; play and share only for the current version.
    void Fill(const FightBackList& entry);

    // Play: the stored record into the replay level of its rule set, then the battle scene.
    // False (logged, nothing started) when the record does not read or has no replay level.
    bool StartFight();
    // Delete: the index entry, the record and this entry's widgets.
    void DeleteData();
    // Share: the chat message with the compressed record, handed to `sendChat`. False when
    // there is no record, it is of another version, too large, or nothing can deliver it.
    bool ShareFight();

    // Where the play action goes; installed by the game (the loading overlay's scene change).
    static inline std::function<bool(const std::string& scene)> loadScene;
    // Delivers a chat message (type 4) to the chat socket; installed by the game.
    static inline std::function<bool(const std::string& message)> sendChat;
    // The chat's current private partner, "" on the world chat.
    static inline std::function<std::string()> chatPartner;
    // The level the last play action loaded (for the lobby's log and tests).
    static inline std::string lastLevel;
};

// The chat message that carries a replay, and its reading on the other side.
struct FightBackShare {
    // The compressed record travels inside one chat message of at most this size.
    static constexpr std::size_t kMaxMessageBytes = 1u << 20;
    // What a shared record may inflate to.
    static constexpr std::size_t kMaxRecordBytes = 8u << 20;

    // {"userHead", …, "toUserID", "msg": {"type": "fightBack", "info": compressed}}.
    static std::string Message(const std::string& compressed, const std::string& toUserId);
    // The record text compressed for a message.
    static std::string Compress(std::string_view recordText);
    // Reads a received chat message: refused when it is too large (before anything is
    // inflated), not a replay message, inflates past the cap, or holds a record of another
    // version or with frames out of range.
    static FightBackRead Read(std::string_view message);
    // Reads a received message and, when it holds a playable replay, plays it as a stored one.
    static bool PlayReceived(std::string_view message);
};

// The index entries newest first (by "fightTime", then by their order in the index).
std::vector<FightBackList> NewestFirst(const std::vector<FightBackList>& entries);

}  // namespace ardenfall::lobby
