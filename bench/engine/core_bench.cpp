// Engine core figures: per-frame dispatch, template instancing, and a frame with many
// pending delayed calls and live routines.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"

namespace {

// The update is one multiply and add with a constant step, so the time measured is mostly that of
// the dispatch.
struct Mover : engine::Component {
    float x = 0.0f;
    float speed = 1.0f;
    void update() override { x += speed * 0.016f; }
};

// Holds an int, a float, a vector and a string. The bench template sets only health and offset;
// armour and label keep these defaults.
struct Stats : engine::Component {
    int health = 100;
    float armour = 0.5f;
    engine::Vec3 offset{};
    std::string label = "unit";
};

// The names given here must match the type and field names in benchTemplate. Mover's x is not
// registered, so a template has no name to set it by.
void registerBenchComponents() {
    auto& r = engine::ComponentRegistry::instance();
    r.add<Mover>("BenchMover").field("speed", &Mover::speed);
    r.add<Stats>("BenchStats")
        .field("health", &Stats::health)
        .field("armour", &Stats::armour)
        .field("offset", &Stats::offset)
        .field("label", &Stats::label);
}

// 100,000 components taking the per-frame call: the whole frame, divided per call.
void BM_FrameDispatch100k(benchmark::State& state) {
    engine::World world;
    // With steps of 0.016 s, a fixed step of 10 s falls due only once in 625 frames.
    world.time().setFixedDeltaTime(10.0f);  // frame calls only
    constexpr int kObjects = 25000, kPerObject = 4;
    for (int i = 0; i < kObjects; ++i) {
        engine::Object& o = world.createObject("o");
        for (int k = 0; k < kPerObject; ++k) o.addComponent<Mover>();
    }
    world.step(0.016f);  // starts everything
    for (auto _ : state) world.step(0.016f);
    state.counters["calls"] = kObjects * kPerObject;
    // The flags multiply by the iterations, divide by the time and invert, which gives seconds per
    // call. A frame of 1 ms over 100,000 calls yields 1e-8, printed as 10n.
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(kObjects * kPerObject),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch100k)->Unit(benchmark::kMillisecond);

nlohmann::json benchTemplate() {
    // 1 root + 29 children over three levels = 30 objects, 2 components each = 60.
    auto node = [](const std::string& name) {
        // In nlohmann's brace form, a list made up only of pairs that begin with a string becomes
        // an object, and other lists become arrays. So position is an array of three numbers and
        // components an array of two objects; one brace more or less changes the shape.
        return nlohmann::json{{"name", name},
                              {"position", {1, 2, 0}},
                              {"components",
                               {{{"type", "BenchMover"}, {"fields", {{"speed", 2.0}}}},
                                {{"type", "BenchStats"}, {"fields", {{"health", 40}, {"offset", {0, 1, 0}}}}}}}};
    };
    nlohmann::json root = node("Root");
    root["children"] = nlohmann::json::array();
    for (int a = 0; a < 4; ++a) {
        nlohmann::json mid = node("Part" + std::to_string(a));
        mid["children"] = nlohmann::json::array();
        for (int b = 0; b < 6; ++b) mid["children"].push_back(node("Bit" + std::to_string(b)));
        root["children"].push_back(mid);
    }
    root["children"].push_back(node("Extra"));
    return root;  // 1 + 4 + 24 + 1 = 30 objects, 60 components
}

void BM_InstantiateTemplate30x60(benchmark::State& state) {
    registerBenchComponents();
    nlohmann::json doc = benchTemplate();
    auto t = engine::Template::fromJson(doc, "bench");
    if (!t) {
        state.SkipWithError(t.error().c_str());
        return;
    }
    engine::World world;
    std::vector<engine::Object*> made;
    // Room for a full batch, so push_back does not reallocate inside the timed part.
    made.reserve(1024);
    for (auto _ : state) {
        made.push_back(&world.instantiate(**t));
        // Instances are destroyed in batches of 1024 (30,720 objects) with the timer stopped. This
        // bounds the world's size and spreads the cost of pausing over many iterations.
        if (made.size() == 1024) {
            state.PauseTiming();
            for (auto* o : made) world.destroyImmediate(*o);
            made.clear();
            world.step(0.0f);
            state.ResumeTiming();
        }
    }
    // Objects per live instance: 10 instances with 300 objects give 30. The max avoids a division
    // by zero when the run ends just as a batch was cleared.
    state.counters["objects"] = static_cast<double>(world.objectCount() / std::max<std::size_t>(1, made.size()));
}
BENCHMARK(BM_InstantiateTemplate30x60)->Unit(benchmark::kMicrosecond);

struct Waiter : engine::Component {
    int ticks = 0;
    // The loop has no exit, so the routine stays live for the whole run and gives up control once
    // per pass at the co_await.
    engine::Routine loop() {
        while (true) {
            ++ticks;
            co_await engine::WaitFrame{};
        }
    }
    void Later() { ++ticks; }
};

void BM_FrameWith10kDelayedCalls1kRoutines(benchmark::State& state) {
    // invoke finds its target by name, so Later has to be registered before the calls are queued.
    engine::ComponentRegistry::instance().add<Waiter>("BenchWaiter").method("Later", &Waiter::Later);
    engine::World world;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 1000; ++i) waiters.push_back(&world.createObject("w").addComponent<Waiter>());
    // Each waiter gets ten calls. The earliest is due after 1,000,000 s, or 62.5 million frames of
    // 0.016 s, so the calls stay pending and the frame pays only for holding them.
    for (int i = 0; i < 10000; ++i) waiters[i % 1000]->invoke("Later", 1.0e6f + static_cast<float>(i));
    for (Waiter* w : waiters) w->startRoutine(w->loop());
    // An untimed first frame keeps the start-up of components and routines out of the figure.
    world.step(0.016f);
    for (auto _ : state) world.step(0.016f);
}
BENCHMARK(BM_FrameWith10kDelayedCalls1kRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
