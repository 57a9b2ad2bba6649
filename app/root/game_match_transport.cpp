// The match transport as the game answers it: the multiplayer room (MatchConfig), its event
// handler (FrameSync), the ladder records (RankConfig), the build's channel (QvCallback) and
// the local loadout from the profile, the save slots and the skin shop.
#include <algorithm>

#include "app/root/game_loadout_source.h"
#include "app/root/game_wiring.h"
#include "battle/core/match/match_transport.h"
#include "online/frame_sync.h"
#include "online/match_config.h"
#include "online/profile/rank_config.h"
#include "services/qv_callback.h"

namespace ardenfall {

namespace {

using Ladder = MatchAchievementReward::AchievementType;
// Best casts between these two enums by number, so an achievement added to MatchAchievement needs
// a matching check here.
static_assert(static_cast<int>(MatchAchievement::CAPTRUE_TOWER_TIME) == static_cast<int>(Ladder::CAPTRUE_TOWER_TIME));
static_assert(static_cast<int>(MatchAchievement::CONTROL_ROLE_KILL_NUM) ==
              static_cast<int>(Ladder::CONTROL_ROLE_KILL_NUM));
static_assert(static_cast<int>(MatchAchievement::CONTROL_ROLE_KILL_REPEAT) ==
              static_cast<int>(Ladder::CONTROL_ROLE_KILL_REPEAT));

// Returns a reference into the ladder record, so both callers below change the stored value in
// place. Nothing is saved here.
float& Best(MatchAchievement kind) { return RankConfig::Instance().maxAchievement[static_cast<Ladder>(kind)]; }

class GameMatchTransport : public MatchTransport {
public:
    void SendFrame(const std::vector<std::string>& texts) override { MatchConfig::instance().SendFrame(texts); }
    void SendMessage(const std::string& text) override { MatchConfig::instance().SendMessage(text); }
    void CancelRoom() override { MatchConfig::instance().CancelRoom(); }

    const std::string& PlayerId() const override { return MatchConfig::instance().playerId; }
    GameMode RoomGameMode() const override { return MatchConfig::instance().gameMode; }
    LevelMode RoomLevelMode() const override { return MatchConfig::instance().levelMode; }
    void SetPointLevel(std::int32_t level) override { MatchConfig::instance().pointLevel = level; }
    const SeatSide* SideOfSeat(std::int32_t seat) const override { return MatchConfig::instance().SideOfSeat(seat); }

    // Clears these four flags only; the room's modes, seats and player id stay as they are, and
    // the started players are cleared separately below.
    void ResetRoomFlags() override {
        auto& config = MatchConfig::instance();
        config.shouldGoBack = false;
        config.isGoGame = false;
        config.isGetRoomCustomRoomProperties = false;
        config.isSatrtFrame = false;
    }
    void ClearStartedPlayers() override { FrameSync::instance().startId.clear(); }

    // Accumulates, for totals over many matches: a stored 10 and an amount of 2 leave 12.
    void AddToAchievement(MatchAchievement kind, float amount) override { Best(kind) += amount; }
    // Keeps a maximum: with 3 stored, a value of 5 leaves 5 and a value of 2 leaves 3.
    void RaiseAchievement(MatchAchievement kind, float value) override {
        float& best = Best(kind);
        best = std::max(best, value);
    }

    // The demo channel counts whatever the version number; wx counts only at 99, so wx at 98 gives
    // false.
    bool IsDebugChannel() const override {
        return QvCallback::Channel == "demo" || (QvCallback::Channel == "wx" && QvCallback::onlineVesion == 99);
    }

    // Does not switch the save slot itself: upgrades read through it outside WritingLocalLoadout
    // come from whichever slot is active then.
    const LoadoutSource& LocalLoadout() const override { return loadout_; }
    // The callback runs synchronously inside the slot switch, so it must finish its reading before
    // it returns. Although const, this changes the global save slot for that time, and the scope
    // restores it even if the callback throws.
    void WritingLocalLoadout(const std::function<void()>& write) const override {
        OnlineSlotScope slot;
        write();
    }

private:
    GameLoadoutSource loadout_;
};

}  // namespace

void InstallGameMatchTransport() {
    static GameMatchTransport transport;
    InstallMatchTransport(&transport);
}

}  // namespace ardenfall
