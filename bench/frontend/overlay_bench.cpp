// The loading overlay's own work in one frame while a scene waits for its steps (the real
// overlay template with its miner), and one tap handed through a see-through layer to the
// controls of three canvases under it (50 hits in all).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "frontend/loading_screen.h"
#include "frontend/pointer_behaviours.h"
#include "frontend/register_frontend.h"

namespace {

using namespace ardenfall;

std::string readTemplate(const std::string& relative) {
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_OverlayFrameWhileWaitingForSteps(benchmark::State& state) {
    RegisterFrontendComponents();
    engine::World world;
    world.makeCurrent();
    engine::TemplateLibrary library;
    library.addText(LoadingScreen::kTemplateAddress, readTemplate("LoadingScreen.template"));
    auto overlayTemplate = library.get(LoadingScreen::kTemplateAddress);
    if (!overlayTemplate) {
        state.SkipWithError("no overlay template");
        return;
    }
    auto* overlay = engine::Object::instantiate(**overlayTemplate).getComponent<LoadingScreen>();
    overlay->showMinerLoadingForLongerLoadTimes = true;
    overlay->inLoading = true;
    overlay->custom_totalStep = 2;
    // A battle scene built and let in, waiting for its own step.
    LoadingScreen::loadingAsyncOperation = std::make_shared<engine::SceneLoadOperation>();
    overlay->isResetTime = world.time().unscaledTime();
    for (auto _ : state) {
        overlay->update();
        benchmark::DoNotOptimize(overlay->custom_currentStep);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = overlay frames");
    LoadingScreen::loadingAsyncOperation = nullptr;
}
BENCHMARK(BM_OverlayFrameWhileWaitingForSteps)->Unit(benchmark::kNanosecond);

void BM_PassthroughClickThreeRaycasters50Hits(benchmark::State& state) {
    std::unique_ptr<engine::ui::Canvas> canvases[3];
    PassthroughRouter router;
    int clicks = 0;
    const int perCanvas[3] = {17, 17, 16};
    for (int c = 0; c < 3; ++c) {
        canvases[c] = std::make_unique<engine::ui::Canvas>();
        canvases[c]->sortingOrder = c;
        for (int i = 0; i < perCanvas[c]; ++i) {
            // Every third hit is a button; the others are plain targets stacked over the point.
            engine::ui::Widget* w = nullptr;
            if (i % 3 == 0) {
                auto& b = canvases[c]->add<engine::ui::Button>("B" + std::to_string(i));
                b.onClick.push_back([&clicks] { ++clicks; });
                w = &b;
            } else {
                w = &canvases[c]->add<engine::ui::Widget>("W" + std::to_string(i));
            }
            w->raycastTarget = true;
            w->rect.sizeDelta = {400, 400};
        }
        canvases[c]->layoutAll();
        router.raycasters.push_back(canvases[c].get());
    }
    engine::ui::PointerEventData data;
    data.position = {640, 360};
    const auto hits = router.CollectHits(data.position).size();
    if (hits != 50) {
        state.SkipWithError(("expected 50 hits, got " + std::to_string(hits)).c_str());
        return;
    }
    for (auto _ : state) {
        router.OnPointerClick(data);
        benchmark::DoNotOptimize(clicks);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hits"] = static_cast<double>(hits);
    state.SetLabel("items = click events");
}
BENCHMARK(BM_PassthroughClickThreeRaycasters50Hits)->Unit(benchmark::kMicrosecond);

}  // namespace
