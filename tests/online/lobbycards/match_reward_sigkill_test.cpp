// A claim is paid exactly once however the process dies: a child claims cards and is killed
// at a chosen point of the claim (the gems counted in memory, the commit just landed, the
// claim over) or after a random short delay while it claims every card in turn. After each
// kill the next start must read gems, upgrade points and claim records that agree, and a
// claim made after the restart never pays a recorded card again.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/online/lobbycards/lobby_cards_fixture.h"

namespace lobby_cards_test {
namespace {

enum class KillAt { GemsCounted, CommitLanded, ClaimDone, Never };
constexpr std::int32_t kReady = -1;

class ClaimUnderSigkill : public LobbyCards {
protected:
    // A fresh process's view of the stores, with the lobby's best score and progress.
    void Start() {
        Restart();
        CampaignData::SetSaveSlot(CampaignData::MATCH_SLOT);
        MatchData::Instance().maxScore = 2500;
        for (auto type : MatchAchievementReward::kTypes) RankConfig::Instance().maxAchievement[type] = 1000.0f;
    }

    // The child: claims the 2500 card (or every card, with `all`) and dies at `at`.
    [[noreturn]] void Claim(KillAt at, bool all, int out) {
        Start();
        if (at == KillAt::GemsCounted) GemController::GainedGems.add([] { raise(SIGKILL); });
        if (at == KillAt::CommitLanded) platform::PrefsDatabase::afterCommit = [](const std::string&) { raise(SIGKILL); };
        MatchCardsPanel& panel = Panel();
        if (write(out, &kReady, sizeof kReady) != sizeof kReady) _exit(3);
        if (all) {
            for (auto& card : panel.rewards) card->GetReward();
            for (auto& card : panel.achievements) card->GetReward();
        } else {
            RewardOf(panel, 2500)->GetReward();
        }
        if (at == KillAt::ClaimDone) raise(SIGKILL);
        _exit(0);
    }

    // Runs a child to its end or its kill, `delay` after it is ready (none: it is not killed
    // from outside).
    void RunChild(KillAt at, bool all, std::optional<std::chrono::microseconds> delay) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Claim(at, all, fds[1]);
        }
        close(fds[1]);
        std::int32_t ready = 0;
        ASSERT_EQ(read(fds[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready));
        close(fds[0]);
        if (delay) {
            std::this_thread::sleep_for(*delay);
            kill(pid, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (at == KillAt::Never && !delay) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        if (at != KillAt::Never) {
            ASSERT_TRUE(WIFSIGNALED(status)) << "the child was to die at its kill point";
        }
    }

    struct Paid {
        std::int32_t claims = 0;
        std::string problem;
    };
    // What the next start reads: every recorded claim paid once, nothing paid unrecorded.
    Paid Inspect() {
        Start();
        Paid paid;
        RankConfig& rank = RankConfig::Instance();
        std::int64_t gems = 0, points = 0;
        const std::set<std::int32_t> rewards(rank.getRewardRecord.begin(), rank.getRewardRecord.end());
        if (rewards.size() != rank.getRewardRecord.size()) paid.problem = "a rank reward recorded twice";
        for (std::int32_t score : rewards) {
            const RewardMap& r = RankRewardList::rewardLists.at(score);
            gems += r.at(RankReward::GEM);
            points += r.at(RankReward::UPGRADE_POINT);
        }
        paid.claims = static_cast<std::int32_t>(rewards.size());
        for (const auto& [type, thresholds] : rank.getAchievementRecord) {
            const std::set<std::int32_t> once(thresholds.begin(), thresholds.end());
            if (once.size() != thresholds.size()) paid.problem = "an achievement recorded twice";
            for (std::int32_t n : once)
                for (const auto& row : MatchAchievementReward::rewardLists.at(type))
                    if (row.num == n) {
                        gems += row.reward.at(RankReward::GEM);
                        points += row.reward.at(RankReward::UPGRADE_POINT);
                    }
            paid.claims += static_cast<std::int32_t>(once.size());
        }
        if (GemController::Gems() != gems || CampaignData::upgradePoints() != points)
            paid.problem = std::to_string(paid.claims) + " claims recorded, worth " + std::to_string(gems) + " gems and " +
                           std::to_string(points) + " points, but the stores hold " +
                           std::to_string(GemController::Gems()) + " and " +
                           std::to_string(CampaignData::upgradePoints());
        return paid;
    }
};

TEST_F(ClaimUnderSigkill, AKillAtEachStepOfAClaimLeavesItPaidOnceOrNotAtAll) {
    const struct {
        KillAt at;
        std::int32_t claimsAfterKill;
    } cases[] = {{KillAt::GemsCounted, 0}, {KillAt::CommitLanded, 1}, {KillAt::ClaimDone, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.at));
        Remove();
        RunChild(c.at, false, std::nullopt);
        Paid afterKill = Inspect();
        EXPECT_TRUE(afterKill.problem.empty()) << afterKill.problem;
        EXPECT_EQ(afterKill.claims, c.claimsAfterKill);
        // The next start claims again: a recorded card pays nothing, an unrecorded one pays once.
        RunChild(KillAt::Never, false, std::nullopt);
        Paid afterRetry = Inspect();
        EXPECT_TRUE(afterRetry.problem.empty()) << afterRetry.problem;
        EXPECT_EQ(afterRetry.claims, 1);
        EXPECT_EQ(GemController::Gems(), 200);
        EXPECT_EQ(CampaignData::upgradePoints(), 2);
    }
}

TEST_F(ClaimUnderSigkill, RandomKillsWhileEveryCardIsClaimedNeverPayTwice) {
    Remove();
    std::mt19937 random(20261231);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    // A budget of kills, and a wall-clock cap so a slow machine still finishes; neither is asserted.
    constexpr int kKillBudget = 40;
    const auto started = std::chrono::steady_clock::now();
    int kills = 0;
    for (; kills < kKillBudget && std::chrono::steady_clock::now() - started < std::chrono::seconds(2); ++kills) {
        RunChild(KillAt::Never, true, std::chrono::microseconds(delayMicros(random)));
        const Paid paid = Inspect();
        ASSERT_TRUE(paid.problem.empty()) << "after kill " << kills << ": " << paid.problem;
    }
    RunChild(KillAt::Never, true, std::nullopt);
    const Paid all = Inspect();
    EXPECT_TRUE(all.problem.empty()) << all.problem;
    std::size_t cards = RankRewardList::rewardLists.size();
    for (const auto& [type, rows] : MatchAchievementReward::rewardLists) cards += rows.size();
    EXPECT_EQ(all.claims, static_cast<std::int32_t>(cards)) << "every card claimed once in the end";
    std::printf("%d kills while claiming %zu cards\n", kills, cards);
}

}  // namespace
}  // namespace lobby_cards_test
