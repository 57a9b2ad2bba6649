// The tournament's keeper on a saved game of the test's own, with personas and levels of the
// test's making: the ladder drawn per difficulty (who the player meets in each round, named
// entrants against fillers), a start refused when the data falls short, the wait and its gem
// skip over an injected clock, crowns and avatars, and the record "tournament" read back by
// the next start, kept aside when it does not read, and whole after a SIGKILL.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/ai/personality.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/template.h"
#include "modes/tournament/tournament_data.h"
#include "modes/tournament/tournament_levels.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "progress/achievements_data.h"
#include "progress/gem_controller.h"
#include "progress/iap.h"
#include "progress/shop_data.h"
#include "tests/modes/tourdata_fixture.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall {
namespace {

using Json = nlohmann::json;
using namespace tour_test;
using State = TournamentData::STATE;
using A = AchievementsData::AchievementType;

// A tournament on a saved game in its own folder, the clock and the draws the test's.
class Tour {
public:
    // Clears the static state first, then installs the hooks, then opens the file. The hooks
    // capture this object, so a Tour has to stay where it was built and outlive every use of them.
    // The default of six levels is one more than a ladder takes.
    explicit Tour(std::vector<Persona> personas = DefaultPersonas(), std::int32_t levels = 6)
        : personas_(std::move(personas)), levels_(levels) {
        engine::ResetAll();
        RegisterTournamentLevels();
        Personality::registerComponents();
        InAppBilling::HasInfinityPack = false;
        TournamentData::clock = [this] { return now; };
        // The bound is exclusive: a bound of 16 gives 0 to 15. It must be at least 1, since the
        // distribution needs a range that is not empty.
        TournamentData::randomInt = [this](std::int32_t bound) {
            return std::uniform_int_distribution<std::int32_t>(0, bound - 1)(draws);
        };
        TournamentData::randomValue = [this] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(draws); };
        Open();
    }
    // The hooks and the store are static and point into this object, so they are cleared before
    // its members go. The pack flag is put back too, because a test may have set it.
    ~Tour() {
        TournamentData::clock = nullptr;
        TournamentData::randomInt = nullptr;
        TournamentData::randomValue = nullptr;
        TournamentData::dataSource = nullptr;
        TournamentData::personalitySource = nullptr;
        InAppBilling::HasInfinityPack = false;
        GamePrefs::setStore(nullptr);
        engine::ResetAll();
    }

    // The player's next start on the same file.
    void Restart() {
        // Drops what the last session held in memory, so that a value seen after the next Load can
        // only have come from the file or been made anew by that Load.
        TournamentData::ResetSession();
        ShopSaveData::Reset();
        GemController::Reset();
        AchievementsData::Reset();
        // GamePrefs holds a plain pointer to the store, so it lets go before the store is
        // destroyed.
        GamePrefs::setStore(nullptr);
        prefs.reset();
        database_.reset();
        Open();
    }
    // Reads the record as the start-up would (the assets are at hand at once).
    bool Load() { return TournamentData::LoadNow(); }
    // An empty string stands for a record that was never stored.
    std::string Stored() const { return prefs->hasKey(TournamentData::kKey) ? prefs->getString(TournamentData::kKey) : ""; }
    void Store(const std::string& text) {
        // Writes the text under the record's key without going through TournamentData, so broken
        // records can be planted. A session that has already loaded needs a Restart to see it. A
        // failed assertion ends only this helper, not the calling test.
        prefs->setString(TournamentData::kKey, text);
        ASSERT_TRUE(prefs->save().ok());
    }
    const std::filesystem::path& home() const { return home_.path(); }
    // Lets go of the file (before another process opens it).
    void Close() {
        // The same order as in Restart: the pointer, the store, then the database under it.
        GamePrefs::setStore(nullptr);
        prefs.reset();
        database_.reset();
    }

    // The clock hook reads this at each call, so a change to it moves the game's time at once.
    std::int64_t now = 1'800'000'000;
    // A fixed seed makes the draws the same in each run; the ladder test reseeds it to get
    // different ladders.
    std::mt19937 draws{7};
    std::unique_ptr<platform::PreferencesStore> prefs;

private:
    void Open() {
        // The path is the same at each call, which is what lets Restart find the earlier session's
        // data.
        database_ = platform::PrefsDatabase::open(home_.path() / "prefs.db");
        prefs = std::make_unique<platform::PreferencesStore>(database_);
        GamePrefs::setStore(prefs.get());
        // Made once per tour: the data asset's personalities point into these.
        if (!data_) {
            data_ = DataTemplate(levels_);
            for (const Persona& p : personas_) templates_.push_back(PersonaTemplate(p));
        }
        // Both sources ignore the address they are asked for and hand out the templates made
        // above.
        TournamentData::dataSource = [this](const std::string&) { return data_; };
        TournamentData::personalitySource = [this](const std::string&) { return templates_; };
    }

    std::vector<Persona> personas_;
    std::int32_t levels_;
    engine::TemplateRef data_;
    std::vector<engine::TemplateRef> templates_;
    platform_test::TempDir home_;
    std::shared_ptr<platform::PrefsDatabase> database_;
};

// Null for a type without a persona, such as PLAYER. Needs a loaded tournament, since it reads the
// data's map.
const Personality* Of(P::Type t) {
    auto& map = TournamentData::data->personalities;
    auto it = map.find(t);
    return it == map.end() ? nullptr : it->second;
}

// Matches the prefix only at the start of the name, so both FILLER and FILLER3 count.
bool IsFiller(P::Type t) { return P::TypeName(t).rfind("FILLER", 0) == 0; }

// --- the ladder

TEST(TournamentLadder, ThePlayerMeetsBottomMidTopThenUltratopAndEveryOtherFirstRoundMatchIsNamedAgainstFiller) {
    // The opponent's tier by round: first round (tier 4) to the final (tier 1).
    const std::map<std::int32_t, Tier> byRound = {
        {4, Tier::BOTTOM}, {3, Tier::MID}, {2, Tier::TOP}, {1, Tier::ULTRATOP}};
    for (Difficulty d : {Difficulty::NORMAL, Difficulty::HARD, Difficulty::INSANE}) {
        Tour tour;
        ASSERT_TRUE(tour.Load());
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE("difficulty " + std::to_string(static_cast<int>(d)) + ", seed " + std::to_string(seed));
            // Reseeding before each start ties a ladder to the seed in the trace, so a failure can
            // be repeated on its own. From the second seed on, the start replaces a tournament
            // that is still running.
            tour.draws.seed(seed);
            ASSERT_TRUE(TournamentData::StartTournament(d));
            const auto& tree = TournamentData::tournamentTree;
            ASSERT_EQ(tree.size(), 5u);
            // Level k holds 2^k places: tree[4] has the 16 entrants and tree[0] the one winner.
            for (std::size_t k = 0; k < 5; ++k) ASSERT_EQ(tree[k].size(), std::size_t{1} << k);
            EXPECT_EQ(TournamentData::tier, 4);
            // Every match's winner is one of its pair.
            for (std::size_t k = 1; k < 5; ++k)
                for (std::size_t j = 0; j < tree[k - 1].size(); ++j) {
                    // The place j on one level is filled from places 2j and 2j+1 of the level
                    // below it. Place 3 of tree[3] must therefore repeat place 6 or 7 of tree[4].
                    const P::Type w = tree[k - 1][j];
                    EXPECT_TRUE(tree[k][2 * j] == w || tree[k][2 * j + 1] == w) << "level " << k << " pair " << j;
                }
            // A set, so an entrant drawn twice would leave fewer than 16.
            const std::set<P::Type> entrants(tree[4].begin(), tree[4].end());
            EXPECT_EQ(entrants.size(), 16u) << "sixteen different entrants";
            for (P::Type t : entrants) {
                // The player has no persona to look up.
                if (t == P::PLAYER) continue;
                const Personality* p = Of(t);
                ASSERT_NE(p, nullptr);
                // The two filters work in opposite directions: one keeps a persona out of NORMAL
                // and HARD, the other out of INSANE.
                EXPECT_FALSE(p->onlyOnInsane && d != Difficulty::INSANE) << P::TypeName(t);
                EXPECT_FALSE(p->notOnInsane && d == Difficulty::INSANE) << P::TypeName(t);
            }
            for (const auto& [round, tier] : byRound) {
                // The whole tree is drawn at the start, so moving the tier by hand shows the
                // opponents of rounds not yet played.
                TournamentData::tier = round;
                const Personality* opponent = TournamentData::GetOpponent(0);
                ASSERT_NE(opponent, nullptr) << "round " << round;
                EXPECT_EQ(opponent->tier, tier) << "round " << round;
                EXPECT_FALSE(IsFiller(opponent->type)) << "round " << round;
            }
            // The seven other first-round matches: a named entrant, carried on, against a filler.
            for (std::size_t j = 0; j < 8; ++j) {
                const P::Type a = tree[4][2 * j], b = tree[4][2 * j + 1];
                // The player's own match has a named opponent and no filler, so the rule below
                // does not fit it.
                if (a == P::PLAYER || b == P::PLAYER) continue;
                // Exactly one of the two is a filler. Seven such matches take 7 named entrants and
                // 7 fillers, which with the player and the first opponent makes 16.
                EXPECT_NE(IsFiller(a), IsFiller(b)) << P::TypeName(a) << " v " << P::TypeName(b);
                EXPECT_FALSE(IsFiller(tree[3][j])) << "the named one goes on";
            }
            TournamentData::tier = 4;
            // The rounds' levels: five different ones of the data.
            const std::set<std::string> levels(TournamentData::roundLevels.begin(), TournamentData::roundLevels.end());
            EXPECT_EQ(TournamentData::roundLevels.size(), 5u);
            EXPECT_EQ(levels.size(), 5u);
        }
    }
}

TEST(TournamentLadder, TheOpponentIsNoneOutsideTheLadderAndTheRoundsAreNamed) {
    Tour tour;
    ASSERT_TRUE(tour.Load());
    ASSERT_TRUE(TournamentData::StartTournament(Difficulty::HARD));
    struct Case {
        std::int32_t tier;
        bool opponent;
        const char* round;
    };
    // Tiers 4 to 1 are rounds with an opponent. At 0 the tournament is won and nobody is left to
    // meet, and -1 still counts as won but has no round name. A tier of 5 lies above the ladder.
    for (const Case& c : std::vector<Case>{{5, false, ""},
                                           {4, true, "First Round"},
                                           {3, true, "Quater Finals"},
                                           {2, true, "Semi Finals"},
                                           {1, true, "Finals"},
                                           {0, false, "Finished"},
                                           {-1, false, ""}}) {
        TournamentData::tier = c.tier;
        EXPECT_EQ(TournamentData::GetOpponent(0) != nullptr, c.opponent) << c.tier;
        EXPECT_EQ(TournamentData::GetTournamentRound(), c.round) << c.tier;
        EXPECT_EQ(TournamentData::HasWonTournament(), c.tier <= 0) << c.tier;
    }
    // Progress stops at -1.
    TournamentData::tier = 1;
    // Starting from 1, three steps give 0, -1 and -1 again, so further calls do not count on
    // downwards.
    for (std::int32_t expected : {0, -1, -1}) {
        TournamentData::ProgressToNextRound();
        EXPECT_EQ(TournamentData::tier, expected);
    }
}

TEST(TournamentLadder, AStartIsRefusedWithAMessageWhenTheDataFallsShort) {
    struct Case {
        const char* what;
        std::vector<P::Type> drop;  // personas left out of the default set
        std::int32_t levels;
        Difficulty difficulty;
        const char* message;  // empty: the start goes ahead
    };
    // The counts depend on the difficulty's filters. Without PRO, INSANE has only TACTICIAN as a
    // TOP, because VAMPIRE does not play there. Without GAMER, HARD has only NERD and BRO as MIDs,
    // because GOTH needs INSANE. The default set has eight fillers, so dropping one leaves the
    // seven a ladder uses and dropping two leaves six.
    const std::vector<Case> cases = {
        {"the default data", {}, 6, Difficulty::NORMAL, ""},
        {"the only ULTRATOP outside INSANE is gone", {P::HACKER}, 6, Difficulty::NORMAL, "ULTRATOP"},
        {"on INSANE the other ULTRATOP is there", {P::HACKER}, 6, Difficulty::INSANE, ""},
        {"one TOP left on INSANE", {P::PRO}, 6, Difficulty::INSANE, "TOP"},
        {"two MIDs left outside INSANE", {P::GAMER}, 6, Difficulty::HARD, "MID"},
        {"one BOTTOM left", {P::GRANDMA, P::FOOTBALLER}, 6, Difficulty::NORMAL, "BOTTOM"},
        {"six fillers", {P::FILLER1, P::FILLER2}, 6, Difficulty::NORMAL, "filler"},
        {"seven fillers are enough", {P::FILLER1}, 6, Difficulty::NORMAL, ""},
        {"four levels", {}, 4, Difficulty::NORMAL, "levels"},
        {"five levels are enough", {}, 5, Difficulty::NORMAL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Persona> personas;
        for (const Persona& p : DefaultPersonas())
            if (std::find(c.drop.begin(), c.drop.end(), p.type) == c.drop.end()) personas.push_back(p);
        Tour tour(personas, c.levels);
        // The result is not checked, because some cases load data that is too short on purpose.
        // What counts is the answer of the start below.
        tour.Load();
        const std::string before = tour.Stored();
        const bool started = TournamentData::StartTournament(c.difficulty);
        // An empty message marks a case whose start must succeed. Otherwise the message only has
        // to occur somewhere in the refusal text.
        if (*c.message == '\0') {
            EXPECT_TRUE(started) << TournamentData::lastStartRefusal;
            EXPECT_EQ(TournamentData::GetTournamentState(), State::IN_PROGRESS);
            continue;
        }
        EXPECT_FALSE(started);
        EXPECT_NE(TournamentData::lastStartRefusal.find(c.message), std::string::npos) << TournamentData::lastStartRefusal;
        EXPECT_FALSE(TournamentData::hasStarted);
        // A refusal must leave the stored record exactly as it was before the attempt.
        EXPECT_EQ(tour.Stored(), before) << "nothing written";
    }
}

// --- the wait

TEST(TournamentWait, TheWaitAndItsPriceFollowTheClock) {
    struct Case {
        std::int64_t finishedAgo;
        State state;
        std::int64_t wait;
        std::int32_t gems;
        const char* text;
    };
    // The full wait is 10800 seconds, and each whole minute left costs one gem. With 7170 seconds
    // left that is 119 gems, the odd 30 seconds being free, so the last 59 seconds cost nothing. A
    // finish time 500 seconds in the future gives the full wait, not 11300 seconds.
    const std::vector<Case> cases = {
        {0, State::WAITING, 10800, 180, "3 h 0 min"},
        {10800 - 59, State::WAITING, 59, 0, "0 h 0 min"},
        {10800 - 60, State::WAITING, 60, 1, "0 h 1 min"},
        {10799, State::WAITING, 1, 0, "0 h 0 min"},
        {10800, State::READY_TO_START, 0, 0, "0 h 0 min"},
        {-500, State::WAITING, 10800, 180, "3 h 0 min"},  // a clock set back
        {3600 + 30, State::WAITING, 7170, 119, "1 h 59 min"},
    };
    Tour tour;
    ASSERT_TRUE(tour.Load());
    for (const Case& c : cases) {
        // The finish time moves and the clock stands still, so a single loaded tournament serves
        // all the cases.
        TournamentData::lastTournamentFinishTime = tour.now - c.finishedAgo;
        EXPECT_EQ(TournamentData::GetTournamentState(), c.state) << c.finishedAgo;
        EXPECT_EQ(TournamentData::SecondsToWait(), c.wait) << c.finishedAgo;
        EXPECT_EQ(TournamentData::GemCostToSkip(), c.gems) << c.finishedAgo;
        EXPECT_EQ(TournamentData::WaitText(TournamentData::SecondsToWait()), c.text) << c.finishedAgo;
    }
}

TEST(TournamentWait, TheSkipIsPaidInTheSameCommitAndThePackEndsTheWait) {
    Tour tour;
    ASSERT_TRUE(tour.Load());
    // The shop's save is loaded before gems are given, and again after the restart before they are
    // counted.
    ShopSaveData::Load();
    TournamentData::lastTournamentFinishTime = tour.now;
    // One gem short of the full price of 180. The refused skip must take no gems and leave the
    // wait running.
    ASSERT_TRUE(GemController::GiveGems(179));
    EXPECT_FALSE(TournamentData::SkipWaitingForGems()) << "179 gems do not buy 180";
    EXPECT_EQ(GemController::Gems(), 179);
    EXPECT_EQ(TournamentData::GetTournamentState(), State::WAITING);

    // 179 and 21 make 200, so 20 remain after paying 180.
    ASSERT_TRUE(GemController::GiveGems(21));
    ASSERT_TRUE(TournamentData::SkipWaitingForGems());
    EXPECT_EQ(GemController::Gems(), 20);
    EXPECT_EQ(TournamentData::GetTournamentState(), State::READY_TO_START);
    // Both halves reached the file: a new start sees the gems spent and the wait over.
    tour.Restart();
    ASSERT_TRUE(tour.Load());
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), 20);
    EXPECT_EQ(TournamentData::GetTournamentState(), State::READY_TO_START);

    // The bought pack's entitlement removes the wait at once.
    TournamentData::lastTournamentFinishTime = tour.now;
    // The state is worked out at each call, so setting the flag changes the answer without a
    // reload or a save.
    EXPECT_EQ(TournamentData::GetTournamentState(), State::WAITING);
    InAppBilling::HasInfinityPack = true;
    EXPECT_EQ(TournamentData::GetTournamentState(), State::READY_TO_START);
}

// --- finishing

TEST(TournamentFinish, AWonTournamentGivesTheCrownOfItsDifficultyAndTheAvatarsItReaches) {
    struct Case {
        Difficulty difficulty;
        std::int32_t crownsBefore;  // on NORMAL, before this win
        std::vector<A> unlocked;
        std::vector<A> stillLocked;
    };
    // The fixture's avatars need 1, 2, 3, 4 and 6 crowns after the free Miner. With 3 crowns an
    // INSANE win makes 4, which reaches the avatars at 3 and 4 but not the Giant. With 5, a NORMAL
    // win makes 6, which completes the set.
    const std::vector<Case> cases = {
        {Difficulty::NORMAL, 0, {A::WIN_NORMAL_CROWN}, {A::UNLOCK_RODURIVU_AVATAR, A::UNLOCK_ALL_AVATARS}},
        {Difficulty::HARD, 1, {A::WIN_HARD_CROWN, A::UNLOCK_RODURIVU_AVATAR}, {A::UNLOCK_RARUZEZE_AVATAR}},
        {Difficulty::INSANE, 3, {A::WIN_INSANE_CROWN, A::UNLOCK_DORURURU_AVATAR, A::UNLOCK_RARUZEZE_AVATAR},
         {A::UNLOCK_GIANT_AVATAR, A::UNLOCK_ALL_AVATARS}},
        {Difficulty::NORMAL, 5, {A::UNLOCK_GIANT_AVATAR, A::UNLOCK_ALL_AVATARS}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crownsBefore);
        Tour tour;
        ASSERT_TRUE(tour.Load());
        AchievementsData::Load();
        ASSERT_TRUE(TournamentData::StartTournament(c.difficulty));
        // Set after the start and before the finish, so that FinishTournament adds its crown to
        // this number. Tier 0 is what makes that finish a win.
        TournamentData::crownsNormal = c.crownsBefore;
        TournamentData::tier = 0;
        TournamentData::FinishTournament();
        EXPECT_EQ(TournamentData::TotalCrowns(), c.crownsBefore + 1);
        const std::int32_t* counter = c.difficulty == Difficulty::NORMAL ? &TournamentData::crownsNormal
                                      : c.difficulty == Difficulty::HARD ? &TournamentData::crownsHard
                                                                         : &TournamentData::crownsInsane;
        // The earlier crowns are all on NORMAL, so a HARD or INSANE win leaves its own counter at
        // 1 while the total counts both.
        EXPECT_EQ(*counter, c.difficulty == Difficulty::NORMAL ? c.crownsBefore + 1 : 1);
        for (A a : c.unlocked)
            EXPECT_GT(AchievementsData::GetStateType(AchievementsData::TypeName(a)), 0) << AchievementsData::TypeName(a);
        for (A a : c.stillLocked)
            EXPECT_EQ(AchievementsData::GetStateType(AchievementsData::TypeName(a)), 0) << AchievementsData::TypeName(a);
        // The result is due to be shown first: the state is WIN_LOSS although the finish time is
        // already set.
        EXPECT_EQ(TournamentData::GetTournamentState(), State::WIN_LOSS);
        EXPECT_EQ(TournamentData::lastTournamentFinishTime, tour.now);
        EXPECT_TRUE(TournamentData::IsAvatarUnlocked("Zazevovaro"));
    }
}

TEST(TournamentFinish, ALossStartsTheWaitWithoutACrownAndAContinueForGemsGoesBackToTheSameRound) {
    Tour tour;
    ASSERT_TRUE(tour.Load());
    ShopSaveData::Load();
    // Not started: only the flag and a save.
    TournamentData::FinishTournament();
    // Without a running tournament no finish time is set, so this call cannot start a wait.
    EXPECT_EQ(TournamentData::lastTournamentFinishTime, 0);
    EXPECT_FALSE(TournamentData::shouldShowWinLoss);

    ASSERT_TRUE(TournamentData::StartTournament(Difficulty::NORMAL));
    // Moves from tier 4 to 3. A finish above tier 0 counts as a loss.
    TournamentData::ProgressToNextRound();
    TournamentData::FinishTournament();  // lost the quarter-final
    EXPECT_EQ(TournamentData::TotalCrowns(), 0);
    EXPECT_EQ(TournamentData::GetTournamentState(), State::WIN_LOSS);
    EXPECT_EQ(TournamentData::lastTournamentFinishTime, tour.now);

    ASSERT_TRUE(GemController::GiveGems(99));
    // A refused continue must keep both the 99 gems and the lost state.
    EXPECT_FALSE(TournamentData::ContinueTournamentForGems(100));
    EXPECT_EQ(GemController::Gems(), 99);
    EXPECT_EQ(TournamentData::GetTournamentState(), State::WIN_LOSS);
    ASSERT_TRUE(GemController::GiveGems(1));
    ASSERT_TRUE(TournamentData::ContinueTournamentForGems(100));
    // After a restart only saved values count, so the payment and the resumed tournament must both
    // have reached the file.
    tour.Restart();
    ASSERT_TRUE(tour.Load());
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), 0);
    EXPECT_EQ(TournamentData::GetTournamentState(), State::IN_PROGRESS);
    EXPECT_EQ(TournamentData::tier, 3) << "the same round again";
}

TEST(TournamentAvatars, OnlyAKnownAvatarIsChosenAndItsTypeFollowsItsName) {
    Tour tour;
    ASSERT_TRUE(tour.Load());
    EXPECT_EQ(TournamentData::GetAvatarType(), TournamentData::AvatarType::MINER);
    const std::string before = tour.Stored();
    // An unknown name changes neither the avatar nor the record.
    TournamentData::SetAvatar("Nobody");
    EXPECT_EQ(TournamentData::avatar, "Miner");
    EXPECT_EQ(tour.Stored(), before) << "nothing written";
    TournamentData::SetAvatar("Giant");
    EXPECT_EQ(TournamentData::GetAvatarType(), TournamentData::AvatarType::GIANT);
    EXPECT_FALSE(TournamentData::IsAvatarUnlocked("Giant")) << "chosen is not unlocked: the screens decide";
    EXPECT_FALSE(TournamentData::IsAvatarUnlocked("Nobody"));
    // Written straight to the field, past the check in SetAvatar, to see how a name without a type
    // is read.
    TournamentData::avatar = "Someone";
    EXPECT_EQ(TournamentData::GetAvatarType(), TournamentData::AvatarType::NONE);
}

// --- the record

TEST(TournamentRecord, ANewStartReadsEveryFieldBack) {
    Tour tour;
    ASSERT_TRUE(tour.Load());
    // The first start stores a ladder at once.
    const Json first = Json::parse(tour.Stored());
    EXPECT_EQ(first["tier"], 4);
    EXPECT_EQ(first["avatar"], "Miner");
    EXPECT_EQ(first["hasStarted"], false);
    // The time is stored as text, not as a number.
    EXPECT_EQ(first["lastTournamentFinishTime"], "0");

    ASSERT_TRUE(TournamentData::StartTournament(Difficulty::INSANE));
    TournamentData::ProgressToNextRound();
    // Set by hand, so it reaches the file only through the save made by SetAvatar on the next
    // line; that call has to come after it.
    TournamentData::crownsHard = 2;
    TournamentData::SetAvatar("Rodurivu");
    // Copies, because Restart clears the static originals.
    const auto tree = TournamentData::tournamentTree;
    const auto levels = TournamentData::roundLevels;
    const std::string text = tour.Stored();
    tour.Restart();
    EXPECT_FALSE(TournamentData::isLoaded);
    ASSERT_TRUE(tour.Load());
    EXPECT_EQ(TournamentData::tier, 3);
    EXPECT_EQ(TournamentData::crownsHard, 2);
    EXPECT_EQ(TournamentData::avatar, "Rodurivu");
    EXPECT_EQ(TournamentData::difficulty, Difficulty::INSANE);
    EXPECT_TRUE(TournamentData::hasStarted);
    EXPECT_EQ(TournamentData::tournamentTree, tree);
    EXPECT_EQ(TournamentData::roundLevels, levels);
    // Writing the loaded state out again must give the same text, which also covers fields not
    // compared one by one above.
    EXPECT_EQ(TournamentData::ToJson(), text);
}

TEST(TournamentRecord, AnUnreadableRecordIsKeptAsideWithItsCrowns) {
    Tour tour;
    // The text stops after a key that has no value, so it does not parse as JSON. It is stored
    // before the first Load, so no restart is needed.
    const std::string broken = R"({"tier":2,"crownsNormal":5,"crownsHard")";
    tour.Store(broken);
    ASSERT_TRUE(tour.Load());
    // The 5 crowns in the broken text are not picked out of it; they survive only in the copy kept
    // aside.
    EXPECT_EQ(TournamentData::TotalCrowns(), 0);
    EXPECT_EQ(tour.prefs->getString(std::string(TournamentData::kKey) + "_broken"), broken);
    EXPECT_EQ(Json::parse(tour.Stored())["tier"], 4) << "a new ladder in its place";
    // Still there after more saves and a restart.
    TournamentData::SetAvatar("Giant");
    tour.Restart();
    ASSERT_TRUE(tour.Load());
    EXPECT_EQ(tour.prefs->getString(std::string(TournamentData::kKey) + "_broken"), broken);
}

TEST(TournamentRecord, AStoredLadderThePlayerCannotPlayIsDrawnAnewAndTheRestIsKept) {
    Tour tour;
    ASSERT_TRUE(tour.Load());
    ASSERT_TRUE(TournamentData::StartTournament(Difficulty::HARD));
    TournamentData::crownsInsane = 3;
    TournamentData::Save();
    // Each case changes its own copy of this record, so a ladder redrawn in one case does not
    // reach the next.
    const Json good = Json::parse(tour.Stored());
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        bool kept;  // the stored ladder is used as it is
    };
    const std::vector<Case> cases = {
        {"as saved", [](Json&) {}, true},
        {"four levels", [](Json& j) { j["tournamentLadder"].erase(4); }, false},
        {"a first round of fifteen", [](Json& j) { j["tournamentLadder"][4].erase(0); }, false},
        {"no player in the semi-finals",
         [](Json& j) {
             for (auto& e : j["tournamentLadder"][2])
                 if (e == "PLAYER") e = "FILLER3";
         },
         false},
        {"a level that is not a list", [](Json& j) { j["tournamentLadder"][3] = "PLAYER"; }, false},
        {"no round levels", [](Json& j) { j.erase("roundLevels"); }, false},
        {"an unknown name reads as a filler",
         [](Json& j) {
             // An entrant outside the player's own match.
             auto& first = j["tournamentLadder"][4];
             // The search needs no bound, because the record was saved from a started tournament
             // and the player is among its sixteen entrants.
             std::size_t player = 0;
             while (first[player] != "PLAYER") ++player;
             // Picks the first place of the match after the player's, wrapping round at the end. A
             // player at 5 is in match 2, so place 6 of match 3 is renamed; a player at 15 is in
             // match 7, so it is place 0.
             first[(player / 2 + 1) % 8 * 2] = "NOBODY";
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json stored = good;
        c.change(stored);
        tour.Store(stored.dump());
        // The session must be dropped after the store, or Load would not be reading the changed
        // record.
        tour.Restart();
        ASSERT_TRUE(tour.Load());
        EXPECT_EQ(TournamentData::crownsInsane, 3);
        EXPECT_EQ(TournamentData::difficulty, Difficulty::HARD);
        // Holds for kept and redrawn ladders alike: whatever was stored, the player ends up with a
        // ladder that can be played.
        EXPECT_TRUE(TournamentData::IsLadderPlayable(TournamentData::tournamentTree, TournamentData::tier));
        EXPECT_NE(TournamentData::GetOpponent(0), nullptr);
        // Reads the file again, so a new ladder must have been saved during Load and not only held
        // in memory.
        const bool same = Json::parse(tour.Stored())["tournamentLadder"] == stored["tournamentLadder"];
        // The renamed entrant is checked in the tree instead of the file. The fixture's own
        // fillers start at FILLER1, so a plain FILLER can only come from the unknown name and must
        // occur once.
        if (!c.kept) EXPECT_FALSE(same) << "a new ladder was drawn and saved";
        else if (stored.dump().find("NOBODY") == std::string::npos) EXPECT_TRUE(same);
        else EXPECT_EQ(std::count(TournamentData::tournamentTree[4].begin(), TournamentData::tournamentTree[4].end(), P::FILLER), 1);
    }
}

TEST(TournamentRecord, AFinishTimeStoredAsANumberReadsAsZero) {
    Tour tour;
    // The stored number equals the test's clock. Had it been accepted, the state would be WAITING
    // with the full 10800 seconds left; read as zero, it leaves no wait.
    tour.Store(R"({"tier":4,"lastTournamentFinishTime":1800000000,"shouldShowWinLoss":false})");
    ASSERT_TRUE(tour.Load());
    EXPECT_EQ(TournamentData::lastTournamentFinishTime, 0);
    EXPECT_EQ(TournamentData::GetTournamentState(), State::READY_TO_START);
}

TEST(TournamentRecord, TheRoundsLevelIsDrawnOnceWhenItsNameIsNotInTheData) {
    Tour tour;
    ASSERT_TRUE(tour.Load());
    ASSERT_TRUE(TournamentData::StartTournament(Difficulty::NORMAL));
    // Place 4 belongs to tier 4, the first round, where a new tournament stands. The fixture's
    // levels are L1 to L6, so this name matches none of them.
    TournamentData::roundLevels[4] = "Gone";
    const auto* first = TournamentData::GetLevelOfRound();
    ASSERT_NE(first, nullptr);
    // A fresh draw at each call would sooner or later return another level; the repeats show that
    // the replacement sticks.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TournamentData::GetLevelOfRound(), first);
    tour.Restart();
    ASSERT_TRUE(tour.Load());
    ASSERT_NE(TournamentData::GetLevelOfRound(), nullptr);
    // Compared by name, since that is what the record holds.
    EXPECT_EQ(TournamentData::GetLevelOfRound()->levelName, first->levelName) << "kept in the record";
}

// --- SIGKILL

// The child loses the round it plays and buys it back for 100 gems, again and again; loss n
// happens at clock time n. Killed at any moment, the file must hold either the loss alone or
// the loss with its continue and its 100 gems spent, never one half.
[[noreturn]] void LoseAndContinueForever(Tour& tour) {
    // Opens the file in this process; the parent closed its own handle before the fork.
    tour.Restart();
    // _exit skips the destructors and exit handlers copied from the parent. The codes 2 and 3 tell
    // a failed load from a failed payment in the parent's message.
    if (!tour.Load()) _exit(2);
    ShopSaveData::Load();
    for (;;) {
        // A process killed between a loss and its continue leaves WIN_LOSS in the file, and the
        // next child then goes straight to the payment without losing again.
        if (TournamentData::GetTournamentState() != State::WIN_LOSS) {
            // Each loss comes one second after the last one, so the stored finish time doubles as
            // a counter of losses.
            TournamentData::clock = [t = TournamentData::lastTournamentFinishTime + 1] { return t; };
            if (!TournamentData::hasStarted) TournamentData::StartTournament(Difficulty::NORMAL);
            TournamentData::FinishTournament();
        }
        // Puts the tournament back in progress, so the next pass can lose it again.
        if (!TournamentData::ContinueTournamentForGems(100)) _exit(3);
    }
}

TEST(TournamentRecord, AKilledGameKeepsTheRecordWholeAndTheGemsOfEveryContinue) {
    // Enough for 10,000 continues at 100 gems, shared by all the children, as each goes on from
    // the file the last one left.
    constexpr std::int32_t kStartGems = 1'000'000;
    Tour tour;
    ASSERT_TRUE(tour.Load());
    ShopSaveData::Load();
    ASSERT_TRUE(GemController::GiveGems(kStartGems));
    // Sets the counter's zero point and saves it, so that the first loss is stored as now + 1.
    TournamentData::lastTournamentFinishTime = tour.now;
    TournamentData::Save();
    std::mt19937 delays(11);
    int kills = 0;
    // Stops after 40 kills or two seconds, whichever comes first, to bound the running time on a
    // slow machine.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (kills < 40 && std::chrono::steady_clock::now() < until) {
        tour.Close();  // the child opens the file itself
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) LoseAndContinueForever(tour);
        // Waits between 0.5 and 20 milliseconds, so the kill can fall in the child's start-up as
        // well as in its loop.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(500, 20000)(delays)));
        kill(child, SIGKILL);
        int status = 0;
        // Collects the child and makes sure it has ended before the parent opens the file again.
        waitpid(child, &status, 0);
        // A child that left through _exit was not ended by a signal, so its exit code is reported.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << WEXITSTATUS(status);
        ++kills;
        tour.Restart();
        ASSERT_TRUE(tour.Load());
        ShopSaveData::Load();
        EXPECT_FALSE(tour.prefs->hasKey(std::string(TournamentData::kKey) + "_broken")) << "the record always reads";
        // Loss n at time n: n losses, and n continues unless the last one waits to be bought.
        const std::int64_t losses = TournamentData::lastTournamentFinishTime - tour.now;
        // With a finish time of now + 7 and the loss still showing, 6 continues were paid and
        // 999,400 gems must be left. If it is not showing, all 7 were paid and 999,300 must be
        // left. Any other amount means that a payment and its continue were not saved together.
        const std::int64_t continues = losses - (TournamentData::shouldShowWinLoss ? 1 : 0);
        ASSERT_EQ(GemController::Gems(), kStartGems - 100 * continues) << "after kill " << kills;
    }
    // Guards against passing without having killed a single child.
    EXPECT_GT(kills, 0);
}

}  // namespace
}  // namespace ardenfall
