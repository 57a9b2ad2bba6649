// The interface's command calls: offline they change the battle at once, in a match they
// send the command, and the two end in the same battle state.
#include "battle/core/match/battle_commands.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/root/game_wiring.h"
#include "battle/control/game_controller.h"
#include "battle/core/level/level_settings.h"
#include "battle/core/match/frame_command_effects.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "online/match_config.h"
#include "tests/battle/core/unit_fixture.h"
#include "tests/online/scripted_service.h"

using namespace ardenfall;
using nlohmann::json;
using Outcome = BattleCommands::Outcome;

namespace {

using SentFrames = testing_service::ScriptedRoom;

// Two sides with plain units: friendly swords 0 and 1 and archer 2, an enemy sword 3.
class BattleCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.makeCurrent();
        mm.Reply(true);
        mm.isOnMatch = false;
        mm.isDebug = false;
        FromServer::instance().destroy();
        FrameCommandEffects::Installed() = FrameCommandEffects{};
        InstallGameWiring();  // sent commands reach MatchConfig through the game's match transport
        MatchConfig& config = MatchConfig::instance();
        config.playerId = "me";
        auto room = std::make_shared<SentFrames>();
        sent = room.get();
        config.room = std::move(room);
        config.isInitSuccess = true;
        controller = &world.createObject("GameController").addComponent<GameController>();
        NewBattle();
    }
    void TearDown() override {
        controller->FriendlyTeam = controller->EnemyTeam = nullptr;
        mm.Reply(true);
        FromServer::instance().destroy();
        MatchConfig& config = MatchConfig::instance();
        config.room.reset();
        config.isInitSuccess = false;
        config.playerId.clear();
    }

    // A fresh battle in the same world: another device, or the same one again.
    void NewBattle() {
        engine::Object& left = world.createObject("left");
        left.transform().setPosition({-40.0f, 0.0f, 0.0f});
        engine::Object& right = world.createObject("right");
        right.transform().setPosition({40.0f, 0.0f, 0.0f});
        friendly = std::make_unique<Team>(&left, nullptr, 1, nullptr, &vars, nullptr);
        enemy = std::make_unique<Team>(&right, nullptr, -1, nullptr, &vars, nullptr);
        friendly->enemyTeam = enemy.get();
        enemy->enemyTeam = friendly.get();
        controller->FriendlyTeam = friendly.get();
        controller->EnemyTeam = enemy.get();
        nextId = 0;
        for (int i = 0; i < 2; ++i) AddUnit(*friendly, UnitType::ZAZEVOVARO).stance = Team::Stance::GARRISON;
        AddUnit<Archer>(*friendly, UnitType::ARCHER);
        AddUnit(*enemy, UnitType::ZAZEVOVARO);
    }

    template <class T = Unit>
    T& AddUnit(Team& t, UnitType type) {
        auto& u = world.createObject("unit").addComponent<T>();
        u.type = type;
        u.id = nextId++;
        u.team = &t;
        u.teamPlayerId = 1;
        t.units.push_back(&u);
        t.unitsTeam1.push_back(&u);
        return u;
    }

    // The battle state the commands change: the match hash and what it leaves out (the
    // steering inputs, the units' control flag, the archer's aim).
    std::string State() const {
        std::ostringstream out;
        out << MatchStateHash();
        for (const Team* t : {friendly.get(), enemy.get()}) {
            const auto index = [t](const Unit* u) {
                return std::find(t->units.begin(), t->units.end(), u) - t->units.begin();
            };
            out << " | sel " << index(t->unitSelected) << " move " << t->unitSelectedShouldMove.x << ","
                << t->unitSelectedShouldMove.y << " buttons " << t->_primaryButtonIsDown << t->_secondaryButtonIsDown
                << t->_skillButtonIsDown << t->_skillButtonIsDown2;
            for (const Unit* u : t->units) {
                out << " [" << static_cast<int>(u->stance) << u->isCenter << u->isAlone << u->shouldTeamController()
                    << " " << u->lastPosition();
                if (const auto* a = dynamic_cast<const Archer*>(u)) {
                    out << " aim " << a->targetAim << " draw " << a->drawPower << " facing " << a->directionFacing
                        << a->userControllerAim;
                }
                out << "]";
            }
        }
        return out.str();
    }

    std::string LastSent() const {
        if (sent->frames.empty() || sent->frames.back().size() != 1) return {};
        return sent->frames.back()[0];
    }

    engine::World world;
    MatchManager& mm = MatchManager::instance();
    TeamVariables vars;
    GameController* controller = nullptr;
    SentFrames* sent = nullptr;
    std::unique_ptr<Team> friendly;
    std::unique_ptr<Team> enemy;
    std::int32_t nextId = 0;
};

struct CallCase {
    const char* name;
    std::function<void(Team& friendly)> prepare;  // the battle before the call
    std::function<Outcome()> call;
};

const CallCase kCalls[] = {
    {"Attack", nullptr, [] { return BattleCommands::ChangeState(Team::Stance::ATTACK); }},
    {"Garrison", [](Team& t) { t.Attack(1, {}, true); }, [] { return BattleCommands::ChangeState(Team::Stance::GARRISON); }},
    {"Choose", nullptr, [] { return BattleCommands::ChooseRole(1); }},
    {"Deselect", [](Team& t) { t.UnitSelected(t.units[0]); }, [] { return BattleCommands::DeselectRole(); }},
    {"Stick", [](Team& t) { t.UnitSelected(t.units[0]); }, [] { return BattleCommands::RoleHandle(2.5f, -1.25f); }},
    {"Button", [](Team& t) { t.UnitSelected(t.units[0]); },
     [] { return BattleCommands::RoleHandle(ButtonKey::Secondary, true); }},
    {"SkillButton", [](Team& t) { t.UnitSelected(t.units[0]); },
     [] { return BattleCommands::RoleHandle(ButtonKey::Skill2, true); }},
    {"Aim", [](Team& t) { t.UnitSelected(t.units[2]); },
     [] {
         ArcherAim aim;
         aim.isAiming = true;
         aim.isReleaseAttack = false;
         aim.aim = 30.0f;
         aim.drawPower = 0.5f;
         aim.facing = -1;
         aim.userControllerAim = true;
         return BattleCommands::RoleHandle(aim);
     }},
    {"StepOneUnit", nullptr, [] { return BattleCommands::StanceStep(1, 1); }},
    {"StepTheKind", nullptr,
     [] { return BattleCommands::StanceStep(1, UnitType::ZAZEVOVARO, Team::Stance::GARRISON, false); }},
    {"TakeControl",
     [](Team& t) {
         t.units[1]->isAlone = true;
         t.units[0]->stance = Team::Stance::ATTACK;
     },
     [] { return BattleCommands::TakeControl(1); }},
    {"TeamController", nullptr, [] { return BattleCommands::TeamController(0, true); }},
};

class BattleCommandCallTest : public BattleCommandsTest, public ::testing::WithParamInterface<CallCase> {};

// The single apply path: the call applied offline and its sent text applied from the relay
// frame leave the same battle, and sending alone changes nothing.
TEST_P(BattleCommandCallTest, OfflineAndSentEndTheSame) {
    const CallCase& c = GetParam();
    if (c.prepare) c.prepare(*friendly);
    const std::string before = State();
    ASSERT_EQ(c.call(), Outcome::Applied);
    const std::string offline = State();
    EXPECT_NE(offline, before);
    EXPECT_TRUE(sent->frames.empty());

    NewBattle();
    if (c.prepare) c.prepare(*friendly);
    ASSERT_EQ(State(), before);
    mm.isOnMatch = true;
    ASSERT_EQ(c.call(), Outcome::Sent);
    EXPECT_EQ(State(), before);
    const std::string text = LastSent();
    ASSERT_FALSE(text.empty());
    MatchHandle::GameHandle(text);
    EXPECT_EQ(State(), offline) << text;
}

INSTANTIATE_TEST_SUITE_P(Calls, BattleCommandCallTest, ::testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

// A command carries this device's side and player; the service's player id is added on
// the way out, and loop-back keeps the text as written.
TEST_F(BattleCommandsTest, SentCommandsNameTheLocalSideAndPlayer) {
    mm.isOnMatch = true;
    mm.teamId = -1;
    mm.playerId = 2;
    ASSERT_EQ(BattleCommands::Skill(3, -4.5f), Outcome::Sent);
    const json text = json::parse(LastSent());
    EXPECT_EQ(text, json::parse(R"({"HandType":6,"Team":-1,"teamPlayerId":2,"playerid":"me","skillType":3,"pos":-4.5})"));

    FrameCommand expected = BattleCommands::Local(HandleType::GENERAL_COMMAND);
    expected.hand = "up";
    expected.unitType = static_cast<std::int32_t>(UnitType::KORUVES);
    ASSERT_EQ(BattleCommands::GeneralCommand(GeneralHand::Up, UnitType::KORUVES), Outcome::Sent);
    auto read = ReadFrameCommand(LastSent());
    ASSERT_TRUE(read.command) << read.problem;
    expected.playerid = "me";
    EXPECT_EQ(*read.command, expected);

    mm.isDebug = true;
    sent->frames.clear();
    ASSERT_EQ(BattleCommands::UseSpell(12, true), Outcome::Sent);
    EXPECT_TRUE(sent->frames.empty());
    const auto looped = FromServer::instance().GetOperFromServer(mm.useFrame);
    ASSERT_TRUE(looped && looped->size() == 1u);
    FrameCommand spell = BattleCommands::Local(HandleType::USE_SPELL);
    spell.spellType = 12;
    spell.isSkill = true;
    EXPECT_EQ((*looped)[0], WriteFrameCommand(spell));
}

struct SeatCase {
    const char* name;
    std::int32_t seat;  // as the relay stamped it
    const char* text;
    const char* honest;  // the same command as its sender's side would write it; null: none applies
};

class RelayedSeatTest : public BattleCommandsTest, public ::testing::WithParamInterface<SeatCase> {};

// A relayed command drives its sender's seat: a peer that writes the other side's "Team" and
// "playerid" into its text moves its own army, never its opponent's, and the replay keeps the
// command as it was applied.
TEST_P(RelayedSeatTest, TheSenderSeatDecidesTheSide) {
    const SeatCase& c = GetParam();
    MatchConfig& config = MatchConfig::instance();
    config.SetSeatSide(0, {1, 1, "me"});
    config.SetSeatSide(1, {-1, 1, "them"});
    const std::string before = State();
    std::string applied;
    MatchHandle::GameHandle(c.text, c.seat, &applied);
    const std::string relayed = State();
    NewBattle();
    if (c.honest) {
        MatchHandle::GameHandle(std::string(c.honest));
        EXPECT_NE(State(), before);
    }
    EXPECT_EQ(relayed, State());
    if (c.honest && std::string(c.text) != c.honest) {
        ASSERT_FALSE(applied.empty());
        EXPECT_EQ(json::parse(applied), json::parse(c.honest));
    }
    config.ClearSeats();
}

const SeatCase kSeats[] = {
    {"Honest", 1, R"({"HandType":3,"State":2,"Team":-1,"teamPlayerId":1,"playerid":"them"})",
     R"({"HandType":3,"State":2,"Team":-1,"teamPlayerId":1,"playerid":"them"})"},
    {"ClaimsTheOtherSide", 1, R"({"HandType":3,"State":2,"Team":1,"teamPlayerId":1,"playerid":"me"})",
     R"({"HandType":3,"State":2,"Team":-1,"teamPlayerId":1,"playerid":"them"})"},
    {"ClaimsNothing", 0, R"({"HandType":3,"State":2})", R"({"HandType":3,"State":2})"},
    {"SeatWithoutASide", 5, R"({"HandType":3,"State":2,"Team":1,"teamPlayerId":1})", nullptr},
};
INSTANTIATE_TEST_SUITE_P(Seats, RelayedSeatTest, ::testing::ValuesIn(kSeats),
                         [](const auto& info) { return std::string(info.param.name); });

// Offline the battle takes only what it would take from another device: a command the
// reader or the battle refuses changes nothing.
TEST_F(BattleCommandsTest, OfflineRefusalsChangeNothing) {
    friendly->UnitSelected(friendly->units[0]);
    friendly->unitSelectedShouldMove = {};
    const std::string before = State();
    const std::function<Outcome()> refused[] = {
        [] { return BattleCommands::ChooseRole(-1); },
        [] { return BattleCommands::RoleHandle(1e30f, 0.0f); },  // beyond the fixed point
        [] { return BattleCommands::RoleHandle(100.0f, 0.0f); },  // beyond the unit's speed
        [] { return BattleCommands::CancelCreate(UnitType::ZAZEVOVARO); },
        [] { return BattleCommands::StanceStep(1, 77); },
        [] { return BattleCommands::GeneralCommand(GeneralHand::Init, UnitType::GIANT); },
        [] { return BattleCommands::RoleHandle(SpecialMove::CastStun); },
    };
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_EQ(refused[i](), Outcome::Refused) << i;
    }
    EXPECT_EQ(State(), before);
}

// Builds go through the side's own rules offline as well.
TEST_F(BattleCommandsTest, OfflineBuildsAndCancels) {
    testing_support::LoadSwordOnlyTable();

    friendly->gold = 50;
    EXPECT_EQ(BattleCommands::CreateRole(UnitType::ZAZEVOVARO), Outcome::Refused);
    friendly->gold = 250;
    EXPECT_EQ(BattleCommands::CreateRole(UnitType::ZAZEVOVARO), Outcome::Applied);
    ASSERT_EQ(friendly->buildQueue.size(), 1u);
    EXPECT_EQ(friendly->gold, 150);
    EXPECT_EQ(BattleCommands::CancelCreate(UnitType::ZAZEVOVARO), Outcome::Applied);
    EXPECT_TRUE(friendly->buildQueue.empty());
    EXPECT_EQ(friendly->gold, 250);
    EXPECT_TRUE(enemy->buildQueue.empty());
    UnitLockData::ClearForReload();
}

}  // namespace
