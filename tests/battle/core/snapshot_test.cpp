// Side snapshots and the text compression they travel in.
#include "battle/core/match/status_synchronization.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/core/level/level_settings.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/team_snapshot.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "platform/compress/base64.h"
#include "platform/prefs/preferences_store.h"

using namespace ardenfall;
using nlohmann::json;

namespace {

// Each sample must come back byte for byte through both readers, GZipDecompressString and
// GetStringByString. The failures below each break a different layer: the Base64 alphabet, the
// gzip header, then the end of the gzip stream.
TEST(TextCompressionTest, RoundTripsAndRejectsWhatDoesNotDecode) {
    using S = StatusSynchronization;
    EXPECT_EQ(S::GZipCompressString(""), "");
    ASSERT_TRUE(S::GZipDecompressString(""));
    EXPECT_EQ(*S::GZipDecompressString(""), "");
    for (const std::string& text : std::vector<std::string>{"a", "{\"frames\":[1,2,3]}", "战斗回放 ⚔ replay", std::string(5000, 'x')}) {
        const std::string packed = S::GZipCompressString(text);
        // The packed form has to stay on one line, so the Base64 may not be wrapped.
        EXPECT_EQ(packed.find('\n'), std::string::npos);
        const auto back = S::GZipDecompressString(packed);
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, text);
        EXPECT_EQ(*S::GetStringByString(packed), text);
    }
    EXPECT_FALSE(S::GZipDecompressString("not base64!"));
    EXPECT_FALSE(S::GZipDecompressString(platform::base64Encode("plain bytes, no gzip")));
    std::string cut = S::GZipCompressString(std::string(300, 'y'));
    // Eight Base64 characters carry at most six bytes, so the cut stays within gzip's eight-byte
    // trailer of checksum and length. The compressed data itself is whole, and the text must still
    // be refused.
    cut.resize(cut.size() - 8);
    EXPECT_FALSE(S::GZipDecompressString(cut));
    const std::string gz = S::Compress("bytes");
    EXPECT_EQ(*S::Decompress(gz), "bytes");
    EXPECT_FALSE(S::Decompress("bytes"));
}

// A battle whose sides are made of plain units the test builds.
class SnapshotBattle : public ::testing::Test {
protected:
    // The match manager and the synchronization object are process-wide, so both are put back here
    // before use and again in TearDown. The world is made current before objects are created in
    // it.
    void SetUp() override {
        world.makeCurrent();
        mm.Reply(true);
        mm.isOnMatch = true;
        StatusSynchronization::Reset();
        UnitLockData::InitUnitUnlockData();  // the shipped table: a rebuilt queue keeps only its kinds
        controller = &world.createObject("GameController").addComponent<GameController>();
        // sides[0] gets direction 1 and sides[1] gets -1, the same numbers SetMatchInfo and
        // GetMatchInfo take to pick a side.
        for (int i = 0; i < 2; ++i) {
            sides[i] = std::make_unique<Team>(&world.createObject("castle"), nullptr, i == 0 ? 1 : -1, nullptr, &vars,
                                              nullptr);
        }
        controller->FriendlyTeam = sides[0].get();
        controller->EnemyTeam = sides[1].get();
        // Rebuilding a side goes through these two hooks, so a restored unit is a plain one from
        // Make. Both lambdas capture this fixture and must not be called once it is gone.
        sync().buildUnit = [this](Team& t, UnitType kind) { return &Make(t, kind); };
        sync().makeArrow = [this](Team& t, const ArrowSnapshot&, Unit*) {
            Arrow& a = world.createObject("arrow").addComponent<Arrow>();
            a.team = &t;
            t.arrows.push_back(&a);
            ++arrowsMade;
            return &a;
        };
    }
    void TearDown() override {
        StatusSynchronization::Reset();
        // The controller belongs to the world, which outlives the sides, so its raw pointers are
        // cleared before the teams are destroyed.
        controller->FriendlyTeam = controller->EnemyTeam = nullptr;
        mm.Reply(true);
    }
    StatusSynchronization& sync() { return StatusSynchronization::instance(); }

    // Only ARCHER gets its own class; other kinds are a bare Unit labelled with the kind. Ids come
    // from one counter for both sides, so after Populate on a new fixture the sword is 0 and the
    // archer 1. A rebuild draws further numbers here before the snapshot's ids replace them.
    Unit& Make(Team& t, UnitType kind) {
        engine::Object& o = world.createObject("unit");
        Unit& u = kind == UnitType::ARCHER ? o.addComponent<Archer>() : o.addComponent<Unit>();
        u.type = kind;
        u.team = &t;
        u.id = nextId++;
        t.units.push_back(&u);
        t.unitsTeam1.push_back(&u);
        return u;
    }

    // A side with something in every part of the snapshot.
    void Populate(Team& t) {
        t.stance = Team::Stance::ATTACK;
        t.gold = 735;
        t.population = 9;
        t.militaryPopulation = 7;
        t.lastTeamDamagedTime = 12.375f;
        // Unlike 12.375 above, -3.1 has no exact binary form, so writing and reading it back also
        // tests how floats are printed.
        t.lastPosition = -3.1f;
        t.lastAttackX = 14.0f;
        Unit& sword = Make(t, UnitType::ZAZEVOVARO);
        sword.health = 61.5f;
        sword.targetId = 4;
        sword.Position({3.25f, -3.5f, 0.0f});
        sword.burnStartTime = 40.0f;
        sword.hasBeenFrozen = true;
        sword.unitStatus = std::make_unique<UnitStatus>(sword.type, sword.id);
        // The fourth argument is the layer: RUN sits on layer 0 and ATTACK on layer 1, which the
        // text shows as "statue0" and "statue1".
        sword.unitStatus->SetState(UnitStatus::RUN, "Run", 4096, 0, true, 2048, {}, 1.3f, 2);
        sword.unitStatus->SetState(UnitStatus::ATTACK, "Attack1", 3072, 1, false, 1200, [] {}, 1.0f, 0);
        // STAND is queued behind ATTACK on layer 1 rather than replacing it, so it appears as
        // "statueNext1" and, after a rebuild, as that state's next.
        sword.unitStatus->AddState(UnitStatus::STAND, 0, 0, 1, true, 0, {}, 1.0f, "Stand", 0);
        // Set by hand to a number used nowhere else here, so "currntTime0" can only have come from
        // this field.
        sword.unitStatus->states[0]->currentTime = 777;
        auto& body = world.createObject("body").addComponent<AnalogPhysics>();
        sword.analogPhysics = &body;
        // The fixed-point parts are written as their raw integers, without scaling: 30000 here is
        // "ForceX": 30000 in the text.
        body.force = FixedPoint::VInt2(30000, -512);
        // The cast holds because Make builds a real Archer for this kind.
        Archer& archer = static_cast<Archer&>(Make(t, UnitType::ARCHER));
        archer.hasReleased = true;
        archer.drawPower = 0.625f;
        archer.Position({-1.0f, -4.0f, 0.0f});
        t.UnitSelected(&archer);
        // One entry is partly built, with 2.5 of 8 left, and the next has not started, with 3 of 3
        // left.
        t.buildQueue.push_back({UnitType::GIANT, 2.5f, 8.0f});
        t.buildQueue.push_back({UnitType::MINER, 3.0f, 3.0f});
        // Added directly and not through makeArrow, so arrowsMade is still 0 until a snapshot is
        // applied.
        Arrow& a = world.createObject("arrow").addComponent<Arrow>();
        a.damage = 18.0f;
        a.launchY = -3.75f;
        a.team = &t;
        t.arrows.push_back(&a);
    }

    // Members are destroyed in reverse order, so the teams go before the variables and the world
    // whose objects they point to. Keep the world first.
    engine::World world;
    MatchManager& mm = MatchManager::instance();
    TeamVariables vars;
    GameController* controller = nullptr;
    std::unique_ptr<Team> sides[2];
    std::int32_t nextId = 0;
    int arrowsMade = 0;
};

// Comparing the two texts shows a value lost or altered on the way through, but not one that was
// never captured. The named keys below cover some of those.
TEST_F(SnapshotBattle, WriteReadWriteGivesTheSameText) {
    Populate(*sides[0]);
    const std::string first = TeamSnapshot::Capture(*sides[0]).ToText();
    const auto read = TeamSnapshot::FromText(first);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->ToText(), first);

    const json j = json::parse(first);
    EXPECT_EQ(j["Gold"], 735);
    EXPECT_EQ(j["State"], 2);
    // The archer was made second, so both its place in the list and its id are 1.
    EXPECT_EQ(j["UnitSelected"], 1);
    EXPECT_EQ(j["units"][0]["statue1"], UnitStatus::ATTACK);
    EXPECT_EQ(j["units"][0]["statueNext1"], UnitStatus::STAND);
    EXPECT_EQ(j["units"][0]["currntTime0"], 777);
    EXPECT_EQ(j["units"][0]["ForceX"], 30000);
    EXPECT_EQ(j["units"][1]["DrawPower"], 0.625);
    EXPECT_EQ(j["buildQueue"].size(), 2u);
}

// Captured from side 1 and applied to side -1, since a snapshot is not tied to the side it came
// from.
TEST_F(SnapshotBattle, AppliedSnapshotRebuildsTheSideToTheSameSnapshot) {
    Populate(*sides[0]);
    const std::string text = TeamSnapshot::Capture(*sides[0]).ToText();
    ASSERT_TRUE(sync().SetMatchInfo(text, -1));
    Team& rebuilt = *sides[1];
    EXPECT_EQ(rebuilt.Gold(), 735);
    EXPECT_EQ(rebuilt.stance, Team::Stance::ATTACK);
    ASSERT_EQ(rebuilt.units.size(), 2u);
    EXPECT_EQ(rebuilt.unitSelected, rebuilt.units[1]);
    EXPECT_EQ(rebuilt.units[0]->unitStatus->GetState(1), UnitStatus::ATTACK);
    EXPECT_EQ(rebuilt.units[0]->unitStatus->GetUnitState(1)->next->name, "Stand");
    EXPECT_EQ(rebuilt.NumberOfUnitsInBuildQueue(UnitType::GIANT, 1), 1);
    EXPECT_EQ(arrowsMade, 1);
    // The rebuilt side has no match body for its sword, so the forces cannot come back; the
    // rest is the same snapshot.
    json again = json::parse(TeamSnapshot::Capture(rebuilt).ToText());
    json original = json::parse(text);
    original["units"][0].erase("ForceX");
    original["units"][0].erase("ForceY");
    // Parsed JSON is compared, so key order does not matter. The ids must match too: Make numbered
    // the rebuilt units 2 and 3, and the snapshot has to turn them back into 0 and 1.
    EXPECT_EQ(again, original);
}

TEST_F(SnapshotBattle, EdgeCasesOfApplying) {
    Team& t = *sides[0];
    Unit& old = Make(t, UnitType::ZAZEVOVARO);
    t.UnitSelected(&old);
    const std::int32_t gold = t.Gold();
    // "units" without "UnitSelected" selects no unit; a stopped or rebounded arrow makes none.
    ASSERT_TRUE(sync().SetMatchInfo(std::string(R"({"units":[{"type":1,"id":5,"statue1":6,"endTime1":100},{"id":3}],
        "arrows":[{"type":2,"HasStopped":true},{"type":2,"isRebouned":true},{"unit":3}]})"), 1));
    ASSERT_EQ(t.units.size(), 1u);  // the element without "type" is skipped
    EXPECT_EQ(t.unitSelected, nullptr);
    // The replaced unit is switched off, not destroyed at once, so the reference is still usable
    // here.
    EXPECT_FALSE(old.gameObject().activeSelf());
    // The third arrow has no "type" and makes none either.
    EXPECT_EQ(arrowsMade, 0);
    Unit& u = *t.units[0];
    EXPECT_EQ(u.id, 5);
    EXPECT_EQ(u.unitStatus->GetState(1), UnitStatus::ATTACK);
    // Only layer 1 was in the text; a layer it leaves out reads as NONE.
    EXPECT_EQ(u.unitStatus->GetState(0), UnitStatus::NONE);
    EXPECT_EQ(t.Gold(), gold);  // missing keys keep the field
}

TEST_F(SnapshotBattle, MalformedSnapshotsAreRejectedAndChangeNothing) {
    Team& t = *sides[0];
    t.Gold(100);
    Make(t, UnitType::MINER);
    // The cases cover broken syntax, a root that is not an object, wrong value types, numbers out
    // of range (1e50 fits no gold value) and references or ids that cannot be honoured. A text
    // must be checked whole before the side is touched.
    const std::vector<std::string> bad = {
        "",
        "{\"Gold\":5",
        "[1,2]",
        R"({"Gold":"lots"})",
        R"({"Gold":1e50})",
        R"({"State":7})",
        R"({"units":{"type":1}})",
        R"({"units":[{"type":500}]})",
        R"({"units":[{"type":1,"statue0":99}]})",
        R"({"units":[{"type":1,"name0":7}]})",
        R"({"units":[{"type":4,"id":2,"minion0":9},{"type":0,"id":9}]})",  // the minion comes later
        R"({"units":[{"type":1,"id":1073741824}]})",                     // leaves the unit counter no room
        R"({"units":[[{"type":1}]]})",
        R"({"buildQueue":[{"type":2,"timeRemaining":true}]})",
        R"({"arrows":[{"type":2,"HasStopped":"no"}]})",
    };
    for (const auto& text : bad) {
        const auto status = sync().SetMatchInfo(text, 1);
        EXPECT_FALSE(status) << text;
        EXPECT_FALSE(status.error().empty());
    }
    // Checked once after the loop, so a change leaked by one of the texts shows up here. The old
    // miner being still active means no rebuild had begun.
    EXPECT_EQ(t.Gold(), 100);
    ASSERT_EQ(t.units.size(), 1u);
    EXPECT_TRUE(t.units[0]->gameObject().activeSelf());

    SnapshotLimits small;
    small.maxUnits = 1;
    EXPECT_FALSE(TeamSnapshot::FromText(R"({"units":[{"type":1},{"type":1}]})", small));
    // The text is ten bytes long against a limit of four. It has no units, so the unit limit of 1
    // left from above plays no part.
    small.maxTextBytes = 4;
    EXPECT_FALSE(TeamSnapshot::FromText(R"({"Gold":1})", small));
    // A mage whose minions come first is fine.
    EXPECT_TRUE(TeamSnapshot::FromText(R"({"units":[{"type":0,"id":9},{"type":4,"id":2,"minion0":9}]})"));
}

TEST_F(SnapshotBattle, PartsAreCollectedPerSideUntilBothAreComplete) {
    // Fields are split by '|': after "statussync" come the side, the part's index, the number of
    // parts, the frame and the text.
    auto part = [](const char* side, int i, int n, const char* text) {
        return std::string("a|b|c|d|statussync|") + side + "|" + std::to_string(i) + "|" + std::to_string(n) + "|42|" + text;
    };
    sync().GetMsg(part("1", 0, 1, "x"));
    EXPECT_EQ(sync().msgCount1, 0);  // not waiting for a snapshot
    sync().isWaitSync = true;
    sync().GetMsg(part("1", 1, 2, "B"));
    // Were the repeat counted, side 1 would seem to have its two parts, and with side -1 complete
    // the check below would find isShouldSync set too early.
    sync().GetMsg(part("1", 1, 2, "B"));  // delivered twice
    sync().GetMsg(part("-1", 0, 1, "Z"));
    EXPECT_FALSE(sync().isShouldSync);
    sync().GetMsg(part("1", 5, 2, "?"));  // beyond the announced count
    sync().GetMsg(part("1", 0, 3, "?"));  // a different count
    // An index that is not a number is dropped, so slot 0 is still open for the real part.
    sync().GetMsg("a|b|c|d|statussync|1|x|2|42|A");
    EXPECT_FALSE(sync().isShouldSync);
    sync().GetMsg(part("1", 0, 2, "A"));
    EXPECT_TRUE(sync().isShouldSync);
    // Parts are placed by index, not by arrival: "B" came first and still stands second.
    EXPECT_EQ(sync().getTeamMsg1, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(sync().getTeamMsg2, (std::vector<std::string>{"Z"}));
    EXPECT_EQ(sync().useFrame, 42);
}

TEST_F(SnapshotBattle, CompressedSnapshotTravelsAndAppliesBack) {
    Populate(*sides[1]);
    const auto text = sync().GetMatchInfo(-1);
    ASSERT_TRUE(text);
    const std::string packed = StatusSynchronization::GZipCompressString(*text);
    const auto unpacked = StatusSynchronization::GZipDecompressString(packed);
    ASSERT_TRUE(unpacked);
    ASSERT_TRUE(sync().SetMatchInfo(*unpacked, 1));
    EXPECT_EQ(sides[0]->Gold(), 735);
    EXPECT_FALSE(sync().SetMatchInfo(packed, 1));  // still compressed: not JSON
    // The packed form as sent is the same text compressed.
    const auto sent = sync().GetPackedMatchInfo(-1);
    ASSERT_TRUE(sent);
    // The unpacked texts are compared, so the test does not depend on the exact compressed bytes.
    EXPECT_EQ(*StatusSynchronization::GZipDecompressString(*sent), *sync().GetMatchInfo(-1));
}

// Stored side snapshots ("t1", "t2"): a text that does not read goes aside, never lost.
TEST(StoredSnapshotTest, BrokenTextsAreKeptAsideAndTheKeyGoesBackToEmpty) {
    // The process id keeps test processes running side by side off each other's file.
    const auto file = std::filesystem::temp_directory_path() / ("stored_snapshot_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    {
        platform::PreferencesStore prefs(platform::PrefsDatabase::open(file));
        const StatusSynchronization& sync = StatusSynchronization::instance();
        EXPECT_EQ(sync.StoredSnapshot(prefs, "t1"), "");  // none stored

        const std::string good = R"({"Gold":12,"State":1})";
        prefs.setString("t1", good);
        EXPECT_EQ(sync.StoredSnapshot(prefs, "t1"), good);
        EXPECT_EQ(prefs.getString("t1"), good);
        EXPECT_FALSE(prefs.hasKey("t1_broken"));

        struct Case {
            const char* text;
            const char* keptAs;
        };
        // A new broken text takes the next free name, while one already kept is not copied again.
        // That is why the second case adds nothing and "[1,2]" gets the suffix 1, not 2.
        const Case cases[] = {
            {"{\"Gold\":", "t1_broken"},          // cut off
            {"{\"Gold\":", "t1_broken"},          // the same again: one copy
            {"[1,2]", "t1_broken1"},              // not an object
            {R"({"Gold":"many"})", "t1_broken2"},  // wrong type
        };
        for (const Case& c : cases) {
            prefs.setString("t1", c.text);
            EXPECT_EQ(sync.StoredSnapshot(prefs, "t1"), "") << c.text;
            EXPECT_FALSE(prefs.hasKey("t1")) << c.text;
            EXPECT_EQ(prefs.getString(c.keptAs), c.text);
        }
        // The test never saves, so StoredSnapshot must have written the copy and the removal of
        // the key itself.
        EXPECT_FALSE(prefs.hasUnsavedChanges());
    }
    // Still there after the store is reopened.
    {
        platform::PreferencesStore prefs(platform::PrefsDatabase::open(file));
        EXPECT_EQ(prefs.getString("t1_broken1"), "[1,2]");
        EXPECT_FALSE(prefs.hasKey("t1"));
    }
    // SQLite may leave its write-ahead log and shared-memory files beside the database. Removing
    // one that does not exist is no error.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

}  // namespace
