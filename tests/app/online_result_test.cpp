// Two game processes play a match through the relay program to its end: one side builds and
// attacks, the other stands still, so a statue falls. Both agree on every logic frame and on
// the result, each settles its ladder score, keeps the same replay, and that replay played
// back without the relay ends where the match ended.
#include <cmath>
#include <optional>
#include <regex>

#include "platform/prefs/preferences_store.h"
#include "tests/app/online_fixture.h"

#if defined(ARDENFALL_RELAY_SERVER)

namespace {

using namespace online_test;

// The side that wins: it builds every few logic frames and keeps ordering the attack.
std::string AttackingScript() {
    std::ostringstream s;
    for (int frame = 5; frame < 4000; frame += 25) {
        s << frame << " {\"HandType\":0,\"UnitType\":0}\n";
        s << frame + 10 << " {\"HandType\":0,\"UnitType\":1}\n";
    }
    for (int frame = 20; frame < 6000; frame += 300) s << frame << " {\"HandType\":3,\"State\":2}\n";
    return s.str();
}
// The side that loses: it only keeps its army at home.
const char* const kStandingScript = "10 {\"HandType\":3,\"State\":0}\n";

// A player's ladder score after a match, by the tier table's K and the expected score.
int LadderAfter(int mine, int other, bool won) {
    struct Tier {
        int start, k;
    };
    constexpr Tier kTiers[] = {{0, 64}, {300, 48}, {800, 32}, {1300, 32}, {1800, 24}, {2200, 16}};
    int k = kTiers[0].k;
    for (const Tier& t : kTiers)
        if (mine >= t.start) k = t.k;
    const double expected = 1.0 / (std::pow(10.0, (mine - other) / -400.0) + 1.0);
    const int after = mine + static_cast<int>(std::nearbyint(((won ? 1.0 : 0.0) - expected) * k));
    if (after <= 0) return 0;
    if (mine >= 300 && after < 300) return 300;
    return after;
}

struct Result {
    std::string winner;  // as the result line names it
    long frame = -1;
    std::string hash;
};
std::optional<Result> ResultOf(const std::string& out) {
    std::smatch m;
    static const std::regex line(R"(result: (team -?1) won at logic frame (\d+) hash ([0-9a-f]{16}))");
    if (!std::regex_search(out, m, line)) return std::nullopt;
    return Result{m[1], std::stol(m[2]), m[3]};
}

struct Saved {
    nlohmann::json profile;
    std::vector<nlohmann::json> replays;
};

class OnlineResult : public OnlineMatchFixture {
protected:
    // The player's profile before its first start: its match count and ladder score.
    void Seed(const std::string& name, int fights, int score) {
        const fs::path data = dir.path() / name / "data";
        fs::create_directories(data);
        platform::PreferencesStore prefs(platform::PrefsDatabase::open(data / "prefs.db"));
        prefs.setString("MatchData", nlohmann::json{{"fightTimes", fights},
                                                    {"winTimes", 0},
                                                    {"loseTimes", fights},
                                                    {"score", score},
                                                    {"maxScore", score},
                                                    {"isInitTeam", false}}
                                         .dump());
        ASSERT_TRUE(prefs.save().ok());
    }
    Saved Read(const std::string& name) const {
        platform::PreferencesStore prefs(platform::PrefsDatabase::open(dir.path() / name / "data" / "prefs.db"));
        Saved saved;
        saved.profile = nlohmann::json::parse(prefs.getString("MatchData", "{}"), nullptr, false);
        for (const std::string& key : prefs.keysStartingWith("FightBack")) {
            if (key.rfind("FightBackList", 0) == 0) continue;
            saved.replays.push_back(nlohmann::json::parse(prefs.getString(key), nullptr, false));
        }
        return saved;
    }
    // Plays the player's kept replay headless, without the relay; its output.
    std::string PlayBack(const std::string& name) {
        const fs::path p = dir.path() / name;
        Child c;
        c.start("env HOME=" + quoted((p / "home").string()) + " XDG_CONFIG_HOME=" + quoted((p / "config").string()) +
                " XDG_DATA_HOME=" + quoted((p / "xdg").string()) + " " + quoted(ARDENFALL_APP) +
                " --headless --log-level warn --settings " + quoted(settingsFile().string()) + " --data-dir " +
                quoted((p / "data").string()) + " --replay latest --hash-log " +
                quoted((p / "replay-hash.txt").string()) + " >" + quoted((p / "replay.out").string()) + " 2>&1 </dev/null");
        const bool ended = c.wait(std::chrono::seconds(120));
        const std::string out = readFile(p / "replay.out");
        EXPECT_TRUE(ended && WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0) << name << " replay:\n" << out;
        return out;
    }
};

struct ResultCase {
    const char* name;
    int tickMs;
    int fights;  // seeded on both, so whoever owns the room chooses the same
    const char* level;
    int map;
    int attackClosedFor;  // seconds of the time controller, 0 when off
};

class OnlineResultCase : public OnlineResult, public testing::WithParamInterface<ResultCase> {
protected:
    int RelayTickMs() const override { return GetParam().tickMs; }
};

TEST_P(OnlineResultCase, TheMatchEndsAlikeOnBothAndIsSettledAndKept) {
    const ResultCase& c = GetParam();
    constexpr int kScoreA = 900, kScoreB = 500;
    Seed("a", c.fights, kScoreA);
    Seed("b", c.fights, kScoreB);
    Child a, b;
    startPlayer(a, "a", AttackingScript(), "--logic-frames 6000");
    startPlayer(b, "b", kStandingScript, "--logic-frames 6000");
    const auto limit = std::chrono::seconds(c.tickMs >= 50 ? 420 : 150);
    const bool aEnded = a.wait(limit);
    const bool bEnded = b.wait(std::chrono::seconds(30));
    ASSERT_TRUE(aEnded && bEnded) << "A:\n" << output("a") << "\nB:\n" << output("b");
    for (const char* name : {"a", "b"}) {
        const Child& p = std::string(name) == "a" ? a : b;
        ASSERT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) << name << ":\n" << output(name);
        EXPECT_NE(output(name).find(std::string("playing ") + c.level), std::string::npos) << output(name);
    }

    // A statue fell on both in the same logic frame, the state alike up to it.
    const std::optional<Result> ra = ResultOf(output("a")), rb = ResultOf(output("b"));
    ASSERT_TRUE(ra && rb) << "no statue fell\nA:\n" << output("a") << "\nB:\n" << output("b");
    EXPECT_EQ(ra->winner, rb->winner);
    EXPECT_EQ(ra->frame, rb->frame);
    EXPECT_EQ(ra->hash, rb->hash);
    const std::vector<std::string> hashA = lines(dir.path() / "a" / "hash.txt");
    const std::vector<std::string> hashB = lines(dir.path() / "b" / "hash.txt");
    ASSERT_GE(hashA.size(), static_cast<std::size_t>(ra->frame));
    ASSERT_GE(hashB.size(), static_cast<std::size_t>(ra->frame));
    // Up to the fall: afterwards each device settles and leaves the room in its own time, and
    // the one left behind hands the other side to the computer.
    for (std::size_t i = 0; i < static_cast<std::size_t>(ra->frame); ++i)
        ASSERT_EQ(hashA[i], hashB[i]) << "logic frame " << i + 1;

    // A won, B lost, each by its own saved profile, settled by the ladder table.
    const Saved sa = Read("a"), sb = Read("b");
    ASSERT_TRUE(sa.profile.is_object() && sb.profile.is_object());
    EXPECT_EQ(sa.profile.value("winTimes", -1), 1) << sa.profile.dump();
    EXPECT_EQ(sa.profile.value("loseTimes", -1), c.fights);
    EXPECT_EQ(sb.profile.value("winTimes", -1), 0) << sb.profile.dump();
    EXPECT_EQ(sb.profile.value("winRepeatedly", -1), 0);  // its losses are counted at the next load
    EXPECT_EQ(sa.profile.value("fightTimes", -1), c.fights + 1);
    EXPECT_EQ(sb.profile.value("fightTimes", -1), c.fights + 1);
    EXPECT_EQ(sa.profile.value("score", -1), LadderAfter(kScoreA, kScoreB, true));
    EXPECT_EQ(sb.profile.value("score", -1), LadderAfter(kScoreB, kScoreA, false));

    // Both kept one replay of the same commands, with the owner's rules.
    ASSERT_EQ(sa.replays.size(), 1u);
    ASSERT_EQ(sb.replays.size(), 1u);
    const nlohmann::json &replayA = sa.replays[0], &replayB = sb.replays[0];
    ASSERT_TRUE(replayA.is_object() && replayB.is_object());
    EXPECT_EQ(replayA.at("fightData"), replayB.at("fightData"));
    EXPECT_FALSE(replayA.at("fightData").empty());
    for (const nlohmann::json* r : {&replayA, &replayB}) {
        EXPECT_EQ(r->value("map", -1), c.map);
        EXPECT_EQ(r->value("timeControllerTime", -1), c.attackClosedFor);
    }
    EXPECT_EQ(replayA.value("res", 0), LadderAfter(kScoreA, kScoreB, true) - kScoreA);

    // Each replay, played back alone, ends on the same frame, hash and winner.
    for (const auto& [name, live] : {std::pair{"a", *ra}, std::pair{"b", *rb}}) {
        const std::optional<Result> replayed = ResultOf(PlayBack(name));
        ASSERT_TRUE(replayed) << name << ":\n" << readFile(dir.path() / name / "replay.out");
        EXPECT_EQ(replayed->frame, live.frame) << name;
        EXPECT_EQ(replayed->hash, live.hash) << name;
        EXPECT_EQ(replayed->winner, live.winner) << name;
    }
}

const ResultCase kResults[] = {
    // Seven matches played: the normal rules on map 1, attacking closed for 90 s.
    {"NormalRules", 5, 7, "match/MatchNormalLevel", 1, 90},
    {"TowerRules", 5, 6, "match/MatchLevel", 0, 0},
    {"TowerRulesAtTheRelaysOwnTick", 50, 0, "match/MatchLevel", 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Matches, OnlineResultCase, testing::ValuesIn(kResults),
                         [](const auto& info) { return std::string(info.param.name); });

// B's process dies at logic frame 300 while its army marches. A tells its player the opponent
// left, the computer plays B's side on, and the battle still ends; A's replay ends alike.
TEST_F(OnlineResult, ADepartedOpponentsSideIsPlayedOnToTheEnd) {
    constexpr std::size_t kKillAt = 300;
    Child a, b;
    startPlayer(a, "a", kStandingScript, "--logic-frames 6000");
    startPlayer(b, "b", AttackingScript(), "--logic-frames 6000");
    const auto end = Clock::now() + std::chrono::seconds(90);
    while (lines(dir.path() / "b" / "hash.txt").size() < kKillAt && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    b.stop(SIGKILL);
    ASSERT_TRUE(a.wait(std::chrono::seconds(150))) << "A:\n" << output("a") << "\nB:\n" << output("b");
    ASSERT_TRUE(WIFEXITED(a.status) && WEXITSTATUS(a.status) == 0) << output("a");
    EXPECT_NE(output("a").find("对方已经离开房间"), std::string::npos) << output("a");
    const std::optional<Result> ra = ResultOf(output("a"));
    ASSERT_TRUE(ra) << "the battle did not end\n" << output("a");
    const std::vector<std::string> hashA = lines(dir.path() / "a" / "hash.txt");
    const std::vector<std::string> hashB = lines(dir.path() / "b" / "hash.txt");
    ASSERT_GE(hashB.size(), kKillAt);
    for (std::size_t i = 0; i + 1 < hashB.size(); ++i) ASSERT_EQ(hashA[i], hashB[i]) << "logic frame " << i + 1;

    const Saved sa = Read("a");
    ASSERT_EQ(sa.replays.size(), 1u);
    const std::optional<Result> replayed = ResultOf(PlayBack("a"));
    ASSERT_TRUE(replayed) << readFile(dir.path() / "a" / "replay.out");
    EXPECT_EQ(replayed->frame, ra->frame);
    EXPECT_EQ(replayed->hash, ra->hash);
    EXPECT_EQ(replayed->winner, ra->winner);
}

}  // namespace

#endif
