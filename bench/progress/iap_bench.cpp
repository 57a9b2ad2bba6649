// A paid product bought through the local store server, from the tap to the committed grant:
// the order opened at the store, recorded in the order book (a commit), paid, granted with
// the bought id and the order's mark (one commit). The acknowledgement that follows is not
// timed. The store server runs as its own process on loopback, saving its state file on
// every change, as scripts/play starts it. Target: p99 at most 20 ms (on local disk).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/main_thread.h"
#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "platform/prefs/secret_key.h"
#include "progress/campaign_data.h"
#include "progress/deal_data.h"
#include "progress/global_record.h"
#include "progress/iap.h"
#include "services/qv_callback.h"

namespace {

using namespace ardenfall;
using Clock = std::chrono::steady_clock;

// Starts a store server as a child process, points the billing code at its port and times
// purchases until the grant is reported. The server binary comes from the environment variable,
// else from the path built in, else from a search of PATH. Results arrive through the main-thread
// queue, which the benchmark has to drain itself. Everything lives in one folder per process,
// removed after the server and the stores are gone.
std::string ServerBinary() {
    if (const char* env = std::getenv("ARDENFALL_STORE_SERVER")) return env;
#ifdef ARDENFALL_STORE_SERVER
    return ARDENFALL_STORE_SERVER;
#else
    return "ardenfall-store-server";
#endif
}

// The server process; its port, or 0 when it did not start.
struct Server {
    pid_t pid = -1;
    int port = 0;
    Server(const std::filesystem::path& dir) {
        const std::string catalogue = (dir / "catalogue.json").string();
        // The temporary stream closes at the end of this statement, so the catalogue is complete
        // on disk before the server starts.
        std::ofstream(catalogue)
            << nlohmann::json{{"components",
                               {{{"type", "ShopData"},
                                 {"fields",
                                  {{"inAppPurchaseData", {{{"id", 1}, {"sku", "sku_gems_60"}, {"RbmValue", 6}}}}}}}}}}
                   .dump();
        // These strings own the characters argv points to, so they must live until execvp.
        std::vector<std::string> args = {ServerBinary(),
                                         "--catalogue",
                                         catalogue,
                                         "--state",
                                         (dir / "state.db").string(),
                                         "--port",
                                         "0",
                                         "--payment-gap",
                                         "0",
                                         "--wallet",
                                         "player=1000000000000"};
        int out[2];
        // Returning here leaves port at 0, which the benchmark takes as not started.
        if (pipe(out) != 0) return;
        // Empties the stdio buffers so that the child does not inherit output still waiting to be
        // written.
        std::fflush(nullptr);
        pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            // Reached only when execvp fails. _exit skips the exit handlers and static destructors
            // the child copied from the benchmark.
            _exit(127);
        }
        // The parent must drop its own write end. Otherwise a server that dies before printing
        // would never produce end of file, and the read below would block for good.
        close(out[1]);
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        // A line starting with "store server" and ending in ":4123" gives port 4123. Searching for
        // the last colon lets the address contain others. Any other line leaves the port at 0.
        if (const auto colon = line.rfind(':'); colon != std::string::npos && line.rfind("store server", 0) == 0)
            port = std::stoi(line.substr(colon + 1));
    }
    ~Server() {
        // After a failed fork pid is -1, and kill with -1 would signal every process this user may
        // signal.
        if (pid > 0) {
            kill(pid, SIGKILL);
            // Reaps the child, so it has ended before the folder with its state file is deleted.
            waitpid(pid, nullptr, 0);
        }
    }
};

// Arg 0: the files (the store's state, the game's preferences) in the temp folder on local
// disk; 1: on /dev/shm, which leaves the network, the JSON and SQLite's own work.
void BM_Iap_PurchaseToCommittedGrant(benchmark::State& state) {
    const std::filesystem::path root = state.range(0) == 0 ? std::filesystem::temp_directory_path() : "/dev/shm";
    if (!std::filesystem::exists(root)) {
        state.SkipWithError("no such folder");
        return;
    }
    state.SetLabel(state.range(0) == 0 ? "temp dir" : "/dev/shm");
    const std::filesystem::path dir = root / ("iap_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // Declared first in this block, so it is destroyed last, after the stores, and still
        // before the folder is removed.
        Server server(dir);
        if (server.port == 0) {
            state.SkipWithError("the store server did not start");
            return;
        }
        auto db = platform::PrefsDatabase::open(dir / "prefs.db");
        platform::PreferencesStore plain(db);
        platform::EncryptedStore sealed(db, platform::SecretKey::generate());
        GamePrefs::setStore(&plain);
        GamePrefs::setSealedStore(&sealed);
        ShopData shop;
        InAppPurchaseData product;
        product.id = 1;
        // The id, sku and price repeat the entry written to the server's catalogue; change them
        // together.
        product.sku = "sku_gems_60";
        product.RbmValue = 6;
        product.gems = 60;
        shop.inAppPurchaseData = {product};
        ShopData::Adopt(&shop);
        InAppBilling::Reset();
        InAppBilling::settings.serverUrl = "http://127.0.0.1:" + std::to_string(server.port);
        bool granted = false;
        // Sets the flag the timed wait polls. With any other outcome the flag stays false and that
        // wait runs to its ten-second limit.
        InAppBilling::PurchaseEnded.add([&](PurchaseOutcome outcome, const std::string&) {
            granted = outcome == PurchaseOutcome::GRANTED;
            if (outcome != PurchaseOutcome::GRANTED) state.SkipWithError("a purchase was not granted");
        });
        std::vector<double> ms;
        // Runs queued main-thread work until the condition holds or ten seconds pass. It does not
        // tell the caller which of the two happened.
        auto pump = [](auto done) {
            const auto limit = Clock::now() + std::chrono::seconds(10);
            while (!done() && Clock::now() < limit) {
                engine::MainThreadQueue::instance().drain();
                std::this_thread::yield();
            }
        };
        for (auto _ : state) {
            // Must be cleared before the purchase, or the previous round's grant would end the
            // wait at once.
            granted = false;
            const auto start = Clock::now();
            InAppBilling::Purchase("sku_gems_60", 0);
            pump([&] { return granted; });
            const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // The library expects seconds: 4 ms is passed as 0.004.
            state.SetIterationTime(took / 1000.0);
            ms.push_back(took);
            // Lets the remaining requests finish outside the measured time, so they do not run
            // into the next purchase.
            pump([] { return InAppBilling::RequestsInFlight() == 0; });
        }
        std::sort(ms.begin(), ms.end());
        if (!ms.empty()) {
            state.counters["p50_ms"] = ms[ms.size() / 2];
            // With 400 samples this is index 396, leaving three slower purchases above it.
            state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
            state.counters["target_p99_ms"] = 20;
        }
        InAppBilling::Reset();
        DealData::Reset();
        ShopSaveData::Reset();
        CampaignData::Reset();
        GlobalData::Forget();
        // The shop and both stores are locals of this block, so the global pointers to them are
        // cleared while they still exist.
        ShopData::Adopt(nullptr);
        GamePrefs::setStore(nullptr);
        GamePrefs::setSealedStore(nullptr);
    }
    std::filesystem::remove_all(dir);
}
// Manual time makes the library use the value set in each round instead of its own clock. The
// fixed count gives the percentiles the same number of samples on every run.
BENCHMARK(BM_Iap_PurchaseToCommittedGrant)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);

}  // namespace
