/*
 * Checks how structs and loose values pass to and from JSON text. The record types declared first
 * are written out, read back, and read from partial or wrong input, where an error gives the path
 * to the field. Later tests leave records aside and work on JSON trees: rounding numbers to float,
 * reading single values with a fallback, and refusing text that is malformed, too long or too
 * deep. The parsers return a result that must be tested with ok() before its value is used, while
 * the single-value readers return their fallback instead of failing.
 */
#include "platform/json/record.h"

#include <gtest/gtest.h>

namespace platform_test_records {

// The numbers are part of the saved text, since ATTACK is written as 2. Renumbering would change
// the meaning of text already written.
enum class Stance { GARRISON = 0, DEFEND = 1, ATTACK = 2 };

struct LootBoxItem {
    int type = 0;
    int amount = 1;
    std::string name = "none";
};
// The listed names become the JSON keys, and the type and field names also form the path in error
// messages, such as TeamSave.units[1].
ARDENFALL_RECORD(LootBoxItem, type, amount, name)

struct TeamSave {
    // Several defaults differ from zero or empty, so a test can tell a default that was kept from
    // a field that was cleared.
    std::string teamName = "team";
    Stance stance = Stance::DEFEND;
    float health = 1.5f;
    bool unlocked = false;
    std::vector<int> units;
    std::vector<LootBoxItem> rewards;
    std::map<std::string, int> upgrades;
    std::vector<std::vector<int>> grid;
    platform::Json extra;
    std::int64_t created = 0;
    // A narrow unsigned field gives the range checks both ends to work on: 255 must survive a
    // round trip and -1 must be refused.
    std::uint8_t slot = 0;
};
ARDENFALL_RECORD(TeamSave, teamName, stance, health, unlocked, units, rewards, upgrades, grid, extra, created, slot)

}  // namespace platform_test_records

namespace platform {
namespace {

using platform_test_records::LootBoxItem;
using platform_test_records::Stance;
using platform_test_records::TeamSave;

TEST(Record, RoundTripKeepsEveryFieldIncludingNestedListsAndChinese) {
    TeamSave team;
    team.teamName = "秩序帝国";
    team.stance = Stance::ATTACK;
    team.health = 0.1f;
    team.unlocked = true;
    team.units = {0, 3, 67};
    team.rewards = {{12, 3, "Gems"}, {5, 1, "头盔"}};
    team.upgrades = {{"miner_bag", 2}, {"zazevovaro_speed", 3}};
    // The empty list in the middle must keep its place, or the lists after it would shift.
    team.grid = {{1, 2}, {}, {3}};
    team.extra = Json{{"any", {1, 2}}};
    // This value needs more than 32 bits, so it comes back whole only if it is handled as a 64-bit
    // integer throughout.
    team.created = 1700000000123;
    team.slot = 255;

    std::string text = recordToText(team);
    EXPECT_NE(text.find("\"health\":0.1"), std::string::npos) << "floats are written short: " << text;
    EXPECT_NE(text.find("\"stance\":2"), std::string::npos) << "enums are written as numbers";
    auto back = recordFromText<TeamSave>(text);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->teamName, team.teamName);
    EXPECT_EQ(back->stance, Stance::ATTACK);
    EXPECT_EQ(back->health, 0.1f);
    EXPECT_TRUE(back->unlocked);
    EXPECT_EQ(back->units, team.units);
    ASSERT_EQ(back->rewards.size(), 2u);
    EXPECT_EQ(back->rewards[1].name, "头盔");
    EXPECT_EQ(back->rewards[0].type, 12);
    EXPECT_EQ(back->upgrades, team.upgrades);
    EXPECT_EQ(back->grid, team.grid);
    EXPECT_EQ(back->extra, team.extra);
    EXPECT_EQ(back->created, team.created);
    EXPECT_EQ(back->slot, 255);
}

// A null counts as a missing field, so teamName stays "team". A value of the wrong kind, such as
// the number 5, is an error instead.
TEST(Record, MissingFieldsKeepDefaultsUnknownAndNullAreIgnored) {
    auto team = recordFromText<TeamSave>(
        R"({"units":[4],"rewards":[{"type":7}],"unknownField":{"deep":[1,2]},"teamName":null,"future":3})");
    ASSERT_TRUE(team.ok()) << team.error();
    EXPECT_EQ(team->teamName, "team");
    EXPECT_EQ(team->stance, Stance::DEFEND);
    EXPECT_EQ(team->health, 1.5f);
    EXPECT_EQ(team->units, std::vector<int>{4});
    ASSERT_EQ(team->rewards.size(), 1u);
    EXPECT_EQ(team->rewards[0].type, 7);
    EXPECT_EQ(team->rewards[0].amount, 1) << "a nested record keeps its own defaults";
    EXPECT_EQ(team->rewards[0].name, "none");
}

// Reading into an existing record changes only the fields present in the JSON. The others keep
// what the caller set, not the type's defaults.
TEST(Record, ReadIntoKeepsTheRecordsCurrentValues) {
    TeamSave team;
    team.teamName = "before";
    team.units = {1, 2};
    ASSERT_TRUE(readRecordInto(Json::parse(R"({"unlocked":true})"), team).ok());
    EXPECT_EQ(team.teamName, "before");
    EXPECT_EQ(team.units, (std::vector<int>{1, 2}));
    EXPECT_TRUE(team.unlocked);
}

struct BadInput {
    const char* text;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadInput. It makes a failing case show its JSON text.
void PrintTo(const BadInput& input, std::ostream* out) { *out << input.text; }

class RecordBadInput : public ::testing::TestWithParam<BadInput> {};

// The message is searched for as a fragment, so a table entry may give only the start or a part of
// the full error.
TEST_P(RecordBadInput, FailsWithAMessageNamingTheField) {
    auto team = recordFromText<TeamSave>(GetParam().text);
    ASSERT_FALSE(team.ok());
    EXPECT_NE(team.error().find(GetParam().message), std::string::npos) << team.error();
}

// Paths use dots for fields and map keys, and zero-based indexes for lists. The range cases pass
// the limits of the field's own type: 3000000000 is above the int maximum of 2147483647, and 1e39
// is above the largest float, about 3.4e38. Malformed text names only the record, as no field has
// been reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordBadInput,
    ::testing::Values(BadInput{R"({"teamName":5})", "TeamSave.teamName: expected a text, found a number"},
                      BadInput{R"({"unlocked":"yes"})", "TeamSave.unlocked: expected true or false"},
                      BadInput{R"({"units":[1,"two",3]})", "TeamSave.units[1]: expected a number, found a text"},
                      BadInput{R"({"rewards":[{"type":1},{"name":[]}]})", "TeamSave.rewards[1].name: expected a text"},
                      BadInput{R"({"rewards":{"type":1}})", "TeamSave.rewards: expected a list, found an object"},
                      BadInput{R"({"upgrades":{"a":1,"b":true}})", "TeamSave.upgrades.b: expected a number"},
                      BadInput{R"({"units":[3000000000]})", "TeamSave.units[0]: 3000000000 is out of range"},
                      BadInput{R"({"slot":-1})", "TeamSave.slot: -1 is out of range"},
                      BadInput{R"({"units":[1e300]})", "out of range"},
                      BadInput{R"({"health":1e39})", "TeamSave.health: 1e+39 is out of range"},
                      BadInput{R"([1,2])", "TeamSave: expected an object, found a list"},
                      BadInput{R"({"units":[1,2)", "TeamSave: malformed JSON"},
                      BadInput{"", "TeamSave: malformed JSON"}));

// A float holds 24 significant bits, so 16777217 rounds to 16777216. Near 3 the floats below it
// lie about 0.00000024 apart, so 2.9999999 rounds to 3 before the fraction is cut. Exact mode cuts
// it straight to 2. Both modes cut -1.7 towards zero, to -1.
TEST(Record, Float32NumbersReadIntegersAsTheGamesValueTypeDoes) {
    const char* text = R"({"units":[16777217, 2.9999999, -1.7]})";
    auto exact = recordFromText<TeamSave>(text);
    ASSERT_TRUE(exact.ok()) << exact.error();
    EXPECT_EQ(exact->units, (std::vector<int>{16777217, 2, -1}));
    auto game = recordFromText<TeamSave>(text, {JsonNumbers::Float32});
    ASSERT_TRUE(game.ok()) << game.error();
    EXPECT_EQ(game->units, (std::vector<int>{16777216, 3, -1}));
}

TEST(Json, Float32ParseRoundsEveryNumberAndKeepsWholeOnesAsIntegers) {
    auto command = parseJson(R"({"HandType":5,"PositionX":0.1,"big":16777217,"list":[2.9999999,{"n":-0.5}]})",
                             JsonNumbers::Float32);
    ASSERT_TRUE(command.ok()) << command.error();
    EXPECT_TRUE((*command)["HandType"].is_number_integer());
    EXPECT_EQ(jsonInt(*command, "HandType", -1), 5);
    EXPECT_EQ((*command)["big"].get<std::int64_t>(), 16777216);
    EXPECT_EQ(jsonFloat(*command, "PositionX", 0), 0.1f);
    EXPECT_EQ(jsonInt((*command)["list"][0]), 3);
    // The value -0.5 is present and is cut to 0, so the fallback 9 is not used.
    EXPECT_EQ(jsonInt((*command)["list"][1], "n", 9), 0);
    EXPECT_EQ(dumpJson((*command)["big"]), "16777216");
}

TEST(Json, ReadersFallBackOnMissingOrWrongKinds) {
    Json value = Json::parse(R"({"Team":"one","teamPlayerId":2.7,"isSkill":true,"huge":1e20})");
    EXPECT_EQ(jsonInt(value, "Team", 1), 1);
    EXPECT_EQ(jsonInt(value, "teamPlayerId", 1), 2);
    EXPECT_EQ(jsonInt(value, "missing", -100), -100);
    // An integer too large for int is clamped here, whereas a record field refuses it with an
    // error.
    EXPECT_EQ(jsonInt(value, "huge", 0), 2147483647);
    EXPECT_TRUE(jsonBool(value, "isSkill"));
    // A number is not turned into text, so the fallback is returned.
    EXPECT_EQ(jsonString(value, "teamPlayerId", "dflt"), "dflt");
    EXPECT_EQ(jsonInt(Json::array(), "Team", 7), 7);
}

TEST(Json, MalformedAndHostileTextGivesErrorsNotCrashes) {
    for (const char* text : {"{", "{\"a\":}", "[1,2,]", "nul", "\"unterminated", "{\"a\":1}garbage"}) {
        auto parsed = parseJson(text);
        EXPECT_FALSE(parsed.ok()) << text;
        EXPECT_NE(parsed.error().find("malformed JSON"), std::string::npos) << parsed.error();
    }
    // These brackets are never closed, yet the error must speak of depth, so the cap is applied
    // before the missing ends are noticed.
    std::string deep(100000, '[');
    auto parsed = parseJson(deep);
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error().find("nested deeper"), std::string::npos);
    // Brackets inside strings do not count as nesting.
    EXPECT_TRUE(parseJson("[\"" + std::string(1000, '[') + "\"]").ok());
}

// Every reader of outside text parses within one size and one depth cap, for either tree
// type; a text over them is refused before it is parsed, with the cap it broke.
TEST(Json, TextOverTheSizeOrDepthCapIsRefusedBeforeParsing) {
    // The outer object is one level, so depth - 1 lists go inside it: nested(3) gives {"x":[[]]}.
    // The depth must be at least 1.
    auto nested = [](int depth) { return "{\"x\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}"; };
    struct Case {
        std::string text;
        JsonLimits limits;
        const char* error;  // null: parses
    };
    // The depth cap itself still parses and one level more is refused. Bytes are counted over the
    // whole text, spaces and quotes included: 100 spaces and two brackets make 102.
    const Case cases[] = {
        {nested(kMaxJsonDepth), {}, nullptr},
        {nested(kMaxJsonDepth + 1), {}, "JSON nested deeper than 256 levels"},
        {nested(200000), {}, "JSON nested deeper than 256 levels"},
        {nested(3), {kMaxJsonBytes, 2}, "nested deeper than 2"},
        {"[" + std::string(100, ' ') + "]", {50, kMaxJsonDepth}, "JSON text of 102 bytes, more than the 50"},
        {"\"" + std::string(kMaxJsonBytes, 'a') + "\"", {}, "more than the 8388608"},
    };
    // The three readers get the same text and limits and must agree, down to the same error
    // wording.
    for (const Case& c : cases) {
        const auto plain = parseJson(c.text, JsonNumbers::Exact, c.limits);
        const auto ordered = parseJsonAs<nlohmann::ordered_json>(c.text, c.limits);
        std::string why;
        const auto record = parseRecordJson<nlohmann::ordered_json>(c.text, &why, c.limits);
        if (!c.error) {
            EXPECT_TRUE(plain.ok() && ordered.ok() && record.is_object()) << c.text.substr(0, 40);
            EXPECT_TRUE(why.empty()) << why;
            continue;
        }
        ASSERT_FALSE(plain.ok()) << c.error;
        ASSERT_FALSE(ordered.ok()) << c.error;
        EXPECT_NE(plain.error().find(c.error), std::string::npos) << plain.error();
        EXPECT_EQ(ordered.error(), plain.error());
        EXPECT_TRUE(record.is_null()) << "a refused record reads as no object";
        EXPECT_EQ(why, plain.error());
    }
    // A parse error is reported in the same way as a broken cap: a null tree, with the reason in
    // the string.
    std::string malformed;
    EXPECT_TRUE(parseRecordJson<Json>("{\"a\":", &malformed).is_null());
    EXPECT_NE(malformed.find("malformed JSON"), std::string::npos) << malformed;
}

TEST(Json, DepthCountsNestingWithoutRecursion) {
    EXPECT_EQ(jsonDepth(Json(3)), 0);
    EXPECT_EQ(jsonDepth(Json::array()), 1);
    // The longest path counts: the outer object, the list in a, the object inside it and the empty
    // list in b make 4. The branch through c reaches only 2.
    EXPECT_EQ(jsonDepth(Json::parse(R"({"a":[1,{"b":[]}],"c":{}})")), 4);
    Json deep = Json::array();
    // Starts at depth 1 and wraps the value once per turn, giving 5001. The tree is built
    // directly, so the depth cap on parsed text plays no part.
    for (int i = 0; i < 5000; ++i) deep = Json::array({std::move(deep)});
    EXPECT_EQ(jsonDepth(deep), 5001);
}

}  // namespace
}  // namespace platform
