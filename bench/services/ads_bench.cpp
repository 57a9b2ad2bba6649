// The ad layer's per-frame cost: one step of the ad controller with all three slots parked
// and waiting for the host (ns per step), and single calls of the ad rules a screen asks
// before it requests an ad (ns per call). Targets: the step 1 us or less, a rule 0.5 us or less.
#include <benchmark/benchmark.h>

#include <spdlog/spdlog.h>

#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "services/ads/advertisement.h"
#include "services/ads/combin_qv_manager.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

namespace {

using namespace ardenfall;
using C = CombinQvManager;

void BM_AdControllerStepThreeParkedSlots(benchmark::State& state) {
    spdlog::set_level(spdlog::level::off);
    engine::ResetAll();
    QvCallback::Reset();
    engine::World world;
    world.makeCurrent();
    QvCallback::CreateQvAdvBg();
    advertisement* ctrl = advertisement::instance;
    advertisement::InnerResultTimeoutSeconds = 1e9f;
    advertisement::VideoResultTimeoutSeconds = 1e9f;
    for (int type : {1, 2, 3}) {
        auto c = std::make_unique<C>();
        c->QvShowtype = type;
        c->QvState = 2;
        c->Groupserialid = type;
        (type == 1 ? ctrl->InnerCombin : type == 2 ? ctrl->VideoCombin : ctrl->BannerCombin) = std::move(c);
    }
    for (auto _ : state) {
        ctrl->Step(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["slots"] = 3;
    state.SetItemsProcessed(state.iterations());
    engine::ResetAll();
    QvCallback::Reset();
}
BENCHMARK(BM_AdControllerStepThreeParkedSlots)->Unit(benchmark::kNanosecond);

// Argument: which rule (0 place kind, 1 tier, 2 review, 3 re-check on vivo, 4 banner form on
// WeChat, 5 battle-end pattern).
void BM_AdRuleCall(benchmark::State& state) {
    spdlog::set_level(spdlog::level::off);
    QvCallback::Reset();
    UserData::Reset();
    UserData::FinishBattleNum = 1;
    const int rule = static_cast<int>(state.range(0));
    QvCallback::platform = rule == 4 ? "WebGL" : "Android";
    QvCallback::Channel = rule == 4 ? "wx" : "vivo";
    C banner;
    banner.QvShowtype = 3;
    banner.ForceBannerMode = false;
    int g = 0;
    for (auto _ : state) {
        switch (rule) {
            case 0: benchmark::DoNotOptimize(C::GetShowAdvtypeForQvVideoInner()); break;
            case 1: benchmark::DoNotOptimize(C::GetHighAdvType()); break;
            case 2: benchmark::DoNotOptimize(C::IsInCheckState()); break;
            case 3: benchmark::DoNotOptimize(C::IsInReCheckState()); break;
            case 4:
                banner.Bannermode = 10;
                C::CheckBannerMode(&banner);
                benchmark::DoNotOptimize(banner.Bannermode);
                break;
            default: benchmark::DoNotOptimize(QvCallback::QvGameEndShow(++g)); break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    QvCallback::platform = "Linux";
    QvCallback::Channel = "";
    QvCallback::Reset();
    UserData::Reset();
}
BENCHMARK(BM_AdRuleCall)->DenseRange(0, 5)->Unit(benchmark::kNanosecond);

}  // namespace
