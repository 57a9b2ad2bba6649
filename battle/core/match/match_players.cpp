// Publishing the local loadout and reading the other players' into the match records.

#include "battle/core/match/fight_back.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_transport.h"

namespace ardenfall {

std::string MatchManager::GetPlayerInfo() { return GetPlayerInfo(Transport().LocalLoadout()); }

std::string MatchManager::GetPlayerInfo(const LoadoutSource& source) {
    std::string text;
    // The game switches to its online save slot around this, so the upgrades are the online ones.
    Transport().WritingLocalLoadout([&] {
        fightBack = std::make_unique<FightBack>();
        WrittenLoadout written = WriteLoadout(source);
        Transport().SetPointLevel(written.pointLevel);
        text = std::move(written.text);
    });
    return text;
}

LoadoutReadOptions MatchManager::LoadoutOptions(const PlayerData& player) const {
    LoadoutReadOptions options;
    options.limits = loadoutLimits;
    options.sortUnits = [](std::vector<UnitType> kinds) { return SortFightUnits(kinds, false); };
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
