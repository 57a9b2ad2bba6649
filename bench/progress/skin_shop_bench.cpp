// The skin shop, headless over the build's staged content with its records in a preferences
// database of the benchmark's own: one kind switch (the kind's cards laid out by price, the
// selected card's panel and parts preview, and every preview figure dressed again). Reports
// wall time per switch, with the cards and preview figures each switch fills as counters.
#include <memory>

#include <benchmark/benchmark.h>

#include "battle/core/units/unit_skeleton.h"
#include "bench/support/headless_game.h"
#include "engine/ui/button.h"
#include "frontend/scene_change.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "progress/screens/skin_shop.h"
#include "tests/platform/temp_dir.h"

namespace {

using namespace ardenfall;

struct SkinShopGame : bench_support::OwnRecordsGame {
    SkinShopGame() : OwnRecordsGame("ardenfall-bench-skinshop", false) {}
    SkinShop* open() {
        if (reach("MainMenu", 20000) < 0) return nullptr;
        steps(120);
        ChangeSceneThroughOverlay(SkinShop::kScene);
        if (reach(SkinShop::kScene) < 0) return nullptr;
        steps(2);
        const auto shops = world.findObjectsOfType<SkinShop>();
        return shops.empty() ? nullptr : shops.front();
    }
};

void BM_SkinShopKindSwitch(benchmark::State& state) {
    SkinShopGame game;
    SkinShop* shop = game.open();
    if (!shop) {
        state.SkipWithError("the skin shop did not open");
        return;
    }
    shop->SelectUnit(SkinShop::units[0]);
    if (!shop->selectedSkinPanel.selectedSkin) {
        state.SkipWithError("the skin shop lists no skins");
        return;
    }
    std::size_t k = 0;
    for (auto _ : state) {
        shop->SelectUnit(SkinShop::units[k]);
        k = (k + 1) % SkinShop::units.size();
    }
    std::size_t previews = shop->_unitDisplays.size() + (shop->_statueDisplay ? 1 : 0);
    // Figures a switch really dresses: a skeleton and the kind's template to dress it by.
    std::size_t dressed = 0;
    for (const UnitSkinDisplay* d : shop->_unitDisplays)
        dressed += d->skeleton && d->skeleton->hasSkeleton() && AssetCache::GetUnitPrefab(d->unitType) ? 1 : 0;
    state.counters["figures_dressed"] = static_cast<double>(dressed);
    std::size_t shown = 0;
    for (const SkinCard& c : shop->_skinCards) shown += c.button && c.button->active ? 1 : 0;
    state.counters["cards"] = static_cast<double>(shop->_skinCards.size());
    state.counters["cards_shown_last"] = static_cast<double>(shown);
    state.counters["previews"] = static_cast<double>(previews);
}
BENCHMARK(BM_SkinShopKindSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
