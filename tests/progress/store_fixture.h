#pragma once
// The local store server as a real process for the purchase tests: started on a free
// loopback port with a catalogue and a state file of the test's own, killed or restarted on
// the same state, and asked over HTTP as the game asks it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/main_thread.h"
#include "platform/net/http_service.h"

namespace store_test {

using Json = nlohmann::json;

inline std::string ServerBinary() {
    if (const char* env = std::getenv("ARDENFALL_STORE_SERVER")) return env;
#ifdef ARDENFALL_STORE_SERVER
    return ARDENFALL_STORE_SERVER;
#else
    // Beside the tests in the same build tree.
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path().parent_path().parent_path() / "tools/store_server/ardenfall-store-server").string();
#endif
}

// Runs the main-thread queue as frames would until `done` (bounded, so a broken case fails
// instead of hanging).
template <class Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::MainThreadQueue::instance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine::MainThreadQueue::instance().drain();
    return true;
}

struct Reply {
    long status = 0;
    Json body;
    std::string error;
};

// One request, waited for. The HTTP worker lives only for the call, so no thread is left
// running when a test forks.
inline Reply Call(const std::string& url, platform::HttpMethod method, const std::string& path,
                  const std::string& body = "", const std::string& controlToken = "") {
    platform::HttpService http;
    platform::HttpRequest request;
    request.method = method;
    request.url = url + path;
    request.body = body;
    request.headers = {{"Content-Type", "application/json"}};
    if (!controlToken.empty()) request.headers.emplace_back("X-Control-Token", controlToken);
    request.timeoutMs = 10000;
    auto op = http.send(request);
    PumpUntil([&] { return op->isDone(); });
    Reply reply;
    reply.status = op->response().status;
    reply.error = op->response().error;
    reply.body = Json::parse(op->response().text, nullptr, false);
    return reply;
}

class StoreServerProcess {
public:
    struct Product {
        int id;
        std::string sku;
        double price;
        double offPrice;
        bool onetime;
    };

    StoreServerProcess(std::filesystem::path dir, std::vector<Product> products) : dir_(std::move(dir)) {
        std::filesystem::create_directories(dir_);
        Json list = Json::array();
        for (const Product& p : products)
            list.push_back({{"id", p.id},
                            {"sku", p.sku},
                            {"RbmValue", p.price},
                            {"OffRbmValue", p.offPrice},
                            {"IsOnetime", p.onetime}});
        std::ofstream(catalogue()) << Json{{"name", "ShopData"},
                                           {"components",
                                            {{{"type", "ShopData"}, {"fields", {{"inAppPurchaseData", list}}}}}}}
                                          .dump();
    }
    ~StoreServerProcess() { Kill(); }

    std::string catalogue() const { return (dir_ / "catalogue.json").string(); }
    std::string state() const { return (dir_ / "store_state.db").string(); }
    std::string tokenFile() const { return (dir_ / "control.token").string(); }

    // Starts the server; the port it printed is kept. Extra options go after the usual ones.
    bool Start(std::vector<std::string> extra = {}) {
        int out[2];
        if (pipe(out) != 0) return false;
        std::vector<std::string> args = {
            ServerBinary(), "--catalogue",   catalogue(), "--state",  state(),         "--port", "0",
            "--wallet",     "player=100000", "--wallet",  "poor=100", "--payment-gap", "0",
            "--control-token-file", tokenFile()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        const auto colon = line.rfind(':');
        if (line.rfind("store server listening on ", 0) != 0 || colon == std::string::npos) {
            ADD_FAILURE() << "the store server (" << args[0] << ") did not start: \"" << line << "\"";
            Kill();
            return false;
        }
        port_ = std::stoi(line.substr(colon + 1));
        std::ifstream token(tokenFile());
        std::getline(token, token_);
        return true;
    }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Waits for the server to end by itself; its exit status, or -1.
    int WaitForExit() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    Reply Get(const std::string& path) const { return Call(url(), platform::HttpMethod::Get, path); }
    Reply Post(const std::string& path, const Json& body) const {
        return Call(url(), platform::HttpMethod::Post, path, body.dump());
    }
    Reply PostText(const std::string& path, const std::string& body) const {
        return Call(url(), platform::HttpMethod::Post, path, body);
    }
    // A control route, with this run's token.
    Reply Control(const std::string& path, const std::string& body) const {
        return Call(url(), platform::HttpMethod::Post, path, body, token_);
    }
    void Mode(const std::string& mode, int delayMs = 0) const {
        const Reply r = Control("/control", Json{{"mode", mode}, {"delayMs", delayMs}}.dump());
        ASSERT_EQ(r.status, 200) << r.body.dump();
    }
    // The wallet's unacknowledged orders.
    Json Open(const std::string& wallet = "player") const { return Get("/orders?wallet=" + wallet).body["orders"]; }
    std::int64_t Balance(const std::string& wallet = "player") const {
        return Get("/orders?wallet=" + wallet).body.value("balance", std::int64_t{-1});
    }

private:
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string token_;
};

}  // namespace store_test
