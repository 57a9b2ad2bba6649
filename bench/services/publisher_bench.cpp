// The publisher layer's paths: an HTTPS request to our publisher server on loopback from its
// start to its reply handler (reused connection, and a new TLS connection each time; p50/p99
// in ms), 200 event reports started in one frame (main-thread ms of that frame and ms until
// all are answered), ReportData's main-thread cost, "ShowPurchase" to the delivered
// "SavePurchaseData" through the host stand-in (frames of 16 ms), and the parse of a
// 12-field server ad configuration with 10 promotion entries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <spdlog/spdlog.h>

#include "engine/core/main_thread.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "platform/net/http_service.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "platform/settings/settings.h"
#include "services/host_link.h"
#include "services/http_client.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "tools/host_standin/host_standin.h"
#include "tools/publisher_server/publisher_server.h"

namespace {

using namespace ardenfall;
using ardenfall_tools::PublisherServer;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes the values by copy, so sorting leaves the caller's order alone. The counter named by what
// receives the number of samples, and unit becomes the suffix of the percentile names, as in
// "p50_frames". With no values it adds no counters.
void Percentiles(benchmark::State& state, std::vector<double> values, const char* what,
                 const std::string& unit = "ms") {
    std::sort(values.begin(), values.end());
    if (values.empty()) return;
    std::string p50 = "p50_", p99 = "p99_";
    p50 += unit;
    p99 += unit;
    state.counters[p50] = values[values.size() / 2];
    // Whole-number index into the sorted values: 500 samples give 495, but 30 give 29, the last
    // one, so for small runs this is simply the maximum.
    state.counters[p99] = values[std::min(values.size() - 1, values.size() * 99 / 100)];
    state.counters[what] = static_cast<double>(values.size());
}

// The publisher server, the user record in a temporary store and the publisher objects.
class Publisher {
public:
    // The order carries dependencies: the server starts first because the client's endpoints and
    // CA file are read from it, and the preferences store is installed before UserData::Load. A
    // failed start does not stop the constructor, so each benchmark checks ok before it goes on.
    Publisher() : file_(std::filesystem::temp_directory_path() / ("bench_publisher_" + std::to_string(::getpid()) + ".db")) {
        spdlog::set_level(spdlog::level::warn);
        engine::ResetAll();
        server = std::make_unique<PublisherServer>(PublisherServer::Options{});
        ok = server->start();
        prefs_ = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file_));
        GamePrefs::setStore(prefs_.get());
        HttpClient::Endpoints e;
        // All four bases point at the one local server, so reports, partner and game calls alike
        // stay on loopback.
        e.reportBase = e.partnerBase = e.gameBase = e.rootBase = "https://" + server->hostSetting();
        e.caFile = server->caFile();
        e.maxConnections = 16;
        HttpClient::Configure(e);
        world.makeCurrent();
        QvCallback::InitQvPrefab();
        UserData::Load();
    }
    ~Publisher() {
        // Tears down in reverse: engine state is reset while the server and the store still exist,
        // then the server goes, and the store is withdrawn from GamePrefs before it is freed. The
        // world, declared first, is destroyed last.
        engine::ResetAll();
        server.reset();
        GamePrefs::setStore(nullptr);
        prefs_.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_.string() + suffix);
        spdlog::set_level(spdlog::level::info);
    }
    // Runs the work queued for the main thread. No frames run in most of these benchmarks, so a
    // loop that waits for replies has to call this itself or it would wait forever.
    void Drain() { engine::MainThreadQueue::instance().drain(); }
    engine::World world;
    std::unique_ptr<PublisherServer> server;
    bool ok = false;

private:
    std::filesystem::path file_;
    std::unique_ptr<platform::PreferencesStore> prefs_;
};

// Uses an HttpService of its own, so the figure is the bare request without the report layer above
// it. Both variants share this code and differ only in one header.
void RequestLatency(benchmark::State& state, bool newConnection) {
    Publisher p;
    if (!p.ok) return state.SkipWithError("the publisher server did not start");
    platform::HttpClientOptions o;
    o.caFile = p.server->caFile();
    platform::HttpService http(o);
    const std::string url = "https://" + p.server->hostSetting() +
                            "/ardenfall/ardenfall.php?type=action&action=1&id=1&system=881&remark=0&scene=1089&query=0";
    platform::HttpFields headers;
    // In HTTP/1.1 this header asks for the connection to be closed after the reply, so the next
    // request has to connect and shake hands again.
    if (newConnection) headers.push_back({"Connection", "close"});
    std::vector<double> ms;
    for (auto _ : state) {
        bool done = false;
        const auto t0 = Clock::now();
        Clock::time_point t1;
        // The handler writes to locals of this iteration by reference, so the iteration must not
        // end before done is set; the wait below ensures that. It drains without sleeping, as a
        // sleep would delay the handler and lengthen the measured time.
        http.get(url, [&](const platform::HttpResponse&) {
            t1 = Clock::now();
            done = true;
        }, headers);
        while (!done) p.Drain();
        ms.push_back(Ms(t1 - t0));
    }
    Percentiles(state, ms, "requests");
    // Shows whether the variant did what its name says: few connections when they are reused,
    // about one per request when they are closed.
    state.counters["connections"] = p.server->connections();
}

void BM_PublisherHttpsReusedConnection(benchmark::State& state) { RequestLatency(state, false); }
BENCHMARK(BM_PublisherHttpsReusedConnection)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(500);

void BM_PublisherHttpsNewTlsConnection(benchmark::State& state) { RequestLatency(state, true); }
BENCHMARK(BM_PublisherHttpsNewTlsConnection)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);

// Takes two times from the same start: the first ends when all 200 reports have been started, the
// second when none is in flight any more, so the second includes the first.
void BM_TwoHundredReportsInOneFrame(benchmark::State& state) {
    Publisher p;
    if (!p.ok) return state.SkipWithError("the publisher server did not start");
    std::vector<double> frame, answered;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 200; ++i) QvCallback::ReportData(60000, true, 0, true, std::to_string(i));
        frame.push_back(Ms(Clock::now() - t0));
        while (HttpClient::InFlight() > 0) {
            p.Drain();
            // The pause leaves the processor to the server and the network threads. It also limits
            // the precision of the answered time to roughly its own length.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        answered.push_back(Ms(Clock::now() - t0));
    }
    std::sort(frame.begin(), frame.end());
    std::sort(answered.begin(), answered.end());
    // The ten fixed iterations leave ten values, so index 5 picks the sixth smallest. Indexing and
    // back() need at least one iteration.
    state.counters["frame_main_thread_ms_p50"] = frame[frame.size() / 2];
    state.counters["all_answered_ms_p50"] = answered[answered.size() / 2];
    state.counters["all_answered_ms_max"] = answered.back();
    state.counters["reports_per_round"] = 200;
}
BENCHMARK(BM_TwoHundredReportsInOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_ReportDataMainThread(benchmark::State& state) {
    Publisher p;
    if (!p.ok) return state.SkipWithError("the publisher server did not start");
    int n = 0;
    for (auto _ : state) {
        QvCallback::ReportData(60000, true, 0, true, "");
        // Every hundredth report waits, with the timer paused, until all are answered. This bounds
        // the backlog without counting the network's time; the last wait after the loop leaves
        // nothing in flight when the publisher is torn down.
        if (++n % 100 == 0) {
            state.PauseTiming();
            while (HttpClient::InFlight() > 0) p.Drain();
            state.ResumeTiming();
        }
    }
    while (HttpClient::InFlight() > 0) p.Drain();
    state.counters["reports"] = n;
}
BENCHMARK(BM_ReportDataMainThread)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_ShowPurchaseToDeliveryFrames(benchmark::State& state) {
    Publisher p;
    if (!p.ok) return state.SkipWithError("the publisher server did not start");
    ardenfall_tools::HostStandin::Options o;
    o.pairingToken = "bench-token";
    o.log = [](const std::string&) {};
    ardenfall_tools::HostStandin standin(o);
    if (!standin.start()) return state.SkipWithError("the stand-in did not start");
    platform::Settings settings;
    settings.host.mode = "channel-sdk";
    settings.host.address = standin.address();
    settings.host.pairingToken = platform::Secret("bench-token");
    HostLink::Install(settings);
    QvCallback::platform = "Android";
    int delivered = 0;
    QvCallback::purchaseHooks.priceOf = [](std::int32_t) { return std::optional<float>(6.0f); };
    // The delivery is counted here; the loop below compares the count with its value before the
    // purchase to see that the goods arrived.
    QvCallback::purchaseHooks.grant = [&](const std::string&, std::int32_t) { ++delivered; };
    std::vector<double> frames;
    for (auto _ : state) {
        // Each round starts with the flag down, whatever the previous purchase left behind.
        QvCallback::IsPurchaseing = false;
        const int before = delivered;
        QvCallback::ShowPurchase(-1, "5", 4, "6");
        int n = 0;
        // The limit of 600 frames is about 9.6 seconds at 16 ms each. A purchase not delivered by
        // then is recorded as 600 frames rather than hanging the run.
        while (delivered == before && n < 600) {
            // A frame of 16 ms: its step, then the rest of the frame's time.
            const auto end = Clock::now() + std::chrono::milliseconds(16);
            p.world.step(1.0f / 60.0f);
            ++n;
            // Leaves before the sleep, so the rest of the delivering frame is not added to the
            // wall time. That frame is already counted: delivery during the first step gives 1.
            if (delivered != before) break;
            std::this_thread::sleep_until(end);
        }
        frames.push_back(n);
    }
    // Percentiles sorts its own copy, so frames is still in order of purchase here and is sorted
    // again for its maximum.
    Percentiles(state, frames, "purchases", "frames");
    std::sort(frames.begin(), frames.end());
    state.counters["frames_max"] = frames.back();
    HostLink::Uninstall();
    QvCallback::platform = "Linux";
}
BENCHMARK(BM_ShowPurchaseToDeliveryFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

void BM_ParseQvConfData12Fields10Entries(benchmark::State& state) {
    spdlog::set_level(spdlog::level::off);
    // Eleven fields, each closed by '|'; the entries appended below form the twelfth.
    std::string text = "90156532|tt|#1095|a|b|c|7|180|50|1,2,3,4|5,6,7,8|";
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        // '@' goes between entries only, so the text has no empty first entry. It begins "wx0#Game
        // 0#tip#0@wx1#Game 1#tip#1".
        if (i) text += '@';
        text += "wx";
        text += n;
        text += "#Game ";
        text += n;
        text += "#tip#";
        text += n;
    }
    for (auto _ : state) {
        QvCallback::ParseQvConfData(text);
        benchmark::DoNotOptimize(QvCallback::JumpGameInfoList);
    }
    state.counters["fields"] = 12;
    state.counters["entries"] = 10;
    // The parse fills static state, which is cleared so that later benchmarks do not start with
    // these entries.
    QvCallback::Reset();
    UserData::Reset();
    spdlog::set_level(spdlog::level::info);
}
BENCHMARK(BM_ParseQvConfData12Fields10Entries)->Unit(benchmark::kMicrosecond);

}  // namespace
