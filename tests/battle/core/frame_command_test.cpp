// Frame commands: what the reader accepts and refuses, and how accepted commands change the
// battle, the same way on every device.
#include "battle/core/match/frame_command.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "app/root/game_wiring.h"
#include "battle/control/game_controller.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/frame_command_effects.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/loadout_settings.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/structures/tower.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "online/match_config.h"
#include "platform/settings/settings.h"
#include "tests/battle/core/unit_fixture.h"
#include "tests/support/log_capture.h"

using namespace ardenfall;
using nlohmann::json;

namespace {

std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> CaptureSink() { return test::LogCapture(); }
// The comma expression calls CaptureSink while the file's globals are initialized, so the capture
// is in place before a test counts lines.
const bool kCaptureInstalled = (CaptureSink(), true);
// Lines of the match's own log: other parts may log once per process on first use (the
// sound service without its template), which must not count against a command.
std::size_t LogLines() { return test::LogCounts().OfLogger("match"); }

// ---------------------------------------------------------------- reading

struct Refusal {
    const char* text;
    const char* why;  // a piece of the reason
};

// Runs one malformed text per case through the reader alone, with no battle set up. A command the
// reader takes may still be refused later, when it is applied;
// RefusedCommandsChangeNothingAndLogOneLineEach covers those.
class FrameCommandRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(FrameCommandRefusalTest, IsRefusedWithItsReason) {
    const auto read = ReadFrameCommand(std::string_view(GetParam().text));
    EXPECT_FALSE(read.command) << GetParam().text;
    // Matches a piece of the reason rather than the full sentence, so the wording may change but
    // each case must still fail for its own cause and not for an earlier one.
    EXPECT_NE(read.problem.find(GetParam().why), std::string::npos) << read.problem;
}

// The cases go from the text as a whole to the keys of single kinds. The numeric ones sit just
// past a limit or a type: 1e39 is above the largest float, about 3.4e38, and 3e9 is above the
// largest 32-bit integer, 2147483647. Role 1001 is refused while 1000 is accepted, and HandType 8
// is one past the last kind, 7.
INSTANTIATE_TEST_SUITE_P(
    Malformed, FrameCommandRefusalTest,
    ::testing::Values(Refusal{"", "not JSON"}, Refusal{"{\"HandType\":0,", "not JSON"},
                      Refusal{"[0]", "not a JSON object"}, Refusal{"{\"a\":{\"b\":{}}}", "nested"},
                      Refusal{"{}", "no \"HandType\""}, Refusal{"{\"HandType\":\"0\"}", "not a number"},
                      Refusal{"{\"HandType\":8}", "unknown"}, Refusal{"{\"HandType\":-1}", "unknown"},
                      Refusal{"{\"HandType\":6,\"Team\":2}", "\"Team\""},
                      Refusal{"{\"HandType\":6,\"teamPlayerId\":3}", "teamPlayerId"},
                      Refusal{"{\"HandType\":6,\"playerid\":7}", "not a text"},
                      Refusal{"{\"HandType\":0}", "no \"UnitType\""},
                      Refusal{"{\"HandType\":0,\"UnitType\":500}", "no unit kind"},
                      Refusal{"{\"HandType\":0,\"UnitType\":1e39}", "finite"},
                      Refusal{"{\"HandType\":0,\"UnitType\":3e9}", "32 bits"},
                      Refusal{"{\"HandType\":2,\"SpellType\":-1}", "out of range"},
                      Refusal{"{\"HandType\":3,\"State\":3}", "out of range"},
                      Refusal{"{\"HandType\":4,\"Role\":-1}", "out of range"},
                      Refusal{"{\"HandType\":4,\"Role\":1001}", "out of range"},
                      Refusal{"{\"HandType\":5}", "without"},
                      Refusal{"{\"HandType\":5,\"Run\":true,\"PositionX\":1}", "PositionY"},
                      Refusal{"{\"HandType\":5,\"Handle\":true,\"facing\":2}", "facing"},
                      Refusal{"{\"HandType\":5,\"Handle\":true,\"power\":1.5}", "power"},
                      Refusal{"{\"HandType\":5,\"Handle\":true,\"aim\":720}", "aim"},
                      Refusal{"{\"HandType\":5,\"Handle\":true,\"_primaryButtonIsDown\":1}", "true or false"},
                      Refusal{"{\"HandType\":7,\"hand\":\"dance\"}", "unknown \"hand\""},
                      Refusal{"{\"HandType\":7,\"hand\":\"stance\",\"stance\":1}", "names no units"},
                      Refusal{"{\"HandType\":7,\"hand\":\"teamController\",\"unit\":3}", "flag"}));

TEST(FrameCommandReadTest, ReadsTheKeysOfEachKind) {
    auto c = ReadFrameCommand(std::string_view(R"({"HandType":0,"UnitType":1.9})")).command;
    ASSERT_TRUE(c);
    EXPECT_EQ(c->kind, HandleType::CREATE_ROLE);
    EXPECT_EQ(c->team, 1);  // defaults: team 1, player 1
    EXPECT_EQ(c->teamPlayerId, 1);
    EXPECT_EQ(c->unitType, 1);  // truncated

    // A special move counts only when its key is true: "Slash":false sets no bit, so HeadButt is
    // the single one in the mask.
    c = ReadFrameCommand(std::string_view(
            R"({"HandType":5,"Team":-1,"teamPlayerId":2,"Handle":true,"OtherHandle":true,"HeadButt":true,"Slash":false})"))
            .command;
    ASSERT_TRUE(c);
    EXPECT_EQ(c->specialMoves, Bit(SpecialMove::HeadButt));
    EXPECT_EQ(c->team, -1);
    EXPECT_EQ(c->teamPlayerId, 2);

    // Both button keys are valid here. Skill2 stands first in the text, yet Secondary is taken
    // together with its own value, true, so the position in the text does not decide.
    c = ReadFrameCommand(std::string_view(R"({"HandType":5,"Handle":true,"_skillButtonIsDown2":false,"_secondaryButtonIsDown":true})"))
            .command;
    ASSERT_TRUE(c);
    EXPECT_EQ(c->button, ButtonKey::Secondary);  // the first in the fixed key order
    EXPECT_TRUE(c->buttonDown);

    c = ReadFrameCommand(std::string_view(R"({"HandType":7,"hand":"stance","stance":2,"controller":true,"unit":12})")).command;
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->controller);
    EXPECT_EQ(c->unit, 12);
}

// Guards the cap from both sides. The largest command must stay under a quarter of the default,
// and a smaller cap from the settings must really be applied.
TEST(FrameCommandReadTest, SizeCapFitsTheLargestRealCommandAndComesFromSettings) {
    const json largest = {{"HandType", 5}, {"Team", -1}, {"teamPlayerId", 2}, {"playerid", std::string(64, 'p')},
                          {"Handle", true}, {"isAiming", true}, {"isReleaseAttack", false},
                          {"aim", -123.456789}, {"power", 0.987654321}, {"DrawPower", 0.123456789},
                          {"facing", -1}, {"userControllerAim", true}, {"ondrag", false}};
    const std::string text = largest.dump();
    EXPECT_LT(text.size() * 4, kDefaultMaxFrameCommandBytes);
    EXPECT_TRUE(ReadFrameCommand(text).command);

    platform::Settings settings;
    EXPECT_EQ(FrameCommandLimitsFromSettings(settings).maxTextBytes, kDefaultMaxFrameCommandBytes);
    // One byte less than the text, the closest limit that must refuse it.
    settings.limits.maxFrameCommandBytes = text.size() - 1;
    const auto limits = FrameCommandLimitsFromSettings(settings);
    const auto read = ReadFrameCommand(text, limits);
    EXPECT_FALSE(read.command);
    EXPECT_NE(read.problem.find("longer than"), std::string::npos);
    // A valid 14-byte command followed by blanks up to 14 bytes past the cap. JSON allows trailing
    // whitespace, so size is the only ground for refusing it. No limits are passed, which shows
    // that the default cap applies by itself.
    const std::string padded = R"({"HandType":6})" + std::string(kDefaultMaxFrameCommandBytes, ' ');
    EXPECT_FALSE(ReadFrameCommand(padded).command);
}

// ---------------------------------------------------------------- writing

// Commands as the reader gives them: every kind, each optional key present and absent, and
// the identity keys in each form.
std::vector<FrameCommand> WrittenCommands() {
    std::vector<FrameCommand> out;
    // Starts each entry from a default FrameCommand and lets fill set just the keys under test.
    // The rest keep the values the reader gives to absent keys, which the comparison after reading
    // back relies on. Since fill runs inside the call, lambdas that capture loop variables by
    // reference are fine.
    const auto add = [&out](HandleType kind, auto&& fill) {
        FrameCommand c;
        c.kind = kind;
        fill(c);
        out.push_back(c);
    };
    add(HandleType::CREATE_ROLE, [](FrameCommand& c) { c.unitType = 1; });
    add(HandleType::CREATE_ROLE, [](FrameCommand& c) {
        c.unitType = 999;
        c.team = -1;
        c.teamPlayerId = 2;
        c.playerid = "p-7";
    });
    add(HandleType::CANCEL_CREATE, [](FrameCommand& c) { c.unitType = 40; });
    add(HandleType::USE_SPELL, [](FrameCommand& c) { c.spellType = 0; });
    add(HandleType::USE_SPELL, [](FrameCommand& c) {
        c.spellType = 12;
        c.isSkill = true;
    });
    // 0, 1 and 2 are the states the reader accepts; 3 and negative values are refused. The roles
    // below likewise include both ends of their range, 0 and 1000.
    for (std::int32_t s : {0, 1, 2}) add(HandleType::CHANGE_STATE, [s](FrameCommand& c) { c.state = s; });
    for (std::int32_t r : {0, 7, 1000}) add(HandleType::CHOOSE_ROLE, [r](FrameCommand& c) { c.role = r; });
    // Values that are awkward to print: fractions with no exact binary form, a very small number,
    // and one close to the fixed-point limit. As a float, -524287.9 is -524287.90625, still short
    // of 524288, so the reader takes it.
    for (auto [x, y] : {std::pair{0.1f, -0.05f}, {-41.5f, 12.25f}, {0.0f, 0.0f}, {1e-7f, -524287.9f}, {1.0f / 3, 2.9999999f}}) {
        add(HandleType::ROLE_HANDLE, [x, y](FrameCommand& c) {
            c.run = true;
            c.positionX = x;
            c.positionY = y;
        });
    }
    // Four keys, each pressed and let go, give eight commands. The released state needs its own
    // case because the key is then written as false and must not be dropped as if absent.
    for (ButtonKey b : {ButtonKey::Primary, ButtonKey::Secondary, ButtonKey::Skill, ButtonKey::Skill2}) {
        for (bool down : {true, false}) {
            add(HandleType::ROLE_HANDLE, [b, down](FrameCommand& c) {
                c.handle = true;
                c.button = b;
                c.buttonDown = down;
            });
        }
    }
    add(HandleType::ROLE_HANDLE, [](FrameCommand& c) { c.handle = true; });  // a button let go of no key
    add(HandleType::ROLE_HANDLE, [](FrameCommand& c) {  // moving and a button at once
        c.run = c.handle = true;
        c.positionX = -3.5f;
        c.button = ButtonKey::Primary;
        c.buttonDown = true;
    });
    for (SpecialMove m : {SpecialMove::JumpAttack, SpecialMove::HeadButt, SpecialMove::ThrowSpear,
                          SpecialMove::CastStun, SpecialMove::Slash}) {
        // Special moves need handle and otherHandle together. Each move goes alone first, then two
        // share one mask, then the mask is empty while otherHandle is still set.
        add(HandleType::ROLE_HANDLE, [m](FrameCommand& c) {
            c.handle = c.otherHandle = true;
            c.specialMoves = Bit(m);
        });
    }
    add(HandleType::ROLE_HANDLE, [](FrameCommand& c) {
        c.handle = c.otherHandle = true;
        c.specialMoves = Bit(SpecialMove::HeadButt) | Bit(SpecialMove::ThrowSpear);
    });
    add(HandleType::ROLE_HANDLE, [](FrameCommand& c) { c.handle = c.otherHandle = true; });
    // The base for the aim cases, with every optional aim key present. The two false flags matter:
    // an optional holding false must be written, unlike an empty one.
    const auto fullAim = [](FrameCommand& c) {
        c.handle = true;
        c.isAiming = true;
        c.isReleaseAttack = false;
        c.userControllerAim = true;
        c.ondrag = false;
        c.aim = -123.456789f;
        c.power = 0.987654321f;
        c.drawPower = 0.1f;
        c.facing = -1;
    };
    add(HandleType::ROLE_HANDLE, fullAim);
    // Each aim key absent in turn, and the bounds.
    using Clear = void (*)(FrameCommand&);
    // Eight entries each empty one optional key, so a key that is lost or invented on the way
    // shows up by itself. The ninth sets the limits instead: aim 360, power 1, draw power 0. The
    // lambdas capture nothing and so convert to the plain function pointer type Clear, which lets
    // them share one list.
    for (Clear clear : std::initializer_list<Clear>{
             [](FrameCommand& c) { c.isAiming.reset(); }, [](FrameCommand& c) { c.isReleaseAttack.reset(); },
             [](FrameCommand& c) { c.userControllerAim.reset(); }, [](FrameCommand& c) { c.ondrag.reset(); },
             [](FrameCommand& c) { c.aim.reset(); }, [](FrameCommand& c) { c.power.reset(); },
             [](FrameCommand& c) { c.drawPower.reset(); }, [](FrameCommand& c) { c.facing.reset(); },
             [](FrameCommand& c) {
                 c.aim = 360.0f;
                 c.power = 1.0f;
                 c.drawPower = 0.0f;
                 c.facing = 1;
                 c.ondrag = true;
             }}) {
        add(HandleType::ROLE_HANDLE, [&](FrameCommand& c) {
            // fullAim has to come first; run after clear, it would fill the emptied key again.
            fullAim(c);
            clear(c);
        });
    }
    // Both keys of this kind are optional, so it appears bare, with both, and with pos alone.
    add(HandleType::SKILL, [](FrameCommand&) {});
    add(HandleType::SKILL, [](FrameCommand& c) {
        c.skillType = 2;
        c.pos = 3.5f;
    });
    add(HandleType::SKILL, [](FrameCommand& c) { c.pos = -0.3f; });
    // A stance command names its units in one of three ways: by kind with the remembered stance,
    // by selectUnit, or by controller with unit. The reader refuses one that has none of them. All
    // three forms are written here, the first with lastIsCenter both false and true.
    for (bool centre : {false, true}) {
        add(HandleType::GENERAL_COMMAND, [centre](FrameCommand& c) {
            c.hand = "stance";
            c.stance = 1;
            c.lastUnitStanceType = 38;
            c.lastUnitStance = 2;
            c.lastIsCenter = centre;
        });
    }
    add(HandleType::GENERAL_COMMAND, [](FrameCommand& c) {
        c.hand = "stance";
        c.stance = -1;
        c.selectUnit = 17;
    });
    add(HandleType::GENERAL_COMMAND, [](FrameCommand& c) {
        c.hand = "stance";
        c.stance = 0;
        c.controller = true;
        c.unit = 4;
    });
    // The reader refuses this hand without its flag, so false has to be written out as well.
    for (bool flag : {true, false}) {
        add(HandleType::GENERAL_COMMAND, [flag](FrameCommand& c) {
            c.hand = "teamController";
            c.unit = 9;
            c.flag = flag;
        });
    }
    for (const char* hand : {"init", "cancel", "up", "down"}) {
        add(HandleType::GENERAL_COMMAND, [hand](FrameCommand& c) {
            c.hand = hand;
            c.unitType = 39;
        });
    }
    return out;
}

// Takes each command through two ways and compares it with the start: as text, and as a JSON
// object that is never printed, the form a replay reads. Comparing whole FrameCommands also
// catches a key that turns up although it was not set.
TEST(FrameCommandWriteTest, WrittenCommandsReadBackTheSame) {
    const auto commands = WrittenCommands();
    std::set<HandleType> kinds;
    for (const FrameCommand& c : commands) {
        kinds.insert(c.kind);
        const std::string text = WriteFrameCommand(c);
        const auto read = ReadFrameCommand(text);
        ASSERT_TRUE(read.command) << text << ": " << read.problem;
        EXPECT_EQ(*read.command, c) << text;
        const auto replayed = ReadFrameCommandObject(FrameCommandObject(c));
        ASSERT_TRUE(replayed.command) << text;
        EXPECT_EQ(*replayed.command, c) << text;
        // Written once more, the text is the same: nothing drifts through a relay.
        EXPECT_EQ(WriteFrameCommand(*read.command), text);
    }
    // Kinds run from 0 to 7. A new kind that nobody adds to WrittenCommands would otherwise go
    // untested without notice.
    EXPECT_EQ(kinds.size(), 8u);
}

// What other devices send, read and written again, gives the same keys and values: the
// writer uses the peers' key names and value forms ("Run": true, not 1; "isSkill" only
// when set).
TEST(FrameCommandWriteTest, PeerCommandsWriteBackToTheSameObject) {
    // Every text carries Team and teamPlayerId even where they equal the defaults, because the
    // writer puts them in each command; left out here, the objects would differ. An empty
    // playerid, in contrast, is not written, which is why most entries have none.
    const char* peers[] = {
        R"({"HandType":0,"UnitType":3,"Team":-1,"teamPlayerId":1,"playerid":"abc"})",
        R"({"HandType":1,"UnitType":1,"Team":1,"teamPlayerId":2})",
        R"({"HandType":2,"SpellType":7,"Team":1,"teamPlayerId":1})",
        R"({"HandType":2,"SpellType":12,"isSkill":true,"Team":1,"teamPlayerId":1})",
        R"({"HandType":3,"State":0,"Team":-1,"teamPlayerId":1})",
        R"({"HandType":4,"Role":1000,"Team":1,"teamPlayerId":1})",
        R"({"HandType":5,"Run":true,"PositionX":0.1,"PositionY":-2.6,"Team":1,"teamPlayerId":1})",
        R"({"HandType":5,"Handle":true,"_skillButtonIsDown2":false,"Team":1,"teamPlayerId":2})",
        R"({"HandType":5,"Handle":true,"OtherHandle":true,"CastStun":true,"Team":1,"teamPlayerId":1})",
        R"({"HandType":5,"Handle":true,"isAiming":false,"isReleaseAttack":true,"aim":-12.5,"power":0.75,)"
        R"("DrawPower":0.3,"facing":1,"userControllerAim":false,"ondrag":true,"Team":-1,"teamPlayerId":1})",
        R"({"HandType":6,"pos":3.5,"skillType":2,"Team":1,"teamPlayerId":1})",
        R"({"HandType":7,"hand":"stance","stance":1,"lastUnitStanceType":1,"lastUnitStance":2,"lastIsCenter":false,)"
        R"("Team":1,"teamPlayerId":1})",
        R"({"HandType":7,"hand":"stance","stance":0,"selectUnit":5,"Team":1,"teamPlayerId":1})",
        R"({"HandType":7,"hand":"stance","controller":true,"stance":0,"unit":5,"Team":1,"teamPlayerId":1})",
        R"({"HandType":7,"hand":"teamController","flag":true,"unit":5,"Team":1,"teamPlayerId":1})",
        R"({"HandType":7,"UnitType":38,"hand":"init","Team":1,"teamPlayerId":1})",
    };
    for (const char* peer : peers) {
        const auto read = ReadFrameCommand(std::string_view(peer));
        ASSERT_TRUE(read.command) << peer << ": " << read.problem;
        // Objects are compared, so the order of keys in the text is irrelevant, but numbers must
        // match as doubles. The float 0.1 widened to a double is about 0.10000000149 and would not
        // equal the peer's 0.1, so the object must hold the short decimal.
        EXPECT_EQ(FrameCommandObject(*read.command), json::parse(peer)) << WriteFrameCommand(*read.command);
    }
    // Floats are written as short as they read back: a peer's 0.1 stays 0.1.
    const auto run = ReadFrameCommand(std::string_view(peers[6])).command;
    ASSERT_TRUE(run);
    // The comma in the pattern ends the number, so 0.10000000149 would not match.
    EXPECT_NE(WriteFrameCommand(*run).find("\"PositionX\":0.1,"), std::string::npos) << WriteFrameCommand(*run);
}

// ---------------------------------------------------------------- applying

// A small battle: a controller, two sides and plain units in their lists.
class FrameCommandBattle : public ::testing::Test {
protected:
    // Runs before each test. The match manager, the server queue and the match config outlive a
    // single test, so they are brought to a known state here. With the player id "me" on a match,
    // a command carrying "me" counts as the local player's own and one carrying another id does
    // not, which the mirrored and interface tests depend on.
    void SetUp() override {
        world.makeCurrent();
        mm.Reply(true);
        mm.isOnMatch = true;
        mm.isDebug = false;
        FromServer::instance().destroy();
        InstallGameWiring();  // the room's player id comes from MatchConfig through the game's transport
        MatchConfig::instance().playerId = "me";
        controller = &world.createObject("GameController").addComponent<GameController>();
        left = &world.createObject("left");
        // The sides' objects stand at -40 and 40. The stance test later expects -40 as the castle
        // position of the friendly side.
        left->transform().setPosition({-40.0f, 0.0f, 0.0f});
        right = &world.createObject("right");
        right->transform().setPosition({40.0f, 0.0f, 0.0f});
        friendly = std::make_unique<Team>(left, nullptr, 1, nullptr, &vars, nullptr);
        enemy = std::make_unique<Team>(right, nullptr, -1, nullptr, &vars, nullptr);
        // The teams need each other, so they are linked only once both exist.
        friendly->enemyTeam = enemy.get();
        enemy->enemyTeam = friendly.get();
        controller->FriendlyTeam = friendly.get();
        controller->EnemyTeam = enemy.get();
        fx = FrameCommandEffects{};
    }
    void TearDown() override {
        // Installed hooks are lambdas that capture locals of the test body by reference. Those
        // locals are gone by now, so the process-wide copy is reset before anything else can call
        // them.
        FrameCommandEffects::Installed() = FrameCommandEffects{};
        // The teams are destroyed before the world, since they are declared after it. The
        // controller lives in the world and would be left with dangling pointers.
        controller->FriendlyTeam = controller->EnemyTeam = nullptr;
        mm.Reply(true);
        FromServer::instance().destroy();
        MatchConfig::instance().playerId.clear();
    }

    template <class T = Unit>
    T& AddUnit(Team& t, UnitType type, std::int32_t player = 1) {
        // Ids are handed out in order of creation across both sides, starting at 0, and commands
        // name units by that id. With one friendly and then one enemy unit, "unit":1 is the
        // enemy's. Adding a unit earlier in a test shifts the ids after it. "Role", in contrast,
        // is an index into the side's own units list.
        auto& u = world.createObject("unit").addComponent<T>();
        u.type = type;
        u.id = nextId++;
        u.team = &t;
        u.teamPlayerId = player;
        t.units.push_back(&u);
        (player == 1 ? t.unitsTeam1 : t.unitsTeam2).push_back(&u);
        return u;
    }

    // Copies fx into the installed hooks before every command, so a hook assigned between two
    // calls works from the next one on. The text goes straight to GameHandle, without the match
    // loop or its frame queue.
    void Run(const std::string& command) {
        FrameCommandEffects::Installed() = fx;
        MatchHandle::GameHandle(command);
    }

    // Declared first and so destroyed last: teams, controller and hooks refer to objects that live
    // in it.
    engine::World world;
    MatchManager& mm = MatchManager::instance();
    Level::TeamVariables vars;
    GameController* controller = nullptr;
    engine::Object* left = nullptr;
    engine::Object* right = nullptr;
    std::unique_ptr<Team> friendly;
    std::unique_ptr<Team> enemy;
    FrameCommandEffects fx;
    std::int32_t nextId = 0;
};

TEST_F(FrameCommandBattle, CommandWithoutSenderActsOnTeamOnePlayerOne) {
    AddUnit(*friendly, UnitType::ZAZEVOVARO);
    Unit& chosen = AddUnit(*friendly, UnitType::ZAZEVOVARO);
    AddUnit(*enemy, UnitType::ZAZEVOVARO);
    Unit* interfaceUnit = nullptr;
    fx.selectInterfaceUnit = [&](Unit* u) { interfaceUnit = u; };
    // Role 1 is the second entry of the side's units. Neither Team nor teamPlayerId is given, so
    // the defaults of 1 and 1 pick the friendly side.
    Run(R"({"HandType":4,"Role":1})");
    EXPECT_EQ(friendly->unitSelected, &chosen);
    EXPECT_EQ(enemy->unitSelected, nullptr);
    EXPECT_EQ(interfaceUnit, &chosen);  // the local player's own command

    // Another player's command changes the side but not the local interface.
    Run(R"({"HandType":4,"Role":0,"Team":-1,"teamPlayerId":1})");
    EXPECT_EQ(enemy->unitSelected, enemy->units[0]);
    EXPECT_EQ(interfaceUnit, &chosen);
}

// Role 1000 is the largest the reader accepts; Role 2 is the first index past a list of two. Both
// are valid commands that mean no unit, so a unit is selected first to make the clearing visible.
TEST_F(FrameCommandBattle, RoleAtOrPastTheEndClearsTheSelection) {
    for (const char* command : {R"({"HandType":4,"Role":1000})", R"({"HandType":4,"Role":2})"}) {
        AddUnit(*friendly, UnitType::ZAZEVOVARO);
        Run(R"({"HandType":4,"Role":0})");
        ASSERT_NE(friendly->unitSelected, nullptr);
        // Brings the list to exactly two entries in both rounds. The first round has one unit,
        // which is repeated; the second has three, and the last is cut.
        friendly->units.resize(2, friendly->units[0]);
        Run(command);
        EXPECT_EQ(friendly->unitSelected, nullptr) << command;
    }
}

// Both devices send Team 1 for their own side. A command from another player is therefore applied
// to the opposite side, with x and facing negated: 20 becomes -20 and facing 1 becomes -1. The y
// value -3 stays, since the field is mirrored from left to right only. Commands from "me" are
// taken as they are.
TEST_F(FrameCommandBattle, MirroredPlayTurnsTheOtherDevicesCommandsAround) {
    mm.isSameDir = true;
    Unit& mine = AddUnit(*friendly, UnitType::ZAZEVOVARO);
    Archer& theirs = AddUnit<Archer>(*enemy, UnitType::ARCHER);
    Run(R"({"HandType":4,"Role":0,"Team":1,"playerid":"me"})");
    Run(R"({"HandType":4,"Role":0,"Team":1,"playerid":"other"})");
    EXPECT_EQ(friendly->unitSelected, &mine);
    EXPECT_EQ(enemy->unitSelected, &theirs);

    Run(R"({"HandType":5,"Team":1,"playerid":"other","Run":true,"PositionX":20,"PositionY":-3})");
    EXPECT_FLOAT_EQ(enemy->unitSelectedShouldMove.x, -20.0f);
    EXPECT_FLOAT_EQ(enemy->unitSelectedShouldMove.y, -3.0f);
    Run(R"({"HandType":5,"Team":1,"playerid":"other","Handle":true,"facing":1})");
    EXPECT_FLOAT_EQ(theirs.directionFacing, -1.0f);
    Run(R"({"HandType":5,"Team":1,"playerid":"me","Run":true,"PositionX":20,"PositionY":0})");
    EXPECT_FLOAT_EQ(friendly->unitSelectedShouldMove.x, 20.0f);
}

TEST_F(FrameCommandBattle, RefusedCommandsChangeNothingAndLogOneLineEach) {
    Unit& u = AddUnit(*friendly, UnitType::ZAZEVOVARO);
    AddUnit(*enemy, UnitType::ZAZEVOVARO);
    friendly->UnitSelected(&u);
    friendly->unitSelectedShouldMove = {};
    // Taken after the setup and compared after the last refusal, so a change by any one of the
    // commands shows up.
    const std::uint64_t before = MatchStateHash();
    // The first three are stopped by the reader. The others read well and fail against the battle:
    // a missing spell, a unit of the other side, an empty queue. The ids follow from the two
    // AddUnit calls, 0 for the friendly unit and 1 for the enemy.
    const std::vector<std::string> refused = {
        "not json",
        R"({"HandType":3,"State":3})",
        R"({"HandType":9})",
        R"({"HandType":2,"SpellType":999})",                                       // no such spell
        R"({"HandType":5,"Run":true,"PositionX":1000,"PositionY":0})",             // beyond the unit's speed
        R"({"HandType":5,"Team":1,"teamPlayerId":2,"Run":true,"PositionX":1,"PositionY":0})",  // steers nothing
        R"({"HandType":7,"hand":"teamController","unit":1,"flag":true})",         // unit 1 is the enemy's
        R"({"HandType":7,"hand":"stance","stance":2,"selectUnit":1})",
        R"({"HandType":7,"hand":"stance","stance":2,"controller":true,"unit":77})",
        R"({"HandType":7,"hand":"init","UnitType":5})",                           // no giant on the side
        R"({"HandType":1,"UnitType":1})",                                         // nothing queued
        R"({"HandType":5,"Handle":true,"OtherHandle":true,"CastStun":true})",      // not a giant's side
    };
    for (const auto& command : refused) {
        const std::size_t lines = LogLines();
        Run(command);
        // Exactly one more line: a silent refusal fails here, and so does one reported twice.
        EXPECT_EQ(LogLines(), lines + 1) << command;
    }
    EXPECT_EQ(MatchStateHash(), before);
    EXPECT_EQ(friendly->unitSelectedShouldMove.x, 0.0f);
}

// Both players of a side have a unit selected, and each button has a separate field for player 2.
// The name ending in 2p2 is player 2's second skill button, as the plain _skillButtonIsDown2
// already belongs to player 1.
TEST_F(FrameCommandBattle, ButtonsAndMovesAreStoredPerPlayer) {
    Unit& one = AddUnit(*friendly, UnitType::ZAZEVOVARO, 1);
    Unit& two = AddUnit(*friendly, UnitType::VESPARO, 2);
    friendly->UnitSelected(&one);
    friendly->UnitSelected2(&two);
    Run(R"({"HandType":5,"teamPlayerId":2,"Handle":true,"_primaryButtonIsDown":true})");
    Run(R"({"HandType":5,"teamPlayerId":2,"Handle":true,"_skillButtonIsDown2":true})");
    Run(R"({"HandType":5,"teamPlayerId":2,"Handle":true,"_skillButtonIsDown":true})");
    EXPECT_TRUE(friendly->_primaryButtonIsDown2);
    EXPECT_FALSE(friendly->_primaryButtonIsDown);
    EXPECT_TRUE(friendly->_skillButtonIsDown2p2);
    EXPECT_FALSE(friendly->_skillButtonIsDown2);
    EXPECT_TRUE(friendly->_skillButtonIsDown);  // shared by both players

    std::vector<std::pair<UnitType, SpecialMove>> moves;
    // Records the unit the hook is given. Player 2's Slash must arrive with the unit chosen by
    // UnitSelected2, and the command without a player with player 1's.
    fx.specialMove = [&](Unit& u, SpecialMove m) { moves.emplace_back(u.type, m); };
    Run(R"({"HandType":5,"teamPlayerId":2,"Handle":true,"OtherHandle":true,"Slash":true})");
    Run(R"({"HandType":5,"Handle":true,"OtherHandle":true,"JumpAttack":true})");
    EXPECT_EQ(moves, (std::vector<std::pair<UnitType, SpecialMove>>{{UnitType::VESPARO, SpecialMove::Slash},
                                                                   {UnitType::ZAZEVOVARO, SpecialMove::JumpAttack}}));
}

TEST_F(FrameCommandBattle, ArcherAimDrawAndRelease) {
    Archer& a = AddUnit<Archer>(*friendly, UnitType::ARCHER);
    friendly->UnitSelected(&a);
    // Power lies between 0 and 1, so -1 can only remain if the hook was never called.
    float drawnTo = -1.0f;
    int forgotten = 0;
    fx.drawBow = [&](Unit&, float power) { drawnTo = power; };
    fx.forgetBowDraw = [&] { ++forgotten; };
    // While aiming, "aim" goes to targetAim and "power" to the drawBow hook, but "DrawPower" is
    // approached gradually. A fifth of the way from 0 to 1 is 0.2 * 4096 = 819.2, cut to 819, so
    // the stored value is 819 / 4096, about 0.19995.
    Run(R"({"HandType":5,"Handle":true,"isAiming":true,"isReleaseAttack":false,"aim":30,"power":0.5,"DrawPower":1,"facing":-1,"userControllerAim":true,"ondrag":false})");
    EXPECT_FLOAT_EQ(a.targetAim, 30.0f);
    EXPECT_FLOAT_EQ(drawnTo, 0.5f);
    EXPECT_FLOAT_EQ(a.drawPower, 819.0f / 4096.0f);  // a fifth of the way, in Q12
    EXPECT_FLOAT_EQ(a.directionFacing, -1.0f);
    EXPECT_TRUE(a.userControllerAim);
    // A dragged aim is battle state like any other, also for the sender's own side.
    ASSERT_EQ(mm.teamId, friendly->direction);
    Run(R"({"HandType":5,"Handle":true,"isAiming":true,"aim":50,"ondrag":true})");
    EXPECT_FLOAT_EQ(a.targetAim, 50.0f);
    // Releasing takes other paths than aiming: the angle is set on currentAim at once, power is
    // stored as the draw power with no gradual step, targetAim returns to 0 and the bow draw is
    // forgotten. The count of 1 also shows that the two aiming commands did not trigger it.
    Run(R"({"HandType":5,"Handle":true,"isAiming":false,"isReleaseAttack":true,"aim":12,"power":0.75})");
    EXPECT_FLOAT_EQ(a.currentAim, 12.0f);
    EXPECT_FLOAT_EQ(a.drawPower, 0.75f);
    EXPECT_FLOAT_EQ(a.targetAim, 0.0f);
    EXPECT_EQ(forgotten, 1);
}

// Move commands: the stick vector must fit the battle's fixed point before anything converts
// it, and then stay within the steered unit's speed. A refused one logs one line and leaves
// the move as it was.
struct MoveCase {
    const char* name;
    const char* text;
    bool read;      // the reader takes it
    bool accepted;  // the move is stored
};

// Adds the move cases to the battle fixture, so every case starts with a fresh world and a single
// selected unit.
class MoveCommandTest : public FrameCommandBattle, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveCommandTest, HugePositionsAreRefusedBeforeConverting) {
    const MoveCase& c = GetParam();
    Unit& u = AddUnit(*friendly, UnitType::ZAZEVOVARO);
    friendly->UnitSelected(&u);
    // Neither 0 nor any value used in the cases. A refused command that reset the move to zero
    // would otherwise pass unnoticed.
    friendly->unitSelectedShouldMove = {0.25f, 0.5f, 0.0f};
    // Tells the two stages of refusal apart. LastInsideQ12 and BeyondTheSpeed are read without
    // complaint and refused only when applied to the unit.
    EXPECT_EQ(ReadFrameCommand(std::string_view(c.text)).command.has_value(), c.read);
    const std::uint64_t before = MatchStateHash();
    const std::size_t lines = LogLines();
    Run(c.text);
    const engine::Vec3 move = friendly->unitSelectedShouldMove;
    if (c.accepted) {
        // The expected values come from the command's own text, so an accepted case has no second
        // copy of its numbers to keep in step.
        const json j = json::parse(c.text);
        EXPECT_FLOAT_EQ(move.x, j["PositionX"].get<float>());
        EXPECT_FLOAT_EQ(move.y, j["PositionY"].get<float>());
        EXPECT_EQ(LogLines(), lines);
    } else {
        EXPECT_FLOAT_EQ(move.x, 0.25f);
        EXPECT_FLOAT_EQ(move.y, 0.5f);
        EXPECT_EQ(LogLines(), lines + 1);
        EXPECT_EQ(MatchStateHash(), before);
    }
}

// Q12 keeps 12 fraction bits in 32, so its range ends at 2^31 / 4096 = 524288. The float nearest
// to 524287.9 scales to 2147483264, just below 2^31, and is read; 524288 itself is not. The vector
// (-41.5, 12.25), about 43.3 long, is within the unit's speed, while -70 is beyond it. A zero
// vector has to be accepted, as it is how letting go of the stick arrives.
INSTANTIATE_TEST_SUITE_P(
    Positions, MoveCommandTest,
    ::testing::Values(
        MoveCase{"Huge", R"({"HandType":5,"Run":true,"PositionX":1e30,"PositionY":0})", false, false},
        MoveCase{"HugeNegative", R"({"HandType":5,"Run":true,"PositionX":0,"PositionY":-1e30})", false, false},
        MoveCase{"FloatMax", R"({"HandType":5,"Run":true,"PositionX":3.4028234e38,"PositionY":-3.4028234e38})", false,
                 false},
        MoveCase{"TenBillion", R"({"HandType":5,"Run":true,"PositionX":-1e10,"PositionY":1})", false, false},
        MoveCase{"FirstBeyondQ12", R"({"HandType":5,"Run":true,"PositionX":524288,"PositionY":0})", false, false},
        MoveCase{"LastInsideQ12", R"({"HandType":5,"Run":true,"PositionX":0,"PositionY":524287.9})", true, false},
        MoveCase{"BeyondTheSpeed", R"({"HandType":5,"Run":true,"PositionX":-70,"PositionY":0})", true, false},
        MoveCase{"Normal", R"({"HandType":5,"Run":true,"PositionX":-41.5,"PositionY":12.25})", true, true},
        MoveCase{"Released", R"({"HandType":5,"Run":true,"PositionX":0,"PositionY":0})", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameCommandBattle, GeneralStanceCommands) {
    // The first unit gets id 0 and is the one of the same kind that still follows its group, so
    // the lone unit takes its state from here.
    Unit& lender = AddUnit(*friendly, UnitType::ZAZEVOVARO);
    lender.stance = Team::Stance::ATTACK;
    lender.isCenter = true;
    lender.lastPosition(7.5f);
    Unit& alone = AddUnit(*friendly, UnitType::ZAZEVOVARO);
    alone.isAlone = true;
    alone.stance = Team::Stance::GARRISON;
    alone.shouldTeamController(true);
    // The "controller" form returns unit 1 to its group. It takes over stance, centre flag and
    // last position from the lender, and the stance 1 in the command is not added as a step:
    // ATTACK and the centre flag arrive unchanged.
    Run(R"({"HandType":7,"hand":"stance","stance":1,"controller":true,"unit":1})");
    EXPECT_FALSE(alone.shouldTeamController());
    EXPECT_EQ(alone.stance, Team::Stance::ATTACK);
    EXPECT_TRUE(alone.isCenter);
    EXPECT_FLOAT_EQ(alone.lastPosition(), 7.5f);
    EXPECT_FALSE(alone.isAlone);

    std::vector<std::pair<std::int32_t, Unit*>> given;
    fx.setUnitStance = [&](std::int32_t s, Unit& u, bool) { given.emplace_back(s, &u); };
    // The "selectUnit" form goes the other way: the unit comes under the team controller again,
    // and the stance value is passed to the setUnitStance hook for this one unit.
    Run(R"({"HandType":7,"hand":"stance","stance":0,"selectUnit":1})");
    EXPECT_TRUE(alone.shouldTeamController());
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0], (std::pair<std::int32_t, Unit*>{0, &alone}));

    // The flag and the unit's field are opposites: true in the command clears
    // shouldTeamController, and false sets it.
    Run(R"({"HandType":7,"hand":"teamController","unit":0,"flag":true})");
    EXPECT_FALSE(lender.shouldTeamController());
    Run(R"({"HandType":7,"hand":"teamController","unit":0,"flag":false})");
    EXPECT_TRUE(lender.shouldTeamController());

    std::vector<std::string> hands;
    fx.generalCommand = [&](Unit& u, std::string_view hand) { hands.emplace_back(std::string(hand) + std::to_string(u.id)); };
    // This hand goes to every unit of the kind, one hook call for each in list order, hence up0
    // before up1.
    Run(R"({"HandType":7,"hand":"up","UnitType":1})");
    EXPECT_EQ(hands, (std::vector<std::string>{"up0", "up1"}));
}

// The loop applies a relay frame's commands in arrival order after the logic and late passes.
TEST_F(FrameCommandBattle, RelayFrameCommandsApplyInArrivalOrderAndLoopBackFeedsTheNextFrame) {
    Unit& u = AddUnit(*friendly, UnitType::ZAZEVOVARO);
    friendly->UnitSelected(&u);
    mm.StartGame();
    // Frame 1 gets three texts at once. The unreadable one in the middle must not stop the one
    // behind it.
    FromServer::instance().CacheOperFromServer(
        1, {R"({"HandType":5,"Handle":true,"_primaryButtonIsDown":true})", "garbage",
            R"({"HandType":5,"Handle":true,"_primaryButtonIsDown":false})"});
    // One update of 0.05 advances the match by a single frame, as the frameid check confirms.
    mm.Update(0.05f);
    ASSERT_EQ(mm.frameid, 1);
    EXPECT_FALSE(friendly->_primaryButtonIsDown);  // the later state wins
    // The record for frame 1 is kept under "frameid0", and it includes the unreadable text, so a
    // replay goes through the same refusals.
    EXPECT_EQ(mm.fightBack->fightData["frameid0"].size(), 3u);  // the replay keeps what arrived

    mm.isDebug = true;
    // In debug mode a sent command loops back to this device. It is queued and not applied at
    // once, so the button is still up before the next update. Both overloads are used, the JSON
    // object and the finished text.
    mm.SendFrameData(json{{"HandType", 5}, {"Handle", true}, {"_secondaryButtonIsDown", true}});
    mm.SendFrameData(std::string(R"({"HandType":5,"Handle":true,"_skillButtonIsDown":true})"));
    EXPECT_FALSE(friendly->_secondaryButtonIsDown);
    mm.Update(0.05f);
    EXPECT_EQ(mm.frameid, 2);
    EXPECT_TRUE(friendly->_secondaryButtonIsDown);
    EXPECT_TRUE(friendly->_skillButtonIsDown);
    const auto& sent = mm.fightBack->fightData["frameid1"];
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(json::parse(sent[0].get<std::string>()).count("playerid"), 0u);  // loop-back keeps the text as built
}

// Two devices fed the same mix of good and bad commands end in the same state.
TEST_F(FrameCommandBattle, SameCommandsSameStateOnEveryDevice) {
    // Three of the eight are bad: broken JSON, a button value that is text, and a state out of
    // range. They stand between good ones, so a refusal that disturbed a later command would alter
    // the result.
    const std::vector<std::string> commands = {
        R"({"HandType":4,"Role":0})", "{]", R"({"HandType":5,"Run":true,"PositionX":30,"PositionY":2})",
        R"({"HandType":4,"Role":0,"Team":-1})", R"({"HandType":5,"Handle":true,"_primaryButtonIsDown":"yes"})",
        R"({"HandType":7,"hand":"teamController","unit":2,"flag":true,"Team":-1})", R"({"HandType":3,"State":-5})",
        R"({"HandType":5,"Team":-1,"Handle":true,"_secondaryButtonIsDown":true})"};
    // Plays the whole list from a rebuilt start. Ids must begin at 0 again, because the command
    // naming unit 2 means the enemy archer, the third unit added. The lists of player 2 need no
    // clearing, since AddUnit puts these units in the lists of player 1.
    auto device = [&] {
        friendly->units.clear();
        friendly->unitsTeam1.clear();
        enemy->units.clear();
        enemy->unitsTeam1.clear();
        friendly->UnitSelected(nullptr);
        enemy->UnitSelected(nullptr);
        nextId = 0;
        AddUnit(*friendly, UnitType::ZAZEVOVARO);
        AddUnit(*enemy, UnitType::ZAZEVOVARO);
        AddUnit(*enemy, UnitType::ARCHER);
        for (const auto& c : commands) Run(c);
        return MatchStateHash();
    };
    const auto first = device();
    EXPECT_EQ(device(), first);
    // Equal hashes would also result if no command had worked, so two effects of the good ones are
    // checked directly.
    EXPECT_TRUE(enemy->_secondaryButtonIsDown);
    EXPECT_FALSE(enemy->units[1]->shouldTeamController());
}

// Builds go through the side's own rules: a build beyond the gold is refused with one line.
TEST_F(FrameCommandBattle, BuildsAndCancelsFollowTheSidesRules) {
    testing_support::LoadSwordOnlyTable();

    friendly->gold = 50;
    std::size_t lines = LogLines();
    Run(R"({"HandType":0,"UnitType":1})");
    EXPECT_EQ(LogLines(), lines + 1);
    EXPECT_TRUE(friendly->buildQueue.empty());
    EXPECT_EQ(friendly->gold, 50);

    friendly->gold = 250;
    Run(R"({"HandType":0,"UnitType":1})");
    ASSERT_EQ(friendly->buildQueue.size(), 1u);
    EXPECT_EQ(friendly->gold, 150);
    Run(R"({"HandType":1,"UnitType":1})");
    EXPECT_TRUE(friendly->buildQueue.empty());
    EXPECT_EQ(friendly->gold, 250);
    lines = LogLines();
    Run(R"({"HandType":1,"UnitType":1})");  // nothing left to cancel
    EXPECT_EQ(LogLines(), lines + 1);
    EXPECT_EQ(friendly->gold, 250);
    // This works on static data that TearDown does not touch, so the test has to clear it itself.
    UnitLockData::ClearForReload();
}

// Without an installed hook the local player's selection goes to the battle interface.
TEST_F(FrameCommandBattle, LocalSelectionReachesTheBattleInterface) {
    auto& ui = world.createObject("ui").addComponent<UserInterface>();
    // The component registers itself as the instance when it is added. If another one held that
    // place, the selection checks below would look at the wrong object.
    ASSERT_EQ(UserInterface::instance, &ui);
    Unit& u = AddUnit(*friendly, UnitType::ZAZEVOVARO);
    Run(R"({"HandType":4,"Role":0})");
    EXPECT_EQ(ui.UnitSelected(), &u);
    // A stance command for the whole kind ends the selection of a single unit in the interface.
    Run(R"({"HandType":7,"hand":"stance","stance":1,"lastUnitStanceType":1,"lastUnitStance":2,"lastIsCenter":false})");
    EXPECT_EQ(ui.UnitSelected(), nullptr);
}

// The stance controls' steps, as every device runs them from the frame command.
TEST_F(FrameCommandBattle, StanceStepsOfOneUnitFollowTheTowerRule) {
    engine::Object& towerObject = world.createObject("tower");
    towerObject.transform().setPosition({3.0f, 0.0f, 0.0f});
    Tower& tower = towerObject.addComponent<Tower>();
    // Where the unit's last position is expected after the step. UNCHANGED means that the marker
    // of -99 set before the call is still there.
    enum Where { DEFEND_POS, CASTLE, TOWER, UNCHANGED };
    using S = Team::Stance;
    struct Case {
        S stance;
        bool isCenter, hasTower;
        std::int32_t step;
        S expectStance;
        bool expectCenter;
        Where where;
    };
    // Without a tower, a step of 1 leads from GARRISON to DEFEND to ATTACK, and 2 leads back from
    // ATTACK to DEFEND. With a tower there is a stop at it in between: DEFEND goes to ATTACK with
    // the centre flag set and the position at the tower, and a further 1 drops the flag and sends
    // the unit on. Coming back with 2, the tower is met first as well. A step that leads nowhere
    // leaves the position alone.
    const Case cases[] = {
        {S::GARRISON, false, false, 1, S::DEFEND, false, DEFEND_POS},
        {S::GARRISON, false, false, 0, S::GARRISON, false, UNCHANGED},
        {S::DEFEND, false, false, 1, S::ATTACK, false, CASTLE},
        {S::DEFEND, false, true, 1, S::ATTACK, true, TOWER},
        {S::DEFEND, true, true, 1, S::ATTACK, false, CASTLE},
        {S::DEFEND, true, true, -1, S::DEFEND, false, DEFEND_POS},
        {S::DEFEND, false, true, 0, S::GARRISON, false, CASTLE},
        {S::ATTACK, true, true, 1, S::ATTACK, false, CASTLE},
        {S::ATTACK, false, true, 1, S::ATTACK, false, UNCHANGED},
        {S::ATTACK, false, false, 2, S::DEFEND, false, DEFEND_POS},
        {S::ATTACK, false, true, 2, S::DEFEND, true, TOWER},
    };
    Unit& u = AddUnit(*friendly, UnitType::ZAZEVOVARO);
    for (const Case& c : cases) {
        // One unit serves all cases, so every field a step can change is set again in each round.
        friendly->tower = c.hasTower ? &tower : nullptr;
        u.stance = c.stance;
        u.isCenter = c.isCenter;
        u.isAlone = false;
        u.lastPosition(-99.0f);
        UserInterface::SetUnitsStance(c.step, u, c.isCenter);
        const float expectX = c.where == DEFEND_POS ? friendly->GetDefendPositionX()
                              : c.where == CASTLE   ? -40.0f
                              : c.where == TOWER    ? 3.0f
                                                    : -99.0f;
        const auto at = ::testing::Message() << "stance " << static_cast<int>(c.stance) << " centre " << c.isCenter
                                             << " tower " << c.hasTower << " step " << c.step;
        EXPECT_EQ(u.stance, c.expectStance) << at;
        EXPECT_EQ(u.isCenter, c.expectCenter) << at;
        EXPECT_FLOAT_EQ(u.lastPosition(), expectX) << at;
        // Holds for the unchanged cases too: giving a single unit a stance takes it out of its
        // group even when the stance stays the same.
        EXPECT_TRUE(u.isAlone) << at;
    }
    friendly->tower = nullptr;
}

// Three kinds of bystanders are mixed with the group: a unit standing alone, which is included, a
// unit of the side's other player, which is not, and later a general of a different kind.
TEST_F(FrameCommandBattle, KindStepsMoveTheGroupAndAGeneralLeadsItsFollowers) {
    // Without hooks, the command steps the player's group of the kind on every device.
    std::vector<Unit*> group;
    for (int i = 0; i < 3; ++i) {
        Unit& u = AddUnit(*friendly, UnitType::ZAZEVOVARO);
        u.stance = Team::Stance::GARRISON;
        group.push_back(&u);
    }
    Unit& loner = AddUnit(*friendly, UnitType::ZAZEVOVARO);
    loner.isAlone = true;
    loner.stance = Team::Stance::ATTACK;
    Unit& otherPlayers = AddUnit(*friendly, UnitType::ZAZEVOVARO, 2);
    otherPlayers.stance = Team::Stance::GARRISON;
    // The group's own stance counts, not the one the sender remembered; a unit standing alone
    // rejoins its kind.
    Run(R"({"HandType":7,"hand":"stance","stance":1,"lastUnitStanceType":1,"lastUnitStance":2,"lastIsCenter":false})");
    // The group really stands at GARRISON, and one step from there is DEFEND. The loner came from
    // ATTACK, so its DEFEND shows that it received the group's new stance and did not step from
    // its own.
    for (Unit* u : group) EXPECT_EQ(u->stance, Team::Stance::DEFEND);
    EXPECT_EQ(loner.stance, Team::Stance::DEFEND);
    EXPECT_FALSE(loner.isAlone);
    EXPECT_EQ(otherPlayers.stance, Team::Stance::GARRISON);

    Unit& general = AddUnit(*friendly, UnitType::DERAROV);
    general.stance = Team::Stance::GARRISON;
    general.isAlone = true;
    Unit& follower = AddUnit(*friendly, UnitType::RARUZEZE);
    follower.stance = Team::Stance::ATTACK;
    // The list is filled by hand, as no battle logic runs here to assign followers.
    general.generalLeadList = {&follower};
    // Called directly for player 1's units of the general's kind. The general rejoins its kind,
    // while the follower copies its stance and position and is marked as standing alone, so steps
    // for the follower's own group do not count it as a regular member.
    UserInterface::SetUnitsStance(1, UnitType::DERAROV, Team::Stance::GARRISON, false, *friendly, 1);
    EXPECT_EQ(general.stance, Team::Stance::DEFEND);
    EXPECT_FALSE(general.isAlone);
    EXPECT_EQ(follower.stance, Team::Stance::DEFEND);
    EXPECT_FLOAT_EQ(follower.lastPosition(), general.lastPosition());
    EXPECT_TRUE(follower.isAlone);
}

// ---------------------------------------------------------------- two devices

struct AimDevice {
    float targetAim = 0.0f;           // right after the command
    std::uint64_t hash = 0;           // 40 logic frames later
    // Kept next to the hash so that a failing test tells which aim value drifted apart; the hash
    // alone would only say that something did.
    float laterTargetAim = 0.0f, laterCurrentAim = 0.0f, laterDrawPower = 0.0f;
};

// One device of a match (loop-back) whose own side is `teamId`: team 1's archer is sent a
// dragged aim by team 1's player, then the match runs on.
AimDevice RunAimDevice(std::int32_t teamId) {
    testing_support::UnitBattle battle(testing_support::BattleMode::Match);
    MatchManager& mm = MatchManager::instance();
    // The only difference between the two runs. The command, the units and the frame counts are
    // the same, so any difference in the results comes from which side is local.
    mm.teamId = teamId;
    auto* archer = dynamic_cast<Archer*>(&battle.SpawnFriendly(UnitType::ARCHER, {-6.0f, -3.5f, 0.0f}));
    // ASSERT macros return without a value and cannot be used in a function that returns one, so
    // the failure is recorded here and the function leaves by hand.
    EXPECT_NE(archer, nullptr);
    if (!archer) return {};
    battle.SpawnEnemy(UnitType::ZAZEVOVARO, {6.0f, -3.5f, 0.0f});
    battle.friendly->UnitSelected(archer);
    battle.LogicFrames(2);
    // Sent through the match and not applied directly, so it lands in the following frame. That is
    // why one frame runs before targetAim is read.
    mm.SendFrameData(std::string(
        R"({"HandType":5,"Team":1,"teamPlayerId":1,"Handle":true,"isAiming":true,"isReleaseAttack":false,)"
        R"("aim":35,"power":0.6,"DrawPower":0.8,"facing":1,"userControllerAim":true,"ondrag":true})"));
    battle.LogicFrames(1);
    AimDevice out;
    out.targetAim = archer->targetAim;
    // Leaves time for a small difference to spread: the current aim and draw power keep changing
    // from the target, and the units act on them.
    battle.LogicFrames(40);
    out.hash = MatchStateHash();
    out.laterTargetAim = archer->targetAim;
    out.laterCurrentAim = archer->currentAim;
    out.laterDrawPower = archer->drawPower;
    return out;
}

// Both devices are played one after the other in the same process, each with its own battle.
TEST(FrameCommandDevicesTest, DraggedAimLandsAlikeOnTheSendersDeviceAndTheOthers) {
    const AimDevice sender = RunAimDevice(1);
    const AimDevice other = RunAimDevice(-1);
    // Without this absolute value the test would also pass if both devices ignored the command.
    EXPECT_FLOAT_EQ(other.targetAim, 35.0f);
    // EXPECT_EQ on floats compares exactly. Being nearly equal is not enough, as tiny differences
    // would grow over the frames and split the devices.
    EXPECT_EQ(sender.targetAim, other.targetAim);
    EXPECT_EQ(sender.laterTargetAim, other.laterTargetAim);
    EXPECT_EQ(sender.laterCurrentAim, other.laterCurrentAim);
    EXPECT_EQ(sender.laterDrawPower, other.laterDrawPower);
    EXPECT_EQ(sender.hash, other.hash);
}

}  // namespace
