// The online profile's records from any bytes: "MatchData", "unitTeams", "MatchDeadEndless" and
// "RankConfig" each read, or kept aside and started afresh, never a crash; what was read saves
// to the same text at every later start.
#include <cstddef>
#include <cstdint>
#include <string>

#include "battle/core/tables/unit_table_services.h"
#include "engine/core/reset_registry.h"
#include "fuzz/platform/fuzz_prefs.h"
#include "online/profile/match_data.h"
#include "online/profile/rank_config.h"

namespace {

using namespace ardenfall;

const char* const kKeys[] = {MatchData::kKey, MatchData::kUnitTeamsKey, MatchData::kDeadEndlessKey, RankConfig::kKey,
                             MatchData::kSingleRankKey};

engine::DateTime Today() {
    engine::DateTime d;
    d.year = 2025;
    d.month = 3;
    d.day = 14;
    return d;
}

void NewStart() {
    engine::ResetAll();
    UnitTableServices::Install({});
    MatchData::clock = Today;
}

void LoadAndSave() {
    MatchData& profile = MatchData::Instance();
    profile.Save();
    profile.SaveUnitsTeam();
    profile.SaveDeadEndless();
    RankConfig::Instance().Save();
}

}  // namespace

// The first byte picks the record the rest is stored as.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* key = kKeys[data[0] % (sizeof kKeys / sizeof kKeys[0])];
    auto& stores = fuzz_prefs::Stores::Fresh();
    NewStart();
    // A profile that has made its teams, so a stored "unitTeams" is read.
    if (key == MatchData::kUnitTeamsKey) fuzz_prefs::Store(stores.plain(), MatchData::kKey, R"({"isInitTeam":true})");
    fuzz_prefs::Store(stores.plain(), key, fuzz_prefs::Text(data + 1, size - 1));
    LoadAndSave();
    NewStart();
    LoadAndSave();
    std::string settled[5];
    for (int i = 0; i < 5; ++i) settled[i] = stores.plain().getString(kKeys[i]);
    NewStart();
    LoadAndSave();
    for (int i = 0; i < 5; ++i) fuzz_prefs::Check(stores.plain().getString(kKeys[i]) == settled[i]);
    return 0;
}
