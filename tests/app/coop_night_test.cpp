// Two game processes hold one statue through the undead nights in a friends' room of our
// relay: both see the same frames, ratings, risers and bolts; won nights lead straight into
// the next; and when one partner is gone the other plays on with the partner's units.
#include <algorithm>
#include <cstdio>
#include <map>

#include "tests/app/online_fixture.h"

#if defined(ARDENFALL_RELAY_SERVER)

namespace {

using namespace online_test;

// Both partners keep building: miners first, then archers and swordsmen.
std::string BuildScript(int from, int until) {
    const int kinds[] = {6, 2, 1, 2, 2, 1};
    std::string script;
    for (int i = 0, f = from; f < until; ++i, f += 60)
        script += std::to_string(f) + " {\"HandType\":0,\"UnitType\":" + std::to_string(kinds[i % 6]) + "}\n";
    return script;
}

struct CoopLine {
    int frame = -1;
    std::string what;  // the line after its frame number
};

std::vector<CoopLine> CoopLines(const std::string& out) {
    std::vector<CoopLine> found;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        int frame = 0, used = 0;
        if (std::sscanf(line.c_str(), "coop: frame %d %n", &frame, &used) == 1 && used > 0)
            found.push_back({frame, line.substr(static_cast<std::size_t>(used))});
    }
    return found;
}

class CoopNight : public OnlineMatchFixture {
protected:
    Child a, b;

    bool awaitOutput(const std::string& name, const std::string& text, std::chrono::seconds limit) const {
        const auto end = Clock::now() + limit;
        while (output(name).find(text) == std::string::npos) {
            if (Clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
};

TEST_F(CoopNight, TwoPartnersHoldTheNightsAlikeAndOnePlaysOnWhenThePartnerIsGone) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "several minutes of battle through the relay; the optimised tree plays it";
#endif
    constexpr int kPartnerFrames = 6600;  // B leaves here, after three nights
    constexpr int kOwnerFrames = 7800;
    startPlayer(a, "a", BuildScript(20, kOwnerFrames),
                "--coop-room new --logic-frames " + std::to_string(kOwnerFrames));
    ASSERT_TRUE(awaitOutput("a", "online: co-op room code ", std::chrono::seconds(40))) << output("a");
    const std::string said = "online: co-op room code ";
    const std::string outA = output("a");
    const auto at = outA.find(said) + said.size();
    const std::string code = outA.substr(at, outA.find('\n', at) - at);
    ASSERT_FALSE(code.empty());
    startPlayer(b, "b", BuildScript(50, kPartnerFrames), "--coop-room " + code);
    // The partner's device is gone without a word, as a lost phone would be.
    const auto end = Clock::now() + std::chrono::seconds(400);
    while (lines(dir.path() / "b" / "hash.txt").size() < static_cast<std::size_t>(kPartnerFrames) && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    b.stop(SIGKILL);
    ASSERT_TRUE(a.wait(std::chrono::seconds(200))) << output("a");
    EXPECT_EQ(WEXITSTATUS(a.status), 0) << output("a");
    EXPECT_NE(output("a").find("playing match/MatchDeadLessLevel"), std::string::npos) << output("a");
    EXPECT_NE(output("b").find("as team 1,"), std::string::npos) << "the partner plays the friendly side\n"
                                                                 << output("b");
    for (const char* name : {"a", "b"})
        EXPECT_EQ(output(name).find("loadout of"), std::string::npos) << "both read both loadouts\n" << output(name);

    // Every logic frame both ran has the same state.
    const std::vector<std::string> ha = lines(dir.path() / "a" / "hash.txt");
    const std::vector<std::string> hb = lines(dir.path() / "b" / "hash.txt");
    ASSERT_GE(hb.size(), static_cast<std::size_t>(kPartnerFrames)) << output("b");
    ASSERT_GE(ha.size(), hb.size()) << output("a");
    // The last line of the killed process may be cut.
    for (std::size_t i = 0; i + 1 < hb.size(); ++i) ASSERT_EQ(ha[i], hb[i]) << "logic frame " << i;

    // The same ratings, risers, other undead and bolts at the same frames.
    const std::vector<CoopLine> la = CoopLines(output("a"));
    const std::vector<CoopLine> lb = CoopLines(output("b"));
    const int lastShared = static_cast<int>(hb.size()) - 2;
    std::vector<std::string> sharedA, sharedB;
    for (const CoopLine& l : la)
        if (l.frame <= lastShared && l.what.rfind("partner", 0) != 0)
            sharedA.push_back(std::to_string(l.frame) + " " + l.what);
    for (const CoopLine& l : lb)
        if (l.frame <= lastShared) sharedB.push_back(std::to_string(l.frame) + " " + l.what);
    EXPECT_EQ(sharedA, sharedB);

    std::map<std::string, int> counts;
    for (const std::string& l : sharedB) {
        const std::string word = l.substr(l.find(' ') + 1, l.find(' ', l.find(' ') + 1) - l.find(' ') - 1);
        ++counts[word];
    }
    EXPECT_GE(counts["night"], 6) << "three nights rated and won\n" << output("b");
    EXPECT_GT(counts["spawn"], 10);
    EXPECT_GT(counts["lightning"], 3);
    EXPECT_EQ(counts["wall"], 1) << "the enemy's wall stands aside once, not every night";

    int won = 0, lastWon = 0, shortest = 1 << 30;
    for (const CoopLine& l : lb) {
        int night = -1, rating = -1, nights = 0, day = 0;
        if (std::sscanf(l.what.c_str(), "night %d rating %d", &night, &rating) == 2) {
            if (night == 0) {
                EXPECT_TRUE(rating >= 50 && rating <= 79) << l.what;
            }
            if (night == 1) {
                EXPECT_TRUE(rating >= 65 && rating <= 94) << l.what;
            }
            EXPECT_TRUE(rating >= 50 && rating <= 250) << l.what;
        }
        if (std::sscanf(l.what.c_str(), "night won %d day %d", &nights, &day) == 2) {
            EXPECT_EQ(nights, ++won) << l.what;
            shortest = std::min(shortest, l.frame - lastWon);
            lastWon = l.frame;
        }
    }
    EXPECT_GE(won, 3) << output("b");
    // A full night is 180 s (3529 logic frames) and 2 s more; a wave beaten early hurries it on.
    EXPECT_LT(shortest, 3000) << output("b");

    // A plays on alone with B's units.
    const auto left =
        std::find_if(la.begin(), la.end(), [](const CoopLine& l) { return l.what.rfind("partner left", 0) == 0; });
    ASSERT_NE(left, la.end()) << output("a");
    EXPECT_GE(left->frame, lastShared - 5);
    EXPECT_GE(ha.size(), static_cast<std::size_t>(kOwnerFrames - 5)) << "the night goes on after the partner left";
}

}  // namespace

#endif
