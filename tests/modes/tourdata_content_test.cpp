// The tournament's content read back as the game reads it: the data asset's six avatars and
// its levels, each a tournament level template under "tournament/", and a ladder that the
// game's own personas fill on every difficulty.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/root/game_wiring.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/template.h"
#include "modes/tournament/tournament_data.h"
#include "modes/tournament/tournament_levels.h"

namespace ardenfall {
namespace {

// Loads the shipped templates from the source tree and checks that the tournament's data, levels
// and personas fit together. Assets fills one template library on first use and both tests share
// it. The first test inspects templates without installing them, while the second hands them to
// TournamentData's static state and therefore resets that state before and after.
std::filesystem::path Templates() { return std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets" / "templates"; }

// A file that cannot be opened reads as an empty string; no error is raised here.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The templates of the assets folder by their addresses, and the personas among them.
struct Content {
    engine::TemplateLibrary lib;
    std::vector<std::string> personas;
};

// Built once, on the first call, by the static's initializer. The component types are registered
// before any template text is added.
Content& Assets() {
    static Content content = [] {
        registerGameComponents();
        Content c;
        for (const auto& e : std::filesystem::recursive_directory_iterator(Templates())) {
            if (e.path().extension() != ".template") continue;
            // A file tournament/personas/X.template under the folder gets the address
            // "tournament/personas/X". generic_string keeps forward slashes on any platform, which
            // the prefix test below relies on.
            const std::string address =
                std::filesystem::relative(e.path(), Templates()).replace_extension().generic_string();
            const std::string text = ReadFile(e.path());
            c.lib.addText(address, text);
            // Nested templates name each other by their catalog addresses.
            c.lib.addText("Assets/Resources_moved/" + address + ".template", text);
            if (address.starts_with("tournament/personas/")) c.personas.push_back(address);
        }
        return c;
    }();
    return content;
}

TEST(TournamentContent, TheDataHasSixAvatarsAndItsLevelsAreTournamentLevels) {
    auto found = Assets().lib.get("TournamentData");
    ASSERT_TRUE(found.ok()) << found.error();
    const auto* data = found.value()->root().getComponent<TournamentData>();
    ASSERT_NE(data, nullptr);
    std::set<std::string> names;
    for (const auto& a : data->avatars) names.insert(a.name);
    EXPECT_EQ(names, (std::set<std::string>{"Miner", "Zazevovaro", "Rodurivu", "Raruzeze", "Dorururu", "Giant"}));
    for (const auto& a : data->avatars) EXPECT_FALSE(a.description.empty()) << a.name;
    ASSERT_GE(data->levels.size(), 5u);
    std::set<std::string> levels;
    for (const auto& l : data->levels) {
        SCOPED_TRACE(l.levelName);
        levels.insert(l.levelName);
        EXPECT_FALSE(l.levelTitle.empty());
        EXPECT_FALSE(l.levelDescription.empty());
        auto level = Assets().lib.get("levels/tournament/" + l.levelName);
        ASSERT_TRUE(level.ok()) << level.error();
        EXPECT_NE(level.value()->root().getComponent<TournamentLevel>(), nullptr);
    }
    // The set drops repeated names, so the sizes agree only when no level is listed twice.
    EXPECT_EQ(levels.size(), data->levels.size()) << "no level twice";
    // Fetched by address, so these two templates are checked whether or not the data's list names
    // them.
    auto sandbox = Assets().lib.get("levels/tournament/Sandbox");
    ASSERT_TRUE(sandbox.ok()) << sandbox.error();
    EXPECT_NE(sandbox.value()->root().getComponent<SandboxLevel>(), nullptr);
    auto sdm = Assets().lib.get("levels/tournament/SuperDeathMatch");
    ASSERT_TRUE(sdm.ok()) << sdm.error();
    const auto* gifts = sdm.value()->root().getComponent<SuperDeathMatchLevel>();
    ASSERT_NE(gifts, nullptr);
    EXPECT_FALSE(gifts->goldGifts.empty());
}

TEST(TournamentContent, TheGamesPersonasFillALadderOnEveryDifficulty) {
    engine::ResetAll();
    auto found = Assets().lib.get("TournamentData");
    ASSERT_TRUE(found.ok()) << found.error();
    // The data goes in before the personas, which are then counted in its personalities map.
    TournamentData::SetData(found.value());
    std::vector<std::shared_ptr<const engine::Template>> personas;
    for (const std::string& address : Assets().personas) {
        auto p = Assets().lib.get(address);
        ASSERT_TRUE(p.ok()) << address << ": " << p.error();
        personas.push_back(p.value());
    }
    TournamentData::SetPersonalities(personas);
    // The map is keyed by type, so two personas of one type would take a single place and lower
    // the count.
    ASSERT_EQ(TournamentData::data->personalities.size(), 42u) << "24 named and 18 fillers, one per type";
    for (Difficulty d : {Difficulty::NORMAL, Difficulty::HARD, Difficulty::INSANE}) {
        SCOPED_TRACE(static_cast<int>(d));
        const auto why = TournamentData::CannotGenerate(d);
        // The reason is read only when the expectation fails, and then it has a value.
        EXPECT_FALSE(why.has_value()) << *why;
        TournamentData::difficulty = d;
        ASSERT_TRUE(TournamentData::GenerateTournament());
        // The tier is set by hand to visit the four rounds, 4 being the first and 1 the final,
        // without playing them.
        for (std::int32_t tier = 4; tier >= 1; --tier) {
            TournamentData::tier = tier;
            EXPECT_NE(TournamentData::GetOpponent(0), nullptr) << "tier " << tier;
        }
    }
    engine::ResetAll();
}

}  // namespace
}  // namespace ardenfall
