/*
 * Gives tests a replay list whose surroundings are all replaced: SetUp points the static hooks of
 * the loader, the scene change and the chat at lambdas that write into the fixture's own vectors.
 * Keep saves replays under a clock it sets itself, a panel built afterwards shows them as rows,
 * and RowOf finds a row by its id. Because the hooks are static and capture the fixture, TearDown
 * has to clear them before the object goes away.
 */
#pragma once
// The replay list over a fresh store: replays kept at chosen minutes, the replay level's
// template asked for by address (and recorded), the scene change and the chat faked.
#include <chrono>
#include <string>
#include <vector>

#include "battle/control/fight_back_match_level.h"
#include "battle/control/level_loader.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/game_mode_type.h"
#include "engine/core/template.h"
#include "online/lobby/match_fight_back.h"
#include "tests/online/lobbycards/lobby_cards_fixture.h"

namespace lobby_cards_test {

using Clock = std::chrono::system_clock;
const Clock::time_point kStart = Clock::from_time_t(1798761600);  // 2027-01-01T00:00:00Z

class ReplayList : public LobbyCards {
protected:
    // The base SetUp runs first because the store handed to FightBack comes from it. The component
    // is registered here since the template text below refers to it by type name.
    void SetUp() override {
        LobbyCards::SetUp();
        FightBackMatchLevel::registerComponents();
        FightBack::store = plain.get();
        FightBackList::Forget();
        // The address is noted before parsing, so a request is recorded even if no template
        // results. The return type is spelled out because one branch gives a pointer and the other
        // nullptr.
        LevelLoader::source = [this](const std::string& address) -> std::shared_ptr<const engine::Template> {
            asked.push_back(address);
            auto made = engine::Template::parse(R"({"name":"Replay","components":[{"type":"FightBackMatchLevel"}]})",
                                                address);
            return made ? *made : nullptr;
        };
        MatchFightBack::loadScene = [this](const std::string& scene) {
            scenes.push_back(scene);
            return true;
        };
        MatchFightBack::sendChat = [this](const std::string& message) {
            sent.push_back(message);
            return true;
        };
        // The partner is read at each call, so a test can change it after SetUp.
        MatchFightBack::chatPartner = [this] { return partner; };
    }
    // Undoes SetUp and also drops the clock that Keep installs. The store pointer is cleared
    // before the base TearDown, so FightBack doesn't keep pointing at a store that may be gone.
    void TearDown() override {
        MatchFightBack::loadScene = nullptr;
        MatchFightBack::sendChat = nullptr;
        MatchFightBack::chatPartner = nullptr;
        LevelLoader::source = nullptr;
        LevelLoader::Reset();
        FightBackMatchLevel::fightBack.reset();
        FightBack::clock = nullptr;
        FightBack::store = nullptr;
        FightBackList::Forget();
        LobbyCards::TearDown();
    }
    // A replay kept `minutes` after the start.
    static FightBack Keep(const std::string& id, LevelMode mode, int minutes, std::int32_t res = 12) {
        // The clock stays installed after Keep returns, until the next Keep or TearDown. With
        // minutes at 5 it reads 00:05 on the start day.
        FightBack::clock = [minutes] { return kStart + std::chrono::minutes(minutes); };
        FightBack record;
        record.id = id;
        record.levelMode = static_cast<std::int32_t>(mode);
        record.gameTime = 150;
        record.res = res;
        record.p1 = {{"name", "Ash"}};
        record.p2 = {{"name", "Birch"}};
        record.AddData(20, {R"({"HandType":0,"Team":1,"teamPlayerId":1,"UnitType":6})"});
        record.SaveData();
        return record;
    }
    // The returned pointer is owned by the panel and is null when no row has that id.
    static MatchFightBack* RowOf(MatchCardsPanel& panel, const std::string& id) {
        for (auto& row : panel.replays)
            if (row->replayId == id) return row.get();
        return nullptr;
    }
    std::vector<std::string> asked, scenes, sent;
    std::string partner;
};


}  // namespace lobby_cards_test
