// The lobby's card lists and replay sharing. Build frames run headless over the build's staged
// content in the MatchCards scene: every rank reward card and achievement card made afresh
// (30 + 50 of them, about 10 in view), or 50 replay entries, then one drawn frame. Sharing
// compresses a ten-minute record (12,000 logic frames, a command every fifth) into its chat
// message; the refusals read a message past the size cap, and one that inflates past the
// record cap (stopped at the cap, never inflated whole). Figures are wall time per operation;
// the labels name what was made and the message size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "battle/core/match/fight_back.h"
#include "battle/core/match/fight_back_list.h"
#include "bench/support/headless_game.h"
#include "engine/core/object.h"
#include "frontend/scene_change.h"
#include "online/lobby/match_cards_panel.h"
#include "online/lobby/match_fight_back.h"
#include "online/profile/match_data.h"
#include "platform/compress/text_compression.h"

namespace {

using namespace ardenfall;
using lobby::FightBackShare;
using lobby::MatchCardsPanel;

// The game with its records (and replays) in a database of its own.
struct CardsGame : bench_support::OwnRecordsGame {
    CardsGame() : bench_support::OwnRecordsGame("ardenfall-bench-lobby-cards", true) {}
    MatchCardsPanel* open() {
        if (reach("MainMenu", 20000) < 0) return nullptr;
        steps(120);
        ChangeSceneThroughOverlay("MatchCards");
        if (reach("MatchCards") < 0) return nullptr;
        steps(30);
        return engine::Object::findObjectOfType<MatchCardsPanel>(true);
    }
};

FightBack TenMinuteRecord(const std::string& id) {
    FightBack record;
    record.id = id;
    record.gameTime = 600;
    record.p1 = {{"name", "Ash"}, {"score", 1200}};
    record.p2 = {{"name", "Birch"}, {"score", 1180}};
    for (std::int32_t frame = 0; frame < 12000; frame += 5)
        record.AddData(frame, {R"({"HandType":0,"Team":1,"teamPlayerId":1,"UnitType":6})"});
    return record;
}

// Arg 0: the lists made and a frame updated and laid out, its draw list made but not
// rasterised; 1: the same frame rasterised by the headless software device (its fill rate,
// which a GPU takes over in the game, is most of that figure); 2: the lists alone.
void BM_RewardCardsBuildFrame(benchmark::State& state) {
    const auto part = state.range(0);
    CardsGame game;
    MatchData::Instance().maxScore = 1000;
    MatchCardsPanel* panel = game.open();
    if (!panel) return state.SkipWithError("the MatchCards scene did not open");
    game.render->setDrawing(part == 1);
    for (auto _ : state) {
        panel->BuildRewards();
        panel->BuildAchievements();
        if (part != 2) game.step();
    }
    game.render->setDrawing(true);
    const char* what[] = {" and a frame (update)", " and a frame (software raster)", ", made"};
    state.SetLabel(std::to_string(panel->rewards.size()) + " reward + " + std::to_string(panel->achievements.size()) +
                   " achievement cards" + what[part]);
}
BENCHMARK(BM_RewardCardsBuildFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

// Arg 0: the rows and an updated frame; 1: rasterised as above.
void BM_ReplayRowsBuildFrame(benchmark::State& state) {
    CardsGame game;
    if (!game.open()) return state.SkipWithError("the MatchCards scene did not open");
    // The replays live in the game's preferences, as the app's start connects them.
    FightBack::store = game.prefs.get();
    auto clockAt = std::chrono::system_clock::now();
    for (int i = 0; i < 50; ++i) {
        FightBack::clock = [at = clockAt + std::chrono::seconds(i)] { return at; };
        FightBack record;
        record.id = "bench" + std::to_string(i);
        record.gameTime = 300;
        record.SaveData();
    }
    FightBack::clock = nullptr;
    auto* panel = engine::Object::findObjectOfType<MatchCardsPanel>(true);
    game.render->setDrawing(state.range(0) == 1);
    for (auto _ : state) {
        panel->BuildReplays();
        game.step();
    }
    game.render->setDrawing(true);
    state.SetLabel(std::to_string(panel->replays.size()) + " replay rows and a frame" +
                   (state.range(0) == 1 ? " (software raster)" : " (update)"));
    FightBack::store = nullptr;
}
BENCHMARK(BM_ReplayRowsBuildFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

void BM_ShareTenMinuteReplay(benchmark::State& state) {
    const std::string text = TenMinuteRecord("share").ToText();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string message = FightBackShare::Message(FightBackShare::Compress(text), "");
        bytes = message.size();
        benchmark::DoNotOptimize(message.data());
    }
    state.SetLabel("record " + std::to_string(text.size()) + " B -> message " + std::to_string(bytes) + " B (cap " +
                   std::to_string(FightBackShare::kMaxMessageBytes) + ")");
}
BENCHMARK(BM_ShareTenMinuteReplay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_RefuseOversizedShare(benchmark::State& state) {
    const bool bomb = state.range(0) != 0;
    // Past the message cap, or within it but inflating far past the record cap.
    const std::string info = bomb ? platform::compressToText(std::string(64u << 20, ' '))
                                  : std::string(FightBackShare::kMaxMessageBytes + 1, 'A');
    const std::string message = R"({"msg":{"type":"fightBack","info":")" + info + R"("}})";
    for (auto _ : state) {
        auto read = FightBackShare::Read(message);
        if (read.record) return state.SkipWithError("the share was not refused");
    }
    state.SetLabel(std::string(bomb ? "a 64 MiB bomb in " : "past the cap: ") + std::to_string(message.size()) + " B");
}
BENCHMARK(BM_RefuseOversizedShare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
