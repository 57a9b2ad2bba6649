// Publishing the local loadout and reading the other players' into the match records.

#include "battle/core/match/game_loadout_source.h"
#include "battle/core/match/match_manager.h"
#include "online/fight_back.h"
#include "online/match_config.h"
#include "online/match_data.h"
#include "progress/campaign_data.h"

namespace ardenfall {

namespace {

// Puts the campaign back on its own slot however the loadout build ends.
class OnlineSlotScope {
public:
    OnlineSlotScope() : previous_(CampaignData::saveSlotIndex) { CampaignData::SetSaveSlot(CampaignData::MATCH_SLOT); }
    ~OnlineSlotScope() { CampaignData::SetSaveSlot(previous_); }
    OnlineSlotScope(const OnlineSlotScope&) = delete;
    OnlineSlotScope& operator=(const OnlineSlotScope&) = delete;

private:
    std::int32_t previous_;
};

}  // namespace

std::string MatchManager::GetPlayerInfo() { return GetPlayerInfo(GameLoadoutSource{}); }

std::string MatchManager::GetPlayerInfo(const LoadoutSource& source) {
    OnlineSlotScope slot;
    fightBack = std::make_unique<FightBack>();
    WrittenLoadout written = WriteLoadout(source);
    MatchConfig::instance().pointLevel = written.pointLevel;
    return std::move(written.text);
}

LoadoutReadOptions MatchManager::LoadoutOptions(const PlayerData& player) const {
    LoadoutReadOptions options;
    options.limits = loadoutLimits;
    options.sortUnits = [](std::vector<UnitType> kinds) { return MatchData::SortFightUnits(kinds, false); };
    options.who = &player == &p1 ? "p1" : &player == &p2 ? "p2" : &player == &p3 ? "p3" : &player == &p4 ? "p4" : "player";
    return options;
}

LoadoutRead MatchManager::GetExtraInfo(const std::string& customProperties, PlayerData& player) {
    LoadoutRead read = ReadLoadoutText(customProperties, player, LoadoutOptions(player));
    if (read.switchesSkinsOff) canUseSkin = false;
    if (fightBack) (&player == &p1 ? fightBack->p1 : fightBack->p2) = read.object;
    return read;
}

LoadoutRead MatchManager::GetExtraInfo(const nlohmann::json& object, PlayerData& player) {
    LoadoutRead read = ReadLoadoutObject(object, player, LoadoutOptions(player));
    if (read.switchesSkinsOff) canUseSkin = false;
    return read;
}

}  // namespace ardenfall
