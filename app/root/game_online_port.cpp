// The online port as the game answers it: the player's online profile (MatchData), the
// ladder's settlement and achievement progress (RankConfig). Without the game's preferences
// store (a battle run on its own) there is no profile, as before the start.
#include "app/root/game_wiring.h"
#include "battle/ports/online_port.h"
#include "online/profile/match_data.h"
#include "online/profile/rank_config.h"
#include "platform/prefs/game_prefs.h"

namespace ardenfall {

namespace {

class GameOnlinePort : public OnlinePort {
public:
    // Copies the record into profile_ and hands out a pointer to that copy. Edits reach the record
    // only through SaveProfile, and another call to Profile before that overwrites them. The
    // pointer stays valid for the port's lifetime, but its contents change with each call.
    OnlineProfile* Profile() override {
        if (!GamePrefs::store()) return nullptr;
        const MatchData& data = MatchData::Instance();
        profile_.userId = data.userId;
        profile_.fightTimes = data.fightTimes;
        profile_.todayTimes = data.todayTimes;
        profile_.winTimes = data.winTimes;
        profile_.winRepeatedly = data.winRepeatedly;
        profile_.score = data.score;
        profile_.spells = data.spells;
        return &profile_;
    }
    // Call Profile first, since this writes back whatever profile_ holds. The user id and the
    // spells are not copied back, so edits to them are dropped.
    void SaveProfile() override {
        if (!GamePrefs::store()) return;
        MatchData& data = MatchData::Instance();
        data.fightTimes = profile_.fightTimes;
        data.todayTimes = profile_.todayTimes;
        data.winTimes = profile_.winTimes;
        data.winRepeatedly = profile_.winRepeatedly;
        data.score = profile_.score;
        data.Save();
    }
    void AddLadderAchievement(const std::string& kind, std::int32_t amount) override {
        using Kind = MatchAchievementReward::AchievementType;
        // Kinds match by exact text, and any other string adds nothing. The change stays in memory
        // until the rank is saved.
        if (kind == "WIN") RankConfig::Instance().maxAchievement[Kind::WIN] += static_cast<float>(amount);
        if (kind == "FIGHT") RankConfig::Instance().maxAchievement[Kind::FIGHT] += static_cast<float>(amount);
    }
    void SaveRank() override {
        if (GamePrefs::store()) RankConfig::Instance().Save();
    }
    std::int32_t SettleAccounts(std::int32_t p1Score, std::int32_t p2Score, std::int32_t teamId,
                                bool won) const override {
        return RankConfig::Instance().SettleAccounts(p1Score, p2Score, teamId, won);
    }
    std::int32_t SpellsMax() const override {
        // The qualified call reaches the base's default; an unqualified one would dispatch back to
        // this override and recurse without end.
        return GamePrefs::store() ? MatchData::Instance().spellsMax : OnlinePort::SpellsMax();
    }

private:
    OnlineProfile profile_;
};

}  // namespace

void InstallGameOnlinePort() {
    // Static so that the installed port, and the profile pointers it gives out, stay valid after
    // this returns.
    static GameOnlinePort port;
    InstallOnlinePort(&port);
}

}  // namespace ardenfall
