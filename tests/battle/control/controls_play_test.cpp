// The control panel driven only through the engine's input script, over a window-less
// battle drawn by a headless render system: a finger draws a quarter circle on the stick and
// taps attack, offline and in a loop-back match, with the same jump attack. And desktop keys
// in a match: what one process does with a held D reaches a second process through the
// relay frames alone, and both stay in step.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/hud/controls.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/joystick.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/kinds/zazevovaro/zazevovaro.h"
#include "engine/headless/headless_input_script.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "tests/battle/control/panel_fixture.h"
#include "tests/battle/core/battle_harness.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/second_process.h"

using namespace ardenfall;
using ardenfall::testing_support::BattleMode;
using ardenfall::testing_support::PanelBattle;
using nlohmann::json;

namespace {

// The panel as the game's HUD holds it: its fixed step runs in the match's logic pass.
class HudPanel {
public:
    explicit HudPanel(PanelBattle& b) {
        hud = &b.battle.world.createObject("Hud").addComponent<Hud>();
        hud->zazevovaroControls = b.panel;
        b.Frame();  // the HUD starts and hides its panels
    }
    testing_support::RecordingHooks hooks;
    Hud* hud = nullptr;
};

// What a battle showed: whether the sword fighter jumped, and the commands it sent.
struct Played {
    bool jumped = false;
    std::vector<json> sent;
};

// A finger draws down-right, then right on the stick, lets go and taps attack at once.
Played DrawQuarterCircleAndAttack(BattleMode mode) {
    PanelBattle b(mode);
    HudPanel hud(b);
    engine::HeadlessRenderDevice device{1280, 720};
    engine::BoxFont font;
    engine::RenderSystem render{b.battle.world, device, font};
    auto* sword = dynamic_cast<Zazevovaro*>(&b.Steer(UnitType::ZAZEVOVARO));
    EXPECT_NE(sword, nullptr);
    Played out;
    if (!sword) return out;
    b.Frame();  // laid out
    Joystick& j = b.Stick();
    const engine::Vec2 rest = j.joystick->screenRect().center();
    const float unit = j.joystick->canvas() ? j.unitSize / j.joystick->canvas()->unitsPerPixel() : j.unitSize;
    const engine::Vec2 attack = b.panel->attackButton->screenRect().center();
    EXPECT_GT(unit, 0.0f);
    auto p = [&](float x, float y) { return engine::Vec2{rest.x + x * unit, rest.y + y * unit}; };

    engine::HeadlessInputScript script;
    const int f = 2;
    script.at(f, [&](engine::Input& in) { in.touchDown(1, p(0, 0)); });
    script.at(f + 1, [&](engine::Input& in) { in.touchMoved(1, p(0.25f, -0.25f)); });
    script.at(f + 2, [&](engine::Input& in) { in.touchMoved(1, p(0.8f, -0.8f)); });  // down-right
    script.at(f + 3, [&](engine::Input& in) { in.touchMoved(1, p(1.2f, -0.5f)); });
    script.at(f + 4, [&](engine::Input& in) { in.touchMoved(1, p(1.4f, -0.05f)); });  // right
    script.at(f + 5, [&](engine::Input& in) { in.touchUp(1, p(1.4f, -0.05f)); });
    script.at(f + 7, [&](engine::Input& in) { in.touchDown(2, attack); });
    script.at(f + 12, [&](engine::Input& in) { in.touchUp(2, attack); });
    const bool match = mode == BattleMode::Match;
    auto& mm = MatchManager::instance();
    for (int frame = 0; frame <= f + 16; ++frame) {
        script.feed(b.input, frame);
        const std::int32_t use = mm.useFrame;
        b.battle.Frame(1.0f / 60.0f);
        // In a match a logic frame now and then, as the match loop runs them.
        if (match && frame % 3 == 2) {
            for (const std::string& t :
                 FromServer::instance().GetOperFromServer(use).value_or(std::vector<std::string>{}))
                out.sent.push_back(json::parse(t));
            b.battle.LogicFrames(1);
        }
        out.jumped = out.jumped || sword->IsInJumpAttack();
    }
    if (match) {
        for (int i = 0; i < 3 && !out.jumped; ++i) {
            b.battle.LogicFrames(1);
            out.jumped = sword->IsInJumpAttack();
        }
    }
    return out;
}

TEST(ControlsPlay, AQuarterCircleAndAttackJumpOfflineAndInAMatch) {
    const Played offline = DrawQuarterCircleAndAttack(BattleMode::Offline);
    EXPECT_TRUE(offline.jumped) << "offline";
    const Played match = DrawQuarterCircleAndAttack(BattleMode::Match);
    EXPECT_TRUE(match.jumped) << "in the match";
    bool sentJump = false, sentRun = false;
    for (const json& c : match.sent) {
        sentJump = sentJump || c.value("JumpAttack", false);
        sentRun = sentRun || c.value("Run", false);
    }
    EXPECT_TRUE(sentJump) << "the match heard of the jump attack as a command";
    EXPECT_TRUE(sentRun) << "and of the stick";
}

// ---------------------------------------------------------------- keys in a match

constexpr const char* kKeysSecondProcess = "ControlsKeysInAMatch";
constexpr const char* kRelayFileEnv = "ARDENFALL_CONTROLS_RELAY";
constexpr int kLogicFrames = 40;
constexpr int kHoldFrom = 10;
constexpr int kHoldFrames = 10;

struct KeysRun {
    std::vector<std::uint64_t> hashes;
    std::map<int, std::vector<std::string>> relay;  // useFrame → the texts applied there
    float startX = 0, endX = 0;
};

// One loop-back match with a steered sword fighter. With `keys` this device holds D for ten
// logic frames; without, it is fed `relay` (another device's relay frames) and nothing else.
KeysRun PlayKeys(bool keys, const std::map<int, std::vector<std::string>>& relay = {}) {
    PanelBattle b(BattleMode::Match, true);
    HudPanel hud(b);
    Unit& unit = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    b.Steer(unit);
    b.battle.LogicFrames(2);
    KeysRun run;
    run.startX = unit.Position().x;
    auto& mm = MatchManager::instance();
    engine::HeadlessInputScript script;
    if (keys) script.holdKey(kHoldFrom, engine::Key::D, kHoldFrames);
    for (int frame = 0; frame < kLogicFrames; ++frame) {
        const std::int32_t use = mm.useFrame;
        if (!keys) {
            if (auto it = relay.find(use); it != relay.end())
                FromServer::instance().AppendOperFromServer(use, it->second);
        }
        // One rendered frame per logic frame: the keys are read, the logic frame runs.
        script.feed(b.input, frame);
        b.battle.Frame(0.0f);
        b.battle.LogicFrames(1);
        if (auto texts = FromServer::instance().GetOperFromServer(use); texts && !texts->empty())
            run.relay[use] = *texts;
        run.hashes.push_back(MatchStateHash());
    }
    run.endX = unit.Position().x;
    return run;
}

std::string RelayText(const std::map<int, std::vector<std::string>>& relay) {
    json j = json::object();
    for (const auto& [frame, texts] : relay) j[std::to_string(frame)] = texts;
    return j.dump();
}

// The two devices, each a process of its own started fresh. The holder holds D and writes
// the relay frames it played to the file; the follower plays the file's relay frames alone.
constexpr const char* kHolderProcess = "ControlsKeysHolder";

void Print(const KeysRun& run) {
    std::printf("X %.4f %.4f\n", run.startX, run.endX);
    std::fputs(testing_support::HashLines(run.hashes).c_str(), stdout);
    std::fflush(stdout);
}

[[maybe_unused]] const bool kHolderRegistered = testing_support::RegisterSecondProcess(kHolderProcess, [] {
    const KeysRun run = PlayKeys(true);
    const char* path = std::getenv(kRelayFileEnv);
    ASSERT_NE(path, nullptr);
    FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    const std::string text = RelayText(run.relay);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    Print(run);
});

[[maybe_unused]] const bool kFollowerRegistered = testing_support::RegisterSecondProcess(kKeysSecondProcess, [] {
    std::map<int, std::vector<std::string>> relay;
    if (const char* path = std::getenv(kRelayFileEnv)) {
        if (FILE* f = std::fopen(path, "rb")) {
            std::string text;
            char buf[4096];
            while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) text.append(buf, n);
            std::fclose(f);
            const json j = json::parse(text, nullptr, false);
            if (j.is_object())
                for (const auto& [frame, texts] : j.items())
                    relay[std::stoi(frame)] = texts.get<std::vector<std::string>>();
        }
    }
    Print(PlayKeys(false, relay));
});

// The unit's x before and after, as a process printed them.
bool ReadX(const std::string& out, float* startX, float* endX) {
    const auto at = out.find("X ");
    return at != std::string::npos && std::sscanf(out.c_str() + at, "X %f %f", startX, endX) == 2;
}

// A held D in a match is sent as the run command: the unit moves on the device that holds it
// and on one that only gets the relay frames, and the two stay in step frame by frame.
TEST(ControlsKeys, HeldKeysInAMatchReachTheOtherDeviceAsCommands) {
    const std::string path = testing::TempDir() + "controls_keys_relay.json";
    setenv(kRelayFileEnv, path.c_str(), 1);
    int status = 0;
    const std::string holder = testing_support::RunSecondProcess(kHolderProcess, &status);
    ASSERT_EQ(status, 0) << holder;
    const std::string follower = testing_support::RunSecondProcess(kKeysSecondProcess, &status);
    unsetenv(kRelayFileEnv);
    std::remove(path.c_str());
    ASSERT_EQ(status, 0) << follower;

    float aStart = 0, aEnd = 0, bStart = 0, bEnd = 0;
    ASSERT_TRUE(ReadX(holder, &aStart, &aEnd));
    ASSERT_TRUE(ReadX(follower, &bStart, &bEnd));
    EXPECT_GT(aEnd, aStart + 0.2f) << "the unit ran right on the device holding D";
    EXPECT_GT(bEnd, bStart + 0.2f) << "and on the other device";
    const std::string hashes = testing_support::HashLinesIn(holder);
    EXPECT_EQ(std::count(hashes.begin(), hashes.end(), '\n'), kLogicFrames);
    EXPECT_TRUE(hashes == testing_support::HashLinesIn(follower)) << "the two devices went out of step";
}

}  // namespace
