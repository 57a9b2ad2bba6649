// Laying out a parked banner: its background at the place, the host's rectangle, the close
// button's corner, size and position (µs per layout, one canvas layout included). Target 50 µs or less.
#include <benchmark/benchmark.h>

#include <memory>

#include <spdlog/spdlog.h>

#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "services/ads/advertisement.h"
#include "services/ads/combin_qv_manager.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

namespace {

using namespace ardenfall;

// Argument: the place (139 top right with the close button, 115 the stand background, 9 style 0).
void BM_InitBannerTypeBg(benchmark::State& state) {
    spdlog::set_level(spdlog::level::off);
    engine::ResetAll();
    QvCallback::Reset();
    UserData::Reset();
    QvCallback::platform = "WebGL";
    QvCallback::Channel = "wx";
    engine::World world;
    world.makeCurrent();
    QvCallback::CreateQvAdvBg();
    advertisement* ctrl = advertisement::instance;
    auto c = std::make_unique<CombinQvManager>();
    c->QvShowtype = 3;
    c->Placeid = static_cast<std::int32_t>(state.range(0));
    c->Bannermode = 10;
    ctrl->BannerCombin = std::move(c);
    for (auto _ : state) {
        ctrl->InitBannerTypeBg();
        benchmark::DoNotOptimize(ctrl->BannerCombin->PlaceRect);
    }
    state.counters["place"] = static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations());
    ctrl->BannerCombin.reset();
    engine::ResetAll();
    QvCallback::platform = "Linux";
    QvCallback::Channel = "";
    QvCallback::Reset();
}
BENCHMARK(BM_InitBannerTypeBg)->Arg(139)->Arg(115)->Arg(9)->Unit(benchmark::kMicrosecond);

}  // namespace
