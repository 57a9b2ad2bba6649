// The game as the app composes it answers everything the battle asks of its kinds and of the
// layers above it: every hook of the battle's rules is installed, and every member of each
// port reaches the game's own answer. The exceptions are listed here, each with its reason:
// a subsystem that is not built yet, or a hook whose absence means the battle's own rule.
// What a battle installs for itself as it starts is checked once one has started. The lists
// are exact both ways: a hook that gets installed must leave its list, so that no rule stays
// reachable only through a test's fake.
#include "app/root/game_wiring.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/root/game_battle_hooks.h"
#include "battle/kinds/miner/miner_ai.h"
#include "battle/kinds/raruzeze/raruzeze_ai.h"
#include "battle/ai/unit_ai.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/control/user_interface.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/match/frame_command_effects.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_transport.h"
#include "battle/core/match/status_synchronization.h"
#include "battle/core/tables/unit_table_services.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/kinds/projectiles/arrow_rules.h"
#include "battle/kinds/archer/archer.h"
#include "battle/kinds/zombie/zombie.h"
#include "battle/ports/frontend_port.h"
#include "battle/ports/modes_port.h"
#include "battle/ports/online_port.h"
#include "battle/ports/progress_port.h"
#include "battle/ports/social_port.h"
#include "progress/campaign_data.h"
#include "services/publisher_port.h"
#include "tests/battle/control/play_fixture.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall {
namespace {

using testing_support::BattleMode;
using testing_support::UnitBattle;

// How the game answers a hook or a port member.
enum class Answer {
    // ExpectHooks looks for a filled hook with this value alone. The other two values are checked
    // alike, as an empty hook with a reason, so choosing between them changes what a reader learns
    // and not whether the test passes.
    INSTALLED,    // the game's own answer
    BATTLE_RULE,  // left empty on purpose: the battle's own rule answers (named in the reason)
    NOT_BUILT,    // the subsystem that would answer is not built yet (the reason says which)
};

// One row of a checklist, ready to be judged. The tables fill it by position, so the order of the
// fields is part of how the rows are written: name, filled or not, expected answer, reason.
struct Hook {
    std::string name;
    // Worked out while the table is being built, so it is a snapshot: a hook installed after that
    // moment does not change the row.
    bool installed;
    Answer answer;
    // Needed for BATTLE_RULE and NOT_BUILT, where it names who answers instead or what is awaited.
    // ExpectHooks does not read it on an INSTALLED row, so those pass an empty text.
    std::string reason;
};

// Judges the rows one by one with EXPECT checks, which record a failure and carry on, so a single
// run names all the rows that have drifted and not just the first.
void ExpectHooks(const std::vector<Hook>& hooks) {
    for (const Hook& h : hooks) {
        if (h.answer == Answer::INSTALLED) {
            EXPECT_TRUE(h.installed) << h.name << " is not installed: only a test's fake reaches its rule";
        } else {
            // This is the half that keeps the exception lists current. If
            // MatchManager::eventBuilder were filled while its row still said BATTLE_RULE,
            // installed would be true and this would fail, quoting the row's reason. Changing the
            // row to INSTALLED makes it pass again.
            EXPECT_FALSE(h.installed) << h.name << " is installed now: take it off the list (" << h.reason << ")";
            // An exception without a reason fails even when the hook is empty as expected, so a
            // row cannot be silenced just by changing its answer.
            EXPECT_FALSE(h.reason.empty()) << h.name;
        }
    }
}

// gcc resolves a member function bound to an object to the function that a call would reach
// (every tree of the suite builds with gcc), so a port's member can be told apart from the
// inert base's one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
template <class P, class R, class... A>
const void* Reached(const P& port, R (P::*member)(A...) const) {
    using F = R (*)(const P*, A...);
    // The cast makes gcc look the member up in the object's own virtual table and give back the
    // address of the final function. Nothing is called, so no arguments are needed. Turning it
    // into a plain pointer lets members of different signatures be compared through one type.
    return reinterpret_cast<const void*>((F)(port.*member));
}
// The twin for members that are not const. A pointer to a const member and one to a non-const
// member are different types, so the constness of the member named in a row picks the overload,
// and rows need not say which kind they hold.
template <class P, class R, class... A>
const void* Reached(P& port, R (P::*member)(A...)) {
    using F = R (*)(P*, A...);
    // The object pointer is the explicit first parameter of the function type, P* here and const
    // P* in the overload above, followed by the member's own parameters.
    return reinterpret_cast<const void*>((F)(port.*member));
}
#pragma GCC diagnostic pop

// One member of port P: whether `installed` answers it with a function of its own.
template <class P>
struct Member {
    // The defaults let a plain row mean "installed, no reason to give", which is the common case.
    // An exception passes both of the last arguments; if it gave the answer without a reason,
    // ExpectHooks would reject it for the empty text.
    Member(std::string name_, std::function<bool(P& installed, P& inert)> overridden_,
           Answer answer_ = Answer::INSTALLED, std::string reason_ = {})
        : name(std::move(name_)), overridden(std::move(overridden_)), answer(answer_), reason(std::move(reason_)) {}
    // The bare member name, such as Gems. ExpectPort puts the port's name in front of it.
    std::string name;
    // Each row's lambda has a type of its own; std::function gives them one type so that they fit
    // in the same vector. It takes both objects as arguments and captures nothing, so a table can
    // be written before the inert object exists.
    std::function<bool(P& installed, P& inert)> overridden;
    Answer answer;
    std::string reason;
};

// Expands to two constructor arguments, the member's name as text and the comparison, which is why
// a row can add an answer and a reason after it. MEMBER(ProgressPort, Gems) gives "Gems" and a
// lambda that is true when the two objects reach different functions. The test is on addresses, so
// an override counts as installed whatever its body does, while a member that is not virtual would
// give the same address twice and count as not installed.
#define MEMBER(P, m) #m, [](P & a, P & b) { return Reached(a, &P::m) != Reached(b, &P::m); }

// Compares the installed port with a fresh object of its base class, member by member, and hands
// the results to ExpectHooks. It sees just the members it is given, so a member added to a port
// needs a row in that port's table to be checked.
template <class P>
void ExpectPort(const std::string& port, P& installed, const std::vector<Member<P>>& members) {
    // The yardstick: a plain base object, whose members all reach the base's functions. This asks
    // of P that it can be built without arguments and has no pure virtual members.
    P inert;
    // typeid on a reference to a class with virtual functions gives the type of the actual object,
    // so this fails when the port in place is the bare base. ASSERT then leaves this helper,
    // giving one message where each INSTALLED row would have failed for the same cause. It does
    // not end the test: the caller goes on to the next port.
    ASSERT_NE(typeid(installed), typeid(P)) << port << " is not installed";
    std::vector<Hook> hooks;
    // Turns each member into a Hook, so ports and single hooks are judged by the same rules. The
    // row for Gems becomes "ProgressPort::Gems", with installed true if the game overrides it.
    for (const Member<P>& m : members)
        hooks.push_back({port + "::" + m.name, m.overridden(installed, inert), m.answer, m.reason});
    ExpectHooks(hooks);
}

template <class P>
void ExpectPortNotBuilt(const std::string& port, P& installed, const std::string& reason) {
    EXPECT_EQ(typeid(installed), typeid(P)) << port << " is installed now: list its members (" << reason << ")";
}

TEST(GameWiring, InstallsEveryBattleHookAndPortWhereItsSubsystemExists) {
    // The game as main() composes it, started up to its first scene (the start connects the
    // saved progress), each part again in case a test before this one put an inert one back.
    InstallGameWiring();
    InstallGameBattleHooks();
    InstallGameMatchTransport();
    InstallGamePorts();
    InstallGameModesPort();
    InstallGameSocialWiring();

    // The kinds' minds: the factories the kinds install reach every spawn; and what a battle
    // installs for itself as it starts.
    {
        // The block bounds both the label and the battle: this battle is gone before the played
        // one below is created.
        SCOPED_TRACE("AI factories");
        UnitBattle battle(BattleMode::Offline);
        // Declared after the battle, so it is destroyed before the battle whose world it was
        // given.
        engine::PhysicsScene physics{battle.world, engine::Vec2{0.0f, 0.0f}};
        // dynamic_cast gives null both for a missing mind and for one of another class, so either
        // fails here. This line accepts any class derived from UnitAi; the two below demand the
        // mind of their own kind.
        EXPECT_NE(dynamic_cast<UnitAi*>(battle.SpawnFriendly(UnitType::ZAZEVOVARO).ai.get()), nullptr);
        EXPECT_NE(dynamic_cast<MinerAi*>(battle.SpawnFriendly(UnitType::MINER).ai.get()), nullptr);
        EXPECT_NE(dynamic_cast<RaruzezeAi*>(battle.SpawnFriendly(UnitType::RARUZEZE).ai.get()), nullptr);
        // The battle interface hands the frame commands its stick and buttons as it starts.
        battle.Frame();
        // Checked here, straight after the frame, and not in the hooks table further down. The
        // hook is tested for being filled and is not called.
        EXPECT_TRUE(bool(FrameCommandEffects::Installed().showUnitController));
    }

    // Lives to the end of the test, so all the tables below are read while this battle still
    // exists.
    play_test::PlayedBattle game;
    game.Start("");
    // The fixture writes down the scenes asked for; the game's own front end goes back, and
    // the online port too (a test before this one may have left its fake's place empty).
    InstallGamePorts();
    // Has to come before the online table: with the bare base still in place, that table would
    // stop at its type check and compare no members.
    InstallGameOnlinePort();

    // These three are fetched after the battle has started and the ports are back, so the rows
    // below describe the finished wiring.
    const ArrowKindQueries& arrows = ArrowQueries();
    const FrameCommandEffects& fx = FrameCommandEffects::Installed();
    const UnitTableServices& tables = UnitTableServices::Current();
    // This label is not inside a block, so it stays until the test ends. A failure in a later
    // block shows it together with that block's own label, and the block's label is the one that
    // tells where to look.
    SCOPED_TRACE("hooks");
    // Each bool(...) asks whether the hook holds a function, without calling it. For the miner's
    // actions the row looks at the secondary action alone, so it says nothing about the others. To
    // move a hook from an exception to installed, change its answer to INSTALLED.
    ExpectHooks({
        // What an arrow asks of the kinds.
        {"ArrowKindQueries::isRolling", bool(arrows.isRolling), Answer::INSTALLED, ""},
        {"ArrowKindQueries::turnsArrowBack", bool(arrows.turnsArrowBack), Answer::INSTALLED, ""},
        {"ArrowKindQueries::missesWithoutDamage", bool(arrows.missesWithoutDamage), Answer::INSTALLED, ""},
        {"ArrowKindQueries::arrowsDoNotStick", bool(arrows.arrowsDoNotStick), Answer::INSTALLED, ""},
        {"ArrowKindQueries::markLedUnits", bool(arrows.markLedUnits), Answer::INSTALLED, ""},
        // What frame commands reach beyond the sides.
        {"FrameCommandEffects::attachSpellCard", bool(fx.attachSpellCard), Answer::INSTALLED, ""},
        {"FrameCommandEffects::spellRefused", bool(fx.spellRefused), Answer::INSTALLED, ""},
        {"FrameCommandEffects::forgetBowDraw", bool(fx.forgetBowDraw), Answer::INSTALLED, ""},
        {"FrameCommandEffects::specialMove", bool(fx.specialMove), Answer::INSTALLED, ""},
        {"FrameCommandEffects::drawBow", bool(fx.drawBow), Answer::INSTALLED, ""},
        {"FrameCommandEffects::selectInterfaceUnit", bool(fx.selectInterfaceUnit), Answer::BATTLE_RULE,
         "the battle hooks' steered unit"},
        {"FrameCommandEffects::setKindStance", bool(fx.setKindStance), Answer::BATTLE_RULE, "StepKindStance"},
        {"FrameCommandEffects::setUnitStance", bool(fx.setUnitStance), Answer::BATTLE_RULE, "StepUnitStance"},
        {"FrameCommandEffects::generalCommand", bool(fx.generalCommand), Answer::BATTLE_RULE,
         "the general's own target selector"},
        // The match loop's rules built on it.
        {"MatchManager::onRelayExhausted", bool(MatchManager::onRelayExhausted), Answer::INSTALLED, ""},
        {"MatchManager::eventBuilder", bool(MatchManager::eventBuilder), Answer::BATTLE_RULE,
         "the side's own build (population counted, no spawn group)"},
        {"MatchManager::campaignUpgradeLevel", bool(MatchManager::campaignUpgradeLevel), Answer::BATTLE_RULE,
         "the battle hooks' upgrade level of the active save slot"},
        {"MatchManager::modeEvents", bool(MatchManager::modeEvents), Answer::NOT_BUILT,
         "the rule sets' level kinds (barricade waves, the endless night)"},
        {"MatchManager::inFriendsRoom", bool(MatchManager::inFriendsRoom), Answer::NOT_BUILT,
         "the friends' connection that makes a room"},
        {"MatchHandle::commandReader", bool(MatchHandle::commandReader), Answer::BATTLE_RULE,
         "the frame-command reader"},
        {"Kinds::Of(MINER).actions", bool(Kinds::Of(UnitType::MINER).actions.secondary), Answer::INSTALLED, ""},
        {"StatusSynchronization::giveMinions", bool(StatusSynchronization::giveMinions), Answer::INSTALLED, ""},
        // The kinds' reports to the interface and the interface's answers to the battle.
        {"Archer::selectedArrowLaunched", bool(Archer::selectedArrowLaunched), Answer::INSTALLED, ""},
        {"Zombie::selectedGutsLaunched", bool(Zombie::selectedGutsLaunched), Answer::INSTALLED, ""},
        {"UserInterface::arrowToFollow", bool(UserInterface::arrowToFollow), Answer::INSTALLED, ""},
        {"UserInterface::campaignMapLevelSelected", bool(UserInterface::campaignMapLevelSelected), Answer::INSTALLED,
         ""},
        {"UserInterface::isInDevMode", bool(UserInterface::isInDevMode), Answer::BATTLE_RULE,
         "the saved developer flag"},
        {"HudInventory::interfaceSound", bool(HudInventory::interfaceSound), Answer::BATTLE_RULE, "the sound manager"},
    });

    // The unit tables' answers are filled with release defaults, so they are told by what they
    // answer: the start hands them the active save slot.
    {
        SCOPED_TRACE("unit tables");
        // The checks below read and write the active slot, so without it they would mean nothing.
        // This ASSERT stands in the test body itself, so a failure ends the whole test and the
        // port tables after it do not run.
        ASSERT_TRUE(CampaignData::SetSaveSlot(CampaignData::SAGA_SLOT));
        // The slot was set through CampaignData and is read through the tables, so agreement shows
        // that the tables' answer comes from the saved progress and is not a filled-in default.
        EXPECT_EQ(tables.saveSlotIndex(), CampaignData::SAGA_SLOT);
        // The link is tried in both directions with two values: 7 is written by CampaignData and
        // read through the tables, then 3 is written through the tables and read by CampaignData.
        // Were the second write lost, the read would still find 7 and fail.
        CampaignData::UpdateUnitUnlockedState(UnitType::GIANT, 7);
        EXPECT_EQ(tables.getUnitUnlockedState(UnitType::GIANT), 7);
        tables.updateUnitUnlockedState(UnitType::GIANT, 3);
        EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::GIANT), 3);
        // The progress written above outlives this block, so it is reset before the port tables
        // and later tests. The checks before it are EXPECTs, so a mismatch there still reaches
        // this line.
        CampaignData::Reset();
        // The channel and developer-build answers come with the settings (ApplySettings), as
        // the settings tests show; the interface language is the texts' own.
    }

    {
        SCOPED_TRACE("battle hooks");
        // The type named here is the base to compare with; Hooks() hands over the object in place.
        // The two barricade rows must still reach the base's functions, so overriding either one
        // fails its row until the exception is removed.
        ExpectPort<BattleHooks>(
            "BattleHooks", Hooks(),
            {
                {MEMBER(BattleHooks, HasInterface)},
                {MEMBER(BattleHooks, ShowsUnitController)},
                {MEMBER(BattleHooks, SteeredUnit)},
                {MEMBER(BattleHooks, SteerUnit)},
                {MEMBER(BattleHooks, Stances)},
                {MEMBER(BattleHooks, ClearMoveMark)},
                {MEMBER(BattleHooks, HudLogicFrame)},
                {MEMBER(BattleHooks, HudFixedStep)},
                {MEMBER(BattleHooks, HudLowerEdge)},
                {MEMBER(BattleHooks, ShowBuildRefusal)},
                {MEMBER(BattleHooks, UnlockAchievement)},
                {MEMBER(BattleHooks, TournamentAvatar)},
                {MEMBER(BattleHooks, IsInTournamentMode)},
                {MEMBER(BattleHooks, OfflineDifficulty)},
                {MEMBER(BattleHooks, CampaignMapLevel)},
                {MEMBER(BattleHooks, UpgradeLevel)},
                {MEMBER(BattleHooks, EndlessGhoulsHasBarricade), Answer::NOT_BUILT, "the endless nights' record"},
                {MEMBER(BattleHooks, ClearEndlessGhoulsBarricade), Answer::NOT_BUILT, "the endless nights' record"},
                {MEMBER(BattleHooks, EmptySkin)},
                {MEMBER(BattleHooks, CurrentSkin)},
                {MEMBER(BattleHooks, SkinOfChoice)},
            });
    }
    {
        SCOPED_TRACE("match transport");
        // No row here is an exception, so a single member left to the base fails the table.
        ExpectPort<MatchTransport>("MatchTransport", Transport(),
                                   {
                                       {MEMBER(MatchTransport, SendFrame)},
                                       {MEMBER(MatchTransport, SendMessage)},
                                       {MEMBER(MatchTransport, CancelRoom)},
                                       {MEMBER(MatchTransport, PlayerId)},
                                       {MEMBER(MatchTransport, RoomGameMode)},
                                       {MEMBER(MatchTransport, RoomLevelMode)},
                                       {MEMBER(MatchTransport, SetPointLevel)},
                                       {MEMBER(MatchTransport, ResetRoomFlags)},
                                       {MEMBER(MatchTransport, ClearStartedPlayers)},
                                       {MEMBER(MatchTransport, AddToAchievement)},
                                       {MEMBER(MatchTransport, RaiseAchievement)},
                                       {MEMBER(MatchTransport, IsDebugChannel)},
                                       {MEMBER(MatchTransport, LocalLoadout)},
                                       {MEMBER(MatchTransport, WritingLocalLoadout)},
                                   });
    }
    {
        SCOPED_TRACE("progress");
        // Members such as Purchase, GiveGems and SaveCampaign can be listed without buying, giving
        // or saving anything, because Reached takes their addresses and does not call them.
        ExpectPort<ProgressPort>(
            "ProgressPort", Progress(),
            {
                {MEMBER(ProgressPort, IsInCampaignMode)},
                {MEMBER(ProgressPort, IsInSagaMode)},
                {MEMBER(ProgressPort, IsInTournamentMode)},
                {MEMBER(ProgressPort, CampaignMapLevelSelected)},
                {MEMBER(ProgressPort, CampaignLevel)},
                {MEMBER(ProgressPort, CampaignFinishedLevel)},
                {MEMBER(ProgressPort, IsCampaignFinished)},
                {MEMBER(ProgressPort, IsBonusLevelComplete)},
                {MEMBER(ProgressPort, GetDifficultyModifier)},
                {MEMBER(ProgressPort, LoadShop)},
                {MEMBER(ProgressPort, IsShopOpen)},
                {MEMBER(ProgressPort, HasShownAttackTip)},
                {MEMBER(ProgressPort, SetShownAttackTip)},
                {MEMBER(ProgressPort, HasShownDefendTip)},
                {MEMBER(ProgressPort, SetShownDefendTip)},
                {MEMBER(ProgressPort, SaveCampaign)},
                {MEMBER(ProgressPort, CampaignDifficulty)},
                {MEMBER(ProgressPort, GetUnitUnlockedState)},
                {MEMBER(ProgressPort, UpdateUnitUnlockedState)},
                {MEMBER(ProgressPort, CampaignNextLevel)},
                {MEMBER(ProgressPort, AddCampaignTime)},
                {MEMBER(ProgressPort, AddCampaignTotalTime)},
                {MEMBER(ProgressPort, UpgradePoints)},
                {MEMBER(ProgressPort, AddUpgradePoints)},
                {MEMBER(ProgressPort, CompletionPercentage)},
                {MEMBER(ProgressPort, HaveFinishedCampaignMode)},
                {MEMBER(ProgressPort, ReportCampaignCompleteAnalyticsAndLeaderboards)},
                {MEMBER(ProgressPort, SetHasRodurivuTutorial)},
                {MEMBER(ProgressPort, TowerFinishedLevelnum)},
                {MEMBER(ProgressPort, SetTowerFinishedLevelnum)},
                {MEMBER(ProgressPort, UnlockSagaFinish)},
                {MEMBER(ProgressPort, UpdateBattleFailState)},
                {MEMBER(ProgressPort, BestCampaignProgressOverSaveFiles)},
                {MEMBER(ProgressPort, SaveCurSlot)},
                {MEMBER(ProgressPort, GenerateGems)},
                {MEMBER(ProgressPort, GiveGems)},
                {MEMBER(ProgressPort, Gems)},
                {MEMBER(ProgressPort, GemsToDisplay)},
                {MEMBER(ProgressPort, GetLevelRewardStar)},
                {MEMBER(ProgressPort, AwardStars)},
                {MEMBER(ProgressPort, StarsForWinningTournament)},
                {MEMBER(ProgressPort, StarsForTournamentLevel)},
                {MEMBER(ProgressPort, GetPreferenceInt)},
                {MEMBER(ProgressPort, SetPreferenceInt)},
                {MEMBER(ProgressPort, GiveGemsOnce)},
                {MEMBER(ProgressPort, BeginOneCommit)},
                {MEMBER(ProgressPort, EndOneCommit)},
                {MEMBER(ProgressPort, StoreItems)},
                {MEMBER(ProgressPort, NumberOfItemToDisplay)},
                {MEMBER(ProgressPort, ConsumeItem)},
                {MEMBER(ProgressPort, GiveItem)},
                {MEMBER(ProgressPort, HasAChaosItem)},
                {MEMBER(ProgressPort, HasUnitUnlocksToShow)},
                {MEMBER(ProgressPort, QueueUnitUnlocks)},
                {MEMBER(ProgressPort, ChooseLevel3Strategy)},
                {MEMBER(ProgressPort, SetShopOpensOnGemPage)},
                {MEMBER(ProgressPort, CanShowNoAdvPay)},
                {MEMBER(ProgressPort, Purchase)},
            });
    }
    {
        SCOPED_TRACE("front end");
        // Relies on the second InstallGamePorts above: the fixture's recording front end is also a
        // class of its own, so the type check alone could not tell it from the game's.
        ExpectPort<FrontendPort>(
            "FrontendPort", Frontend(),
            {
                {MEMBER(FrontendPort, LoadingResources)},
                {MEMBER(FrontendPort, IncStep)},
                {MEMBER(FrontendPort, LoadScene)},
                {MEMBER(FrontendPort, ShowLoadingOverlay)},
                {MEMBER(FrontendPort, StartFadeOut)},
                {MEMBER(FrontendPort, SetShopReadyRedirectsToArmory)},
            });
    }
    {
        SCOPED_TRACE("online");
        // Exceptions are kept per member, not per subsystem. Three rows wait for the campaign's
        // unit unlocks; if just SaveUnitsTeam were overridden, that row alone would fail and the
        // other two would rightly stay.
        ExpectPort<OnlinePort>(
            "OnlinePort", Online(),
            {
                {MEMBER(OnlinePort, HasOpenWebSocket), Answer::NOT_BUILT, "the publisher WebSocket"},
                {MEMBER(OnlinePort, CloseWebSocket), Answer::NOT_BUILT, "the publisher WebSocket"},
                {MEMBER(OnlinePort, Profile)},
                {MEMBER(OnlinePort, SaveProfile)},
                {MEMBER(OnlinePort, GetBestTime), Answer::NOT_BUILT, "the single-player rankings"},
                {MEMBER(OnlinePort, SetBestTime), Answer::NOT_BUILT, "the single-player rankings"},
                {MEMBER(OnlinePort, MaxLevel), Answer::NOT_BUILT, "the campaign map"},
                {MEMBER(OnlinePort, SetMaxLevel), Answer::NOT_BUILT, "the campaign map"},
                {MEMBER(OnlinePort, SetShouldShowInArmory), Answer::NOT_BUILT, "the campaign's unit unlocks"},
                {MEMBER(OnlinePort, AddUnitIntoTeamAtLast), Answer::NOT_BUILT, "the campaign's unit unlocks"},
                {MEMBER(OnlinePort, SaveUnitsTeam), Answer::NOT_BUILT, "the campaign's unit unlocks"},
                {MEMBER(OnlinePort, ReloadDeadEndless), Answer::NOT_BUILT, "the endless nights"},
                {MEMBER(OnlinePort, AddLadderAchievement)},
                {MEMBER(OnlinePort, SaveRank)},
                {MEMBER(OnlinePort, SettleAccounts)},
                {MEMBER(OnlinePort, MatchTasks), Answer::NOT_BUILT, "the lobby's match tasks"},
                {MEMBER(OnlinePort, StopSyncFrame), Answer::NOT_BUILT, "the lobby"},
                {MEMBER(OnlinePort, CanShareReplay), Answer::NOT_BUILT, "replay sharing"},
                {MEMBER(OnlinePort, ShareReplay), Answer::NOT_BUILT, "replay sharing"},
                {MEMBER(OnlinePort, SpellsMax)},
                {MEMBER(OnlinePort, CurUnitTeam), Answer::NOT_BUILT, "the match's unit team on the HUD"},
            });
    }
    {
        SCOPED_TRACE("publisher");
        // A fake of an earlier test may have left the inert port in its place.
        InstallGamePublisherPort();
        // Four rows below share this reason, so it is written once; each row copies it into its
        // own string.
        const char* recorder = "the short-video host's recorder and the WeChat side panel";
        // The game's port is put in place just above, so the type check passes whatever an earlier
        // test left behind. The four recorder rows must still reach the base's functions.
        ExpectPort<PublisherPort>(
            "PublisherPort", Publisher(),
            {
                {MEMBER(PublisherPort, ReportData)},
                {MEMBER(PublisherPort, IsNeedReCheckUI)},
                {MEMBER(PublisherPort, HasScreenRecorder), Answer::NOT_BUILT, recorder},
                {MEMBER(PublisherPort, ScreenRecordingLogic), Answer::NOT_BUILT, recorder},
                {MEMBER(PublisherPort, ShowShareBanner), Answer::NOT_BUILT, recorder},
                {MEMBER(PublisherPort, HideShareBanner), Answer::NOT_BUILT, recorder},
                {MEMBER(PublisherPort, SaveBattleState)},
                {MEMBER(PublisherPort, LoginNums)},
                {MEMBER(PublisherPort, ReportBattleState)},
                {MEMBER(PublisherPort, IsUserOfCanReport)},
                {MEMBER(PublisherPort, IsAdvUser)},
                {MEMBER(PublisherPort, GetRetainDayNum)},
                {MEMBER(PublisherPort, FightBackTime)},
                {MEMBER(PublisherPort, JugeNetState)},
                {MEMBER(PublisherPort, Reportfightback)},
                {MEMBER(PublisherPort, ForceCloseHisQv)},
                {MEMBER(PublisherPort, IsSupportOnlyAfterCheckOfNoRewardAdv)},
                {MEMBER(PublisherPort, IsSupportNoRewardAdv)},
                {MEMBER(PublisherPort, IsInReCheckState)},
                {MEMBER(PublisherPort, GetAdvCtrlType)},
                {MEMBER(PublisherPort, NoNeedAdvBg)},
                {MEMBER(PublisherPort, BannerShowId)},
                {MEMBER(PublisherPort, AdvTypeForQvVideoInner)},
                {MEMBER(PublisherPort, CreateCombinQv)},
                {MEMBER(PublisherPort, CreateVideo)},
                {MEMBER(PublisherPort, SetCanShowNoadv)},
            });
    }
    SCOPED_TRACE("ports of subsystems not built");
    {
        SCOPED_TRACE("modes");
        // The port as a whole must be the game's class although Rules is still the base's: the
        // type check looks at the object, the rows at one member each. For Rules both objects give
        // the same address, so installed is false, as NOT_BUILT expects.
        ExpectPort<ModesPort>(
            "ModesPort", Modes(),
            {
                {MEMBER(ModesPort, Rules), Answer::NOT_BUILT, "no mode has rows of its own yet"},
                {MEMBER(ModesPort, HasMissionsController)},
                {MEMBER(ModesPort, MissionLevelCompleted)},
                {MEMBER(ModesPort, MissionFinishedLevelnum)},
                {MEMBER(ModesPort, TournamentProgressToNextRound)},
                {MEMBER(ModesPort, HasWonTournament)},
                {MEMBER(ModesPort, FinishTournament)},
                {MEMBER(ModesPort, EndlessCurrentDay)},
                {MEMBER(ModesPort, EndlessZombiesKilled)},
                {MEMBER(ModesPort, EndlessZombiesKilledBefore)},
                {MEMBER(ModesPort, CountEndlessZombieKill)},
                {MEMBER(ModesPort, FinishEndlessGhouls)},
                {MEMBER(ModesPort, StartNewEndlessGhoulsCampaign)},
                {MEMBER(ModesPort, TowerMaxLevelNum)},
            });
    }
    {
        SCOPED_TRACE("social");
        // The outer braces are the list and the inner ones its single row. The row adds to the
        // type check that this member itself is overridden, which a derived class alone would not
        // prove.
        ExpectPort<SocialPort>("SocialPort", Social(), {{MEMBER(SocialPort, ChangeServerData)}});
    }
}

}  // namespace
}  // namespace ardenfall
