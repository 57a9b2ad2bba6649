// A rewarded video on the local ad network over loopback: the wall time from the request to
// its callback on the main thread, less the video's configured length ("beyond_ms", the
// average over the iterations), with the length it was set to.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "engine/core/main_thread.h"
#include "services/ads/http_rewarded_video.h"
#include "tools/ad_server/ad_server.h"

namespace {

using namespace ardenfall;

void BM_RewardedVideoRequestToCallback(benchmark::State& state) {
    const int lengthMs = static_cast<int>(state.range(0));
    ardenfall_tools::AdServer server{{}};
    server.setVideoLengthMs(lengthMs);
    if (!server.start()) {
        state.SkipWithError("the ad network did not start");
        return;
    }
    HttpRewardedVideo videos(HttpRewardedVideo::Options{server.url()});
    double beyond = 0;
    for (auto _ : state) {
        bool done = false;
        const auto asked = std::chrono::steady_clock::now();
        if (!videos.CreateVideo(110, 1, 0, [&](std::int32_t, std::int32_t) { done = true; }, 0, "", 0)) {
            state.SkipWithError("no video");
            break;
        }
        // The main thread's frames, as the game runs them, at most 1 ms apart.
        while (!done) {
            engine::MainThreadQueue::instance().drain();
            if (!done) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        beyond += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count() - lengthMs;
    }
    state.counters["beyond_ms"] = benchmark::Counter(beyond, benchmark::Counter::kAvgIterations);
    state.counters["video_ms"] = lengthMs;
}
BENCHMARK(BM_RewardedVideoRequestToCallback)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
