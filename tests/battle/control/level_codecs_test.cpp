// The level records as templates write them: a full side's set-up reads and writes back
// unchanged (spawn groups, overrides with their difficulty records, build targets), unit
// kinds read as numbers or names, and a bad value anywhere fails the record with the path
// to it and leaves what was there.
#include "battle/control/level_codecs.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/core/units/unit_type.h"

namespace ardenfall {
namespace {

using nlohmann::json;
using Codec = engine::FieldCodec<TeamVariables>;

// What a full side writes, key by key in the stored form.
constexpr const char* kWrittenFullSide =
    R"({"aiAttackMilitaryPopulationTarget":8,"buildTargets":[{"numberOfUnit":4,"unitType":6},{"numberOfUnit":2,)"
    R"("unitType":3}],"customUnits":[{"attackSpeedModifier":0.0,"canNotBeStunned":false,"costModifier":0.5,)"
    R"("damageMultiplier":2.0,"hardOverrides":{"damageMultiplier":1.5,"healthMultiplier":2.5},)"
    R"("healthMultiplier":3.0,"insaneOverrides":null,"isAbleToUseAbilities":true,"isBoss":true,)"
    R"("minerBagSizeMultiplier":0.0,"minerMiningRateMultiplier":0.0,"runOverrideModifier":0.0,"scaleModifier":0.0,)"
    R"("shouldRise":false,"skinUpgradeLevel":2,"skinUpgradeLevelHard":3,"skinUpgradeLevelInsane":4,"slot_arrow":"",)"
    R"("slot_bag":"","slot_helm":"crown","slot_quiver":"","slot_weapon":"","teamLosesIfThisOverrideTypeDies":true,)"
    R"("unit":5}],"hasCastleArchers":true,"sash":"red","spawnGroups":[{"doesAlwaysAttack":true,)"
    R"("doesAlwaysAttackStatue":false,"hasWarning":true,"message":"Here they come","onlyOnHard":true,)"
    R"("onlyOnInsane":false,"spawnGroupOverrides":[{"attackSpeedModifier":0.0,"canNotBeStunned":false,)"
    R"("costModifier":0.0,"damageMultiplier":0.0,"hardOverrides":null,"healthMultiplier":0.0,)"
    R"("insaneOverrides":null,"isAbleToUseAbilities":true,"isBoss":false,"minerBagSizeMultiplier":0.0,)"
    R"("minerMiningRateMultiplier":0.0,"runOverrideModifier":0.0,"scaleModifier":1.2000000476837158,)"
    R"("shouldRise":true,"skinUpgradeLevel":0,"skinUpgradeLevelHard":-1,"skinUpgradeLevelInsane":-1,)"
    R"("slot_arrow":"","slot_bag":"","slot_helm":"","slot_quiver":"","slot_weapon":"",)"
    R"("teamLosesIfThisOverrideTypeDies":false,"unit":1}],"spawnSound":"","time":30.0,"units":[1,1,3],)"
    R"("warningMessage":"Enemy reinforcements are about to arrive!","warningSeconds":10.0}],"startingGold":250,)"
    R"("startingUnits":[6,6],"statue":null,"statueHealth":900.0,"unitTypes":[6,1,2]})";

// Builds a fresh document on each call, so a test can compare against it after a read. It is
// sparser than what the codec writes: keys such as "spawnSound" or "onlyOnInsane" are left out
// here, and the read has to fill them with defaults. That is why the written form can't be
// compared with this one as a whole.
json FullSide() {
    return json::parse(R"({
      "statue": null, "statueHealth": 900, "startingGold": 250, "aiAttackMilitaryPopulationTarget": 8,
      "unitTypes": [6, 1, 2], "startingUnits": [6, 6], "sash": "red", "hasCastleArchers": true,
      "customUnits": [{"unit": 5, "costModifier": 0.5, "damageMultiplier": 2, "healthMultiplier": 3,
                       "isBoss": true, "teamLosesIfThisOverrideTypeDies": true, "skinUpgradeLevel": 2,
                       "skinUpgradeLevelHard": 3, "skinUpgradeLevelInsane": 4, "slot_helm": "crown",
                       "hardOverrides": {"damageMultiplier": 1.5, "healthMultiplier": 2.5},
                       "insaneOverrides": null}],
      "buildTargets": [{"unitType": 6, "numberOfUnit": 4}, {"unitType": 3, "numberOfUnit": 2}],
      "spawnGroups": [{"time": 30, "units": [1, 1, 3], "doesAlwaysAttack": true, "message": "Here they come",
                       "hasWarning": true, "warningSeconds": 10, "onlyOnHard": true,
                       "spawnGroupOverrides": [{"unit": 1, "scaleModifier": 1.2, "shouldRise": true}]}]
    })");
}

// Checks the read in two steps: first field by field against the input, then by writing the
// record, reading that back and writing again. The second step alone would miss a field that is
// dropped on both ways.
TEST(LevelCodecs, AFullSideReadsAndWritesBackUnchanged) {
    engine::FieldContext ctx;
    TeamVariables side;
    ASSERT_TRUE(Codec::read(FullSide(), side, ctx));
    EXPECT_EQ(side.startingGold, 250);
    EXPECT_EQ(side.aiAttackMilitaryPopulationTarget, 8);
    // The list keeps its stored order, not the numeric order of the kinds: 6, 1, 2 come back as
    // MINER, ZAZEVOVARO, ARCHER.
    EXPECT_EQ(side.unitTypes, (std::vector<UnitType>{UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER}));
    // The size is asserted, not just expected, because the next line indexes the list and an empty
    // one would be undefined behaviour.
    ASSERT_EQ(side.customUnits.size(), 1u);
    const UnitOverrides& giant = side.customUnits[0];
    EXPECT_EQ(giant.unit, UnitType::GIANT);
    EXPECT_TRUE(giant.isBoss);
    EXPECT_EQ(giant.skinUpgradeLevelInsane, 4);
    // Difficulty records are held by pointer: an object in the text gives a record, a stored null
    // gives a null pointer. Code that uses them must check first, as here.
    ASSERT_NE(giant.hardOverrides, nullptr);
    EXPECT_FLOAT_EQ(giant.hardOverrides->healthMultiplier, 2.5f);
    EXPECT_EQ(giant.insaneOverrides, nullptr);
    ASSERT_EQ(side.buildTargets.size(), 2u);
    EXPECT_EQ(side.buildTargets[1].unitType, UnitType::RARUZEZE);
    EXPECT_EQ(side.buildTargets[1].numberOfUnit, 2);
    ASSERT_EQ(side.spawnGroups.size(), 1u);
    const SpawnGroup& group = side.spawnGroups[0];
    EXPECT_FLOAT_EQ(group.time, 30.0f);
    EXPECT_EQ(group.units.size(), 3u);
    EXPECT_FLOAT_EQ(group.warningSeconds, 10.0f);
    EXPECT_EQ(group.warningMessage, "Enemy reinforcements are about to arrive!");  // left out: the default
    // This flag has no key in the stored form, so it is state of the running battle: reading
    // leaves it false, and writing a side does not save it.
    EXPECT_FALSE(group.hasSpawned);
    ASSERT_EQ(group.spawnGroupOverrides.size(), 1u);
    EXPECT_TRUE(group.spawnGroupOverrides[0].shouldRise);

    // Written and read again: the same record, and the same text.
    const json written = Codec::write(side);
    TeamVariables again;
    ASSERT_TRUE(Codec::read(written, again, ctx));
    // The two sides are compared through their json. Floats settle on the first pass: a
    // scaleModifier of 1.2 is written as 1.2000000476837158, and reading that gives the same float
    // again.
    EXPECT_EQ(Codec::write(again), written);
    // These keys are complete in the input, so they must come back equal. "customUnits" and
    // "spawnGroups" would differ, since their entries gain the defaulted keys when written.
    for (const char* key : {"unitTypes", "startingUnits", "buildTargets", "sash", "hasCastleArchers"})
        EXPECT_EQ(written.at(key), FullSide().at(key)) << key;
    EXPECT_EQ(written.at("spawnGroups")[0].at("units"), FullSide().at("spawnGroups")[0].at("units"));

    // A copy of a side keeps its difficulty records alive on its own.
    UnitOverrides copy;
    {
        // The inner scope destroys this side before the checks below, so the copy's pointer must
        // own or share its record rather than refer into the side.
        TeamVariables temporary;
        ASSERT_TRUE(Codec::read(FullSide(), temporary, ctx));
        copy = temporary.customUnits[0];
    }
    ASSERT_NE(copy.hardOverrides, nullptr);
    EXPECT_FLOAT_EQ(copy.hardOverrides->damageMultiplier, 1.5f);
}

// The text a full side writes is pinned: every key, in the form levels store it.
TEST(LevelCodecs, AFullSideWritesThePinnedText) {
    engine::FieldContext ctx;
    TeamVariables side;
    ASSERT_TRUE(Codec::read(FullSide(), side, ctx));
    // Comparing text is stricter than comparing json values, where 900 equals 900.0: statueHealth
    // goes in as 900 and must come out as 900.0, while startingGold stays 250. Keys come out
    // sorted by name, because json objects are ordered that way by default.
    EXPECT_EQ(Codec::write(side).dump(), kWrittenFullSide);
}

TEST(LevelCodecs, UnitKindsReadAsNumbersOrNames) {
    engine::FieldContext ctx;
    TeamVariables side;
    ASSERT_TRUE(Codec::read(json::parse(R"({"unitTypes": ["MINER", 1, "Tower", "CASTLE_ARCHER"]})"), side, ctx));
    EXPECT_EQ(side.unitTypes,
              (std::vector<UnitType>{UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::Tower, UnitType::CASTLE_ARCHER}));
    // Names are accepted on reading but not kept: "MINER" is written back as 6 and "Tower" as 31.
    EXPECT_EQ(Codec::write(side).at("unitTypes"), json::parse("[6, 1, 31, 999]"));
}

struct BadCase {
    // Must be well-formed JSON: the test parses it before calling the codec, and a syntax error
    // would throw there instead of giving a failed status.
    const char* text;
    const char* errorPart;  // the path the error must name
};

class LevelCodecsBadInput : public testing::TestWithParam<BadCase> {};

TEST_P(LevelCodecsBadInput, FailsNamingTheValueAndKeepsTheRecord) {
    const BadCase& c = GetParam();
    engine::FieldContext ctx;
    TeamVariables side;
    // These values differ from those in the inputs, so a partial write shows. With startingGold 10
    // and a bad second unit type, the gold is readable, yet it must still be 77 afterwards.
    side.startingGold = 77;
    side.unitTypes = {UnitType::GIANT};
    side.spawnGroups.resize(1);
    const engine::Status s = Codec::read(json::parse(c.text), side, ctx);
    ASSERT_FALSE(s) << c.text;
    // A substring match, so the message may say more before or after the expected part.
    EXPECT_NE(s.error().find(c.errorPart), std::string::npos) << s.error();
    EXPECT_EQ(side.startingGold, 77);
    EXPECT_EQ(side.unitTypes, std::vector<UnitType>{UnitType::GIANT});
    EXPECT_EQ(side.spawnGroups.size(), 1u);
}

// Paths count items from 0 and go from the outside in: units [1, -1] in the first group fails at
// "spawnGroups: item 0: units: item 1". Values are not coerced: 6.5 is no unit kind, 1 is no bool,
// and "Miner" fails because names match by exact case. A value of the wrong shape as a whole, such
// as a list for the side or 3 for a group, is reported by the record's own name.
INSTANTIATE_TEST_SUITE_P(
    Inputs, LevelCodecsBadInput,
    testing::Values(BadCase{"[1, 2]", "team variables"},
                    BadCase{R"({"startingGold": 10, "unitTypes": [6, 12345]})", "unitTypes: item 1"},
                    BadCase{R"({"unitTypes": ["Miner"]})", "unitTypes: item 0: unknown unit kind \"Miner\""},
                    BadCase{R"({"unitTypes": [6.5]})", "unitTypes"},
                    BadCase{R"({"startingUnits": 6})", "startingUnits"},
                    BadCase{R"({"startingGold": "lots"})", "startingGold"},
                    BadCase{R"({"spawnGroups": [{"units": [1, -1]}]})", "spawnGroups: item 0: units: item 1"},
                    BadCase{R"({"spawnGroups": [{"time": "soon"}]})", "spawnGroups: item 0: time"},
                    BadCase{R"({"spawnGroups": [3]})", "spawn group"},
                    BadCase{R"({"buildTargets": [{"unitType": 6, "numberOfUnit": -2}]})", "numberOfUnit"},
                    BadCase{R"({"buildTargets": [{"unitType": "GOBLIN"}]})", "buildTargets: item 0: unitType"},
                    BadCase{R"({"customUnits": [{"unit": 5, "hardOverrides": 3}]})",
                            "customUnits: item 0: hardOverrides"},
                    BadCase{R"({"customUnits": [{"isBoss": 1}]})", "isBoss"},
                    BadCase{R"({"spawnGroups": [{"spawnGroupOverrides": [{"unit": 1000}]}]})",
                            "spawnGroupOverrides: item 0: unit"}));

}  // namespace
}  // namespace ardenfall
