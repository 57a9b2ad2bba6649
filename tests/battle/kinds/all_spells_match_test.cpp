// Every spell of the store in one loop-back match: each side casts every spell item of the
// catalogue once, by script, a few frames apart, while its army fights. The match must not
// fall over, and the same script must give the same state frame by frame twice in this
// process and once in a second one. Whatever spell kinds exist at the time take part.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/match/item_type.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/spells/spell.h"
#include "battle/core/team/team.h"
#include "battle/kinds/spells/spell_catalogue.h"
#include "spell_cache_fixture.h"
#include "tests/battle/core/battle_harness.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;

namespace {

constexpr const char* kSecondProcess = "AllSpellsMatchHashes";
constexpr int kFirstCast = 200;  // after the first units are out
constexpr int kCastGap = 7;
constexpr int kFrames = 20 * 60;  // one minute of match

struct AllSpellsRun {
    std::vector<std::uint64_t> hashes;
    std::vector<std::int32_t> castItems;  // items whose spell was seen on its side
    std::vector<std::string> unreadTemplates;
};

// The seed's base script, then every catalogue item for the friendly side and, half a gap
// later, for the enemy side (a command casts at x 0, the field's middle).
AllSpellsRun RunAllSpells(BattleMode mode) {
    AllSpellsRun run;
    HeadlessBattle b(mode, 11, 8);
    const ShippedSpells shipped = ReadShippedSpells();
    run.unreadTemplates = shipped.errors;
    SpellCacheScope cache(b.world(), shipped.templates);
    MineMakerScope mines(b.controller);
    int frame = kFirstCast;
    std::vector<std::pair<int, Item>> casts;
    for (const SpellCatalogueEntry& e : SpellCatalogue()) {
        for (int team : {1, -1}) {
            const int at = frame + (team == 1 ? 0 : kCastGap / 2);
            b.script.commands[at].push_back(Command(2, team, {{"SpellType", static_cast<int>(e.item)}}));
        }
        casts.emplace_back(frame + kCastGap, e.item);
        frame += kCastGap;
    }
    BattleOutcome out;
    std::size_t next = 0;
    for (int f = 0; f < kFrames; ++f) {
        if (!b.Step(out)) break;
        for (; next < casts.size() && casts[next].first <= b.framesRun(); ++next) {
            const Item item = casts[next].second;
            if (b.friendly->IsSpellActive(item) || b.enemy->IsSpellActive(item))
                run.castItems.push_back(static_cast<std::int32_t>(item));
        }
    }
    run.hashes = out.hashes;
    return run;
}

std::string HashText(const AllSpellsRun& run) {
    std::string out;
    char line[32];
    for (std::uint64_t h : run.hashes) {
        std::snprintf(line, sizeof line, "H %016" PRIx64 "\n", h);
        out += line;
    }
    return out;
}

[[maybe_unused]] const bool kSecondProcessRegistered = RegisterSecondProcess(kSecondProcess, [] {
    std::fputs(HashText(RunAllSpells(BattleMode::Match)).c_str(), stdout);
    std::fflush(stdout);
});

TEST(AllSpellsMatch, EverySpellOnceASideRepeatsHereAndInAnotherProcess) {
    const AllSpellsRun first = RunAllSpells(BattleMode::Match);
    for (const std::string& e : first.unreadTemplates) ADD_FAILURE() << e;
    ASSERT_FALSE(first.hashes.empty());
    EXPECT_EQ(first.castItems.size(), SpellCatalogue().size()) << "every spell is seen running";

    const AllSpellsRun second = RunAllSpells(BattleMode::Match);
    ASSERT_EQ(first.hashes.size(), second.hashes.size());
    for (std::size_t i = 0; i < first.hashes.size(); ++i) ASSERT_EQ(first.hashes[i], second.hashes[i]) << "frame " << i;
    EXPECT_EQ(first.castItems, second.castItems);

    int status = 0;
    const std::string other = RunSecondProcess(kSecondProcess, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(HashLinesIn(other) == HashText(first)) << "the second process differs";
}

// Offline the same script runs through without a fault (no hashes: offline is not lockstep).
TEST(AllSpellsMatch, EverySpellOnceASideOffline) {
    const AllSpellsRun run = RunAllSpells(BattleMode::Offline);
    for (const std::string& e : run.unreadTemplates) ADD_FAILURE() << e;
    EXPECT_EQ(run.castItems.size(), SpellCatalogue().size());
}

}  // namespace
