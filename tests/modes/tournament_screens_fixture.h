#pragma once
// A tournament record of the tests' own, installed in the process's tournament state: sixteen
// entrants with the player at entry 5 winning every match, a named persona per type with a
// rating and tier of its own (three share 2.5), seven fillers, five round levels and three
// avatars.
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "modes/screens/tournament/tournament_ladder.h"
#include "modes/tournament/tournament_data.h"

namespace ardenfall::tournament_test {

using P = Personality;

constexpr std::int64_t kNow = 1'800'000'000;
// The sixteen entrants of round 4 in ladder order; the player is entry 5.
inline const std::vector<P::Type> kEntrants{P::GRANDMA, P::BIKER,   P::GOTH,  P::BRO,     P::SKATER, P::PLAYER,
                                     P::NERD,    P::FILLER1, P::GAMER, P::FILLER2, P::CHEF,   P::PUNK,
                                     P::HACKER,  P::DOCTOR,  P::FARMER, P::FILLER3};

// Round r from round r + 1: the player wins each of its matches, otherwise the first of a pair.
inline std::vector<std::vector<P::Type>> Tree() {
    std::vector<std::vector<P::Type>> tree(5);
    tree[4] = kEntrants;
    for (int r = 3; r >= 0; --r)
        for (std::size_t k = 0; k < tree[r + 1].size() / 2; ++k) {
            const P::Type a = tree[r + 1][2 * k], b = tree[r + 1][2 * k + 1];
            tree[r].push_back(b == P::PLAYER ? b : a);
        }
    return tree;
}

struct Record {
    TournamentData asset;
    std::vector<std::unique_ptr<Personality>> people;

    // `now` is the clock the record reads (kept by the caller).
    void Install(std::int64_t& now) {
        // A named persona per type with a rating of its own (three share 2.5), fillers too.
        const std::vector<std::pair<P::Type, float>> ratings{
            {P::PLAYER, 0},    {P::GRANDMA, 2.5f}, {P::BIKER, 1.0f}, {P::GOTH, 4.0f},   {P::BRO, 2.5f},
            {P::SKATER, 3.0f}, {P::NERD, 1.5f},    {P::GAMER, 5.0f}, {P::CHEF, 2.5f},   {P::PUNK, 3.5f},
            {P::HACKER, 9.0f}, {P::DOCTOR, 6.0f},  {P::FARMER, 0.5f}, {P::FILLER1, 0},   {P::FILLER2, 0},
            {P::FILLER3, 0},   {P::FILLER4, 0},    {P::FILLER5, 0},  {P::FILLER6, 0},   {P::FILLER7, 0}};
        for (const auto& [type, rating] : ratings) {
            auto p = std::make_unique<Personality>();
            p->type = type;
            p->name = type == P::PLAYER ? "You" : TournamentLadder::IconKey(P::TypeName(type));
            p->rating = rating;
            p->userControlSkill = type == P::HACKER ? P::UserControlSkill::PRO : P::UserControlSkill::LIMITED;
            // Enough of each tier for a ladder: the ratings above 5 at the top.
            p->tier = rating > 8 ? P::Tier::ULTRATOP : rating >= 5 ? P::Tier::TOP : rating >= 3 ? P::Tier::MID
                                                                                                 : P::Tier::BOTTOM;
            asset.personalities[type] = p.get();
            people.push_back(std::move(p));
        }
        asset.levels = {{"tournament_level_arena", "Arena", 0, "tournament_level_arena_description"},
                        {"tournament_level_hills", "Hills", 3, "tournament_level_hills_description"},
                        {"tournament_level_ford", "Ford", 0, "tournament_level_ford_description"},
                        {"tournament_level_dunes", "Dunes", 0, "tournament_level_dunes_description"},
                        {"tournament_level_keep", "Keep", 0, "tournament_level_keep_description"}};
        asset.avatars = {{0, "Miner", "avatar_miner"}, {5, "Giant", "avatar_giant"}, {1, "Rodurivu", "avatar_rodurivu"}};
        TournamentData::data = &asset;
        TournamentData::dataLoaded = TournamentData::personalitiesLoaded = TournamentData::isLoaded = true;
        TournamentData::clock = [&now] { return now; };
        TournamentData::tournamentTree = Tree();
        TournamentData::roundLevels = {"Arena", "Arena", "Hills", "Arena", "Arena"};
        TournamentData::avatar = "Miner";
        TournamentData::crownsNormal = 3;
        TournamentData::crownsHard = TournamentData::crownsInsane = 0;
        SetState(TournamentData::STATE::IN_PROGRESS, 4);
    }
    void Uninstall() {
        TournamentData::data = nullptr;
        TournamentData::clock = nullptr;
        TournamentData::ResetSession();
    }
    static void SetState(TournamentData::STATE s, int tier) {
        TournamentData::tier = tier;
        TournamentData::hasStarted = s == TournamentData::STATE::IN_PROGRESS;
        TournamentData::shouldShowWinLoss = s == TournamentData::STATE::WIN_LOSS;
        // Ready once the three hours since the last finish have passed; waiting 10,800 s otherwise.
        TournamentData::lastTournamentFinishTime = s == TournamentData::STATE::WAITING ? kNow : kNow - 20'000;
    }
};

// The shipped "Tournament" scene, without its localised labels (the texts stay the code's),
// `edit`ed first when given, registered and loaded in `world`.
inline bool LoadShippedScene(engine::World& world, const std::function<void(nlohmann::json&)>& edit = {}) {
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/scenes/Tournament.scene");
    auto scene = nlohmann::json::parse(in);
    for (auto& o : scene["objects"])
        if (o.contains("components")) {
            auto& cs = o["components"];
            for (auto it = cs.begin(); it != cs.end();)
                it = (*it)["type"] == "LocalizedTexts" ? cs.erase(it) : it + 1;
        }
    if (edit) edit(scene);
    world.scenes().registerScene("Tournament", "Assets/_Scenes/Tournament.scene",
                                 [scene]() -> engine::Result<nlohmann::json> { return scene; });
    return bool(world.scenes().loadScene("Tournament"));
}

}  // namespace ardenfall::tournament_test
