// relay_load: starts the relay (ardenfall-relay-server) as its own process and plays rooms of
// two simulated clients against it: each sends commands at a Poisson rate, a burst in one
// frame now and then and a control text every few seconds. It checks that every client
// gets frames 1..N once, in order, alike for both members; every command exactly once,
// stamped with its sender, no later than the frame after the one open at its sending; and
// no refusal. With --drop-every (the soak) one client after another is cut, reconnects with its
// session token and catches up by a frame reset, and must still see every frame once.
// Reports frames, commands, send -> receipt latency (p50/p99), the relay's CPU share of one
// core and its peak RSS, one "key value" line each, then PASS or FAIL.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Settings {
    int rooms = 100;
    int seconds = 60;
    int tickMs = 50;
    double commandsPerSecond = 2.0;
    int burstEverySeconds = 10;
    int burstSize = 10;
    int controlEverySeconds = 5;
    std::string server;
    double maxP99Ms = 60;
    double maxCpuShare = 0.20;
    double maxRssMb = 150;
    int dropEverySeconds = 0;  // soak: every this many seconds one client's socket is cut ...
    int offlineMs = 1000;      // ... for this long, then it reconnects and catches up
};

struct Shared;

// One simulated client on the shared I/O thread.
class Client : public std::enable_shared_from_this<Client> {
public:
    Client(asio::io_context& io, Shared& shared, int index)
        : index_(index), io_(io), ws_(std::make_unique<Stream>(io)), timer_(io), shared_(shared) {}
    void start(const tcp::resolver::results_type& at);
    // Cuts the socket, and after `offline` reconnects with the session token and asks for
    // the frames it missed.
    void dropAndReconnect(const tcp::resolver::results_type& at, std::chrono::milliseconds offline);
    void request(Json message, std::function<void(const Json&)> answered = nullptr);
    void startSending();
    void stop() {
        stopped_ = true;
        timer_.cancel();
    }
    // Drops the callbacks, which may hold this client.
    void forget() {
        pending_.clear();
        onReady = nullptr;
        onSyncStarted = nullptr;
    }

    int index_;
    std::string playerId;
    Client* partner = nullptr;
    bool owner = false;
    std::function<void()> onReady;  // after init
    std::function<void()> onSyncStarted;
    // Checks.
    std::int64_t framesSeen = 0;
    std::int64_t lastFrame = 0;
    bool orderBroken = false;
    std::vector<std::size_t> frameHashes;  // one per frame, in order
    std::int64_t controlsReceived = 0;
    std::string token;
    int reconnects = 0;

private:
    using Stream = websocket::stream<beast::tcp_stream>;
    void process(const Json& frame, Clock::time_point now);
    void readNext();
    void onText(const std::string& text);
    void writeNext();
    void scheduleNext();
    void sendCommands(int count);

    asio::io_context& io_;
    std::unique_ptr<Stream> ws_;
    int generation_ = 0;  // handlers of a cut socket find a newer generation and do nothing
    bool catchingUp_ = false;
    bool resetAnswered_ = false;
    std::map<std::int64_t, Json> ahead_;  // frames past a gap, while catching up
    asio::steady_timer timer_;
    Shared& shared_;
    beast::flat_buffer buffer_;
    std::deque<std::string> out_;
    bool writing_ = false;
    bool stopped_ = false;
    std::int64_t nextRid_ = 1;
    std::map<std::int64_t, std::function<void(const Json&)>> pending_;
    std::int64_t seq_ = 0;
    Clock::time_point nextCommand_{}, nextBurst_{}, nextControl_{};
    std::mt19937_64 random_{0};
};

struct SentCommand {
    Clock::time_point at;
    int sender = 0;
    std::int64_t openFrame = 0;  // the newest frame the sender had seen, plus one
    int received = 0;
};

struct Shared {
    Settings settings;
    std::int64_t targetFrames = 0;
    std::map<std::string, SentCommand> sent;  // command text -> when and who
    std::vector<double> latenciesMs;
    std::int64_t commandsSent = 0, commandsReceived = 0;
    std::vector<std::string> problems;
    std::map<int, int> errorCodes;
    std::vector<std::shared_ptr<Client>> clients;
    void problem(std::string p) {
        if (problems.size() < 20) problems.push_back(std::move(p));
    }
};

void Client::start(const tcp::resolver::results_type& at) {
    const int gen = generation_;
    beast::get_lowest_layer(*ws_).async_connect(
        at, [self = shared_from_this(), gen](beast::error_code ec, const tcp::endpoint&) {
            if (gen != self->generation_) return;
            if (ec) return self->shared_.problem("connect: " + ec.message());
            beast::get_lowest_layer(*self->ws_).socket().set_option(tcp::no_delay(true));
            self->ws_->async_handshake("127.0.0.1", "/", [self, gen](beast::error_code ec) {
                if (gen != self->generation_) return;
                if (ec) return self->shared_.problem("handshake: " + ec.message());
                self->readNext();
                if (self->onReady) self->onReady();
            });
        });
}

void Client::dropAndReconnect(const tcp::resolver::results_type& at, std::chrono::milliseconds offline) {
    ++generation_;
    beast::error_code ignored;
    beast::get_lowest_layer(*ws_).socket().close(ignored);
    out_.clear();
    writing_ = false;
    pending_.clear();
    catchingUp_ = true;
    resetAnswered_ = false;
    timer_.cancel();
    auto wait = std::make_shared<asio::steady_timer>(io_, offline);
    wait->async_wait([self = shared_from_this(), wait, at](beast::error_code) {
        self->buffer_.consume(self->buffer_.size());
        self->ws_ = std::make_unique<Stream>(self->io_);
        std::weak_ptr<Client> weak = self;  // the client holds this: no cycle
        self->onReady = [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->request({{"op", "reconnect"}, {"token", self->token}}, [self](const Json& j) {
                if (j.value("code", -1) != 0) return self->shared_.problem("reconnect refused");
                ++self->reconnects;
                self->request({{"op", "resetFrame"}, {"frame", self->lastFrame + 1}}, [self](const Json& r) {
                    if (r.value("code", -1) != 0) return self->shared_.problem("frame reset refused");
                    self->resetAnswered_ = true;
                });
            });
        };
        self->start(at);
    });
}

void Client::request(Json message, std::function<void(const Json&)> answered) {
    const std::int64_t rid = nextRid_++;
    message["rid"] = rid;
    if (answered) pending_[rid] = std::move(answered);
    out_.push_back(message.dump());
    if (!writing_) writeNext();
}

void Client::writeNext() {
    writing_ = true;
    ws_->text(true);
    const int gen = generation_;
    ws_->async_write(asio::buffer(out_.front()), [self = shared_from_this(), gen](beast::error_code ec, std::size_t) {
        if (gen != self->generation_) return;
        self->writing_ = false;
        if (ec) return self->shared_.problem("write: " + ec.message());
        self->out_.pop_front();
        if (!self->out_.empty()) self->writeNext();
    });
}

void Client::readNext() {
    const int gen = generation_;
    ws_->async_read(buffer_, [self = shared_from_this(), gen](beast::error_code ec, std::size_t) {
        if (gen != self->generation_) return;
        if (ec) {
            if (!self->stopped_) self->shared_.problem("read: " + ec.message());
            return;
        }
        std::string text = beast::buffers_to_string(self->buffer_.data());
        self->buffer_.consume(self->buffer_.size());
        self->onText(text);
        self->readNext();
    });
}

void Client::onText(const std::string& text) {
    const auto now = Clock::now();
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) return shared_.problem("a message that is not JSON");
    if (j.contains("re")) {
        const int c = j.value("code", -1);
        if (c != 0) ++shared_.errorCodes[c];
        auto it = pending_.find(j["re"].get<std::int64_t>());
        if (it == pending_.end()) return;
        auto answered = std::move(it->second);
        pending_.erase(it);
        answered(j);
        return;
    }
    const std::string ev = j.value("ev", "");
    if (ev == "syncStarted") {
        if (onSyncStarted) onSyncStarted();
    } else if (ev == "message") {
        ++controlsReceived;
    } else if (ev == "frames") {
        for (const Json& f : j["frames"]) {
            const std::int64_t id = f["id"].get<std::int64_t>();
            if (id <= lastFrame) {
                // Frames asked again after a reconnect come a second time; otherwise a repeat.
                if (!catchingUp_) orderBroken = true;
                continue;
            }
            if (id > lastFrame + 1) {
                if (catchingUp_) {
                    ahead_[id] = f;
                    continue;
                }
                orderBroken = true;
            }
            process(f, now);
            for (auto next = ahead_.find(lastFrame + 1); next != ahead_.end(); next = ahead_.find(lastFrame + 1)) {
                process(next->second, now);
                ahead_.erase(next);
            }
            if (catchingUp_ && resetAnswered_ && ahead_.empty()) {
                catchingUp_ = false;
                startSending();
            }
        }
    }
}

void Client::process(const Json& f, Clock::time_point now) {
    const std::int64_t id = f["id"].get<std::int64_t>();
    lastFrame = id;
    ++framesSeen;
    frameHashes.push_back(std::hash<std::string>{}(f.dump()));
    for (const Json& e : f["entries"]) {
        const std::string player = e["player"].get<std::string>();
        for (const Json& d : e["data"]) {
            const std::string command = d.get<std::string>();
            auto it = shared_.sent.find(command);
            if (it == shared_.sent.end()) {
                shared_.problem("a command nobody sent");
                continue;
            }
            SentCommand& s = it->second;
            if (shared_.clients[static_cast<std::size_t>(s.sender)]->playerId != player)
                shared_.problem("a command stamped with the wrong sender");
            if (id > s.openFrame + 1) shared_.problem("a command relayed later than the next frame");
            ++s.received;
            ++shared_.commandsReceived;
            // Frames caught up on after a reconnect say nothing of the relay's own delay.
            if (!catchingUp_)
                shared_.latenciesMs.push_back(std::chrono::duration<double, std::milli>(now - s.at).count());
        }
    }
    if (owner && id == shared_.targetFrames) request({{"op", "stopSync"}});
    if (id >= shared_.targetFrames) stopped_ = true;
}

void Client::startSending() {
    if (stopped_) return;
    const auto now = Clock::now();
    std::exponential_distribution<double> gap(shared_.settings.commandsPerSecond);
    random_.seed(static_cast<std::uint64_t>(index_) * 7919 + 1);
    nextCommand_ = now + std::chrono::microseconds(static_cast<std::int64_t>(gap(random_) * 1e6));
    // Spread bursts and controls over the clients, so they do not all fall in one tick.
    nextBurst_ = now + std::chrono::milliseconds((index_ * 97) % (shared_.settings.burstEverySeconds * 1000));
    nextControl_ = now + std::chrono::milliseconds((index_ * 53) % (shared_.settings.controlEverySeconds * 1000));
    timer_.cancel();
    scheduleNext();
}

void Client::sendCommands(int count) {
    Json data = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string text = "{\"c\":" + std::to_string(index_) + ",\"n\":" + std::to_string(++seq_) + "}";
        shared_.sent[text] = {Clock::now(), index_, lastFrame + 1, 0};
        ++shared_.commandsSent;
        data.push_back(text);
    }
    request({{"op", "frame"}, {"data", data}});
}

void Client::scheduleNext() {
    if (stopped_) return;
    const auto next = std::min({nextCommand_, nextBurst_, nextControl_});
    timer_.expires_at(next);
    timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (ec || self->stopped_ || self->catchingUp_) return;
        // Stop sending a little before the last frame, so every command is relayed in time.
        if (self->lastFrame + 4 >= self->shared_.targetFrames) return;
        const auto now = Clock::now();
        const Settings& s = self->shared_.settings;
        if (now >= self->nextBurst_) {
            self->sendCommands(s.burstSize);
            self->nextBurst_ += std::chrono::seconds(s.burstEverySeconds);
        }
        if (now >= self->nextCommand_) {
            self->sendCommands(1);
            std::exponential_distribution<double> gap(s.commandsPerSecond);
            self->nextCommand_ = now + std::chrono::microseconds(static_cast<std::int64_t>(gap(self->random_) * 1e6));
        }
        if (now >= self->nextControl_) {
            self->request({{"op", "send"}, {"text", "c" + std::to_string(self->index_)}});
            self->nextControl_ += std::chrono::seconds(s.controlEverySeconds);
        }
        self->scheduleNext();
    });
}

struct ProcessUse {
    double cpuSeconds = 0;
    double peakRssMb = 0;
};

ProcessUse usageOf(pid_t pid) {
    ProcessUse use;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // Fields after the command name's closing parenthesis; utime and stime are 14 and 15.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    use.cpuSeconds = static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) use.peakRssMb = std::stod(line.substr(6)) / 1024.0;
    return use;
}

// Starts the relay; its port comes from its first line.
pid_t startRelay(const Settings& s, const std::string& secret, const std::string& tokenFile, int& port) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::setenv("ARDENFALL_CLIENT_SECRET", secret.c_str(), 1);
        const std::string tick = std::to_string(s.tickMs);
        ::execl(s.server.c_str(), s.server.c_str(), "--port", "0", "--tick-ms", tick.c_str(), "--app-id", "load",
                "--client-id", "load", "--control-token-file", tokenFile.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(pipeFds[1]);
    std::string line;
    char c;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(pipeFds[0]);
    const auto colon = line.rfind(':');
    port = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
    return pid;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Load on the Ardenfall relay: rooms of two simulated clients"};
    Settings s;
#ifdef ARDENFALL_RELAY_SERVER
    s.server = ARDENFALL_RELAY_SERVER;
#endif
    app.add_option("--rooms", s.rooms, "rooms of two clients (default 100)");
    app.add_option("--seconds", s.seconds, "seconds of frame sync (default 60)");
    app.add_option("--tick-ms", s.tickMs, "the relay's tick (default 50)");
    app.add_option("--server", s.server, "the ardenfall-relay-server program");
    app.add_option("--max-p99-ms", s.maxP99Ms, "pass limit of the send -> receipt p99 (default 60)");
    app.add_option("--max-cpu", s.maxCpuShare, "pass limit of the relay's share of one core (default 0.20)");
    app.add_option("--max-rss-mb", s.maxRssMb, "pass limit of the relay's peak RSS (default 150)");
    app.add_option("--drop-every", s.dropEverySeconds,
                   "soak: every this many seconds cut one client's socket (rooms in turn); 0 = never");
    app.add_option("--offline-ms", s.offlineMs, "how long a cut client stays away before it reconnects (default 1000)");
    CLI11_PARSE(app, argc, argv);
    if (s.server.empty() || s.rooms < 1 || s.seconds < 1 || s.tickMs < 1) {
        std::fprintf(stderr, "relay_load: needs --server, and positive rooms, seconds and tick\n");
        return 2;
    }
    std::string secret;
    std::random_device device;
    for (int i = 0; i < 64; ++i) secret += "0123456789ABCDEF"[device() % 16];
    int port = 0;
    const std::string tokenFile = "/tmp/relay_load_token_" + std::to_string(::getpid());
    const pid_t relay = startRelay(s, secret, tokenFile, port);
    std::string controlToken;
    std::getline(std::ifstream(tokenFile), controlToken);
    ::unlink(tokenFile.c_str());
    if (relay <= 0 || port <= 0) {
        std::fprintf(stderr, "relay_load: the relay did not start\n");
        return 1;
    }
    // Before the clients: they use it until their last handler is gone.
    asio::io_context io;
    Shared shared;
    shared.settings = s;
    shared.targetFrames = static_cast<std::int64_t>(s.seconds) * 1000 / s.tickMs;
    tcp::resolver resolver(io);
    const auto at = resolver.resolve("127.0.0.1", std::to_string(port));
    int running = 0;
    Clock::time_point syncStart{};
    ProcessUse atStart;
    bool measuring = false;
    auto init = [&secret](Client& c, std::function<void()> then) {
        c.request({{"op", "init"},
                   {"appId", "load"},
                   {"clientId", "load"},
                   {"clientSecret", secret},
                   {"openId", "load" + std::to_string(c.index_)},
                   {"version", 1}},
                  [&c, then](const Json& j) {
                      c.playerId = j.value("playerId", "");
                      c.token = j.value("token", "");
                      then();
                  });
    };
    for (int r = 0; r < s.rooms; ++r) {
        auto a = std::make_shared<Client>(io, shared, 2 * r), b = std::make_shared<Client>(io, shared, 2 * r + 1);
        shared.clients.push_back(a);
        shared.clients.push_back(b);
        a->partner = b.get();
        b->partner = a.get();
        a->owner = true;
        Client *pa = a.get(), *pb = b.get();
        auto begin = [&, pa, pb] {
            ++running;
            if (!measuring && running == s.rooms) {
                measuring = true;
                syncStart = Clock::now();
                atStart = usageOf(relay);
            }
            pa->startSending();
            pb->startSending();
        };
        pa->onSyncStarted = begin;
        pa->onReady = [&, pa, pb] {
            init(*pa, [&, pa, pb] {
                pa->request({{"op", "createRoom"}, {"maxPlayers", 2}, {"version", 1}}, [&, pa, pb](const Json& j) {
                    const std::string code = j["room"]["code"].get<std::string>();
                    pb->onReady = [&, pa, pb, code] {
                        init(*pb, [&, pa, pb, code] {
                            pb->request({{"op", "joinRoom"}, {"roomCode", code}, {"version", 1}}, [pa](const Json&) {
                                pa->request({{"op", "startSync"}});
                            });
                        });
                    };
                    pb->start(at);
                });
            });
        };
        pa->start(at);
    }
    // Ends when every client has every frame, or well after it should have.
    asio::steady_timer watch(io);
    asio::steady_timer dropTimer(io);
    int drops = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(s.seconds + 30);
    ProcessUse atEnd;
    Json relayStats = Json::object();
    Clock::time_point syncEnd{};
    std::function<void()> check = [&] {
        watch.expires_after(std::chrono::milliseconds(100));
        watch.async_wait([&](beast::error_code) {
            const bool all = std::all_of(shared.clients.begin(), shared.clients.end(),
                                         [&](const auto& c) { return c->framesSeen >= shared.targetFrames; });
            if (all || Clock::now() > deadline) {
                syncEnd = Clock::now();
                atEnd = usageOf(relay);
                for (auto& c : shared.clients) c->stop();
                dropTimer.cancel();
                // The relay's own figures, then the end (or the end anyway, a little later).
                shared.clients[0]->request({{"op", "control"}, {"token", controlToken}, {"set", {{"stats", true}}}},
                                           [&](const Json& j) {
                                               if (j.contains("stats")) relayStats = j["stats"];
                                               io.stop();
                                           });
                watch.expires_after(std::chrono::seconds(2));
                watch.async_wait([&](beast::error_code) { io.stop(); });
                return;
            }
            check();
        });
    };
    check();
    // Soak: one client of the rooms in turn is cut and comes back, while the rest play on.
    std::function<void()> dropNext = [&] {
        if (s.dropEverySeconds <= 0) return;
        dropTimer.expires_after(std::chrono::seconds(s.dropEverySeconds));
        dropTimer.async_wait([&](beast::error_code ec) {
            if (ec) return;
            // Not so close to the end that the client could not come back in time.
            const auto left =
                std::chrono::milliseconds((shared.targetFrames - shared.clients[1]->lastFrame) * s.tickMs);
            if (measuring && left > std::chrono::milliseconds(s.offlineMs + 3000)) {
                Client& victim = *shared.clients[static_cast<std::size_t>(2 * (drops % s.rooms) + 1)];
                victim.dropAndReconnect(at, std::chrono::milliseconds(s.offlineMs));
                ++drops;
            }
            dropNext();
        });
    };
    dropNext();
    io.run();
    int reconnects = 0;
    for (const auto& c : shared.clients) reconnects += c->reconnects;
    for (const auto& c : shared.clients) c->forget();
    if (reconnects != drops) shared.problem("not every cut client came back");
    ::kill(relay, SIGTERM);
    ::waitpid(relay, nullptr, 0);

    // The checks.
    std::int64_t minFrames = shared.targetFrames;
    for (const auto& c : shared.clients) {
        minFrames = std::min(minFrames, c->framesSeen);
        if (c->orderBroken) shared.problem("frames out of order or repeated");
    }
    for (std::size_t i = 0; i + 1 < shared.clients.size(); i += 2) {
        const auto &a = shared.clients[i]->frameHashes, &b = shared.clients[i + 1]->frameHashes;
        const std::size_t n = std::min(a.size(), b.size());
        if (!std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin()))
            shared.problem("the members of a room got different frames");
    }
    for (const auto& [text, sent] : shared.sent)
        if (sent.received != 2) {
            shared.problem("a command not received exactly once by each member");
            break;
        }
    if (minFrames < shared.targetFrames) shared.problem("a client missed frames");
    for (const auto& [c, n] : shared.errorCodes) shared.problem("refused with code " + std::to_string(c));
    const double wall = std::chrono::duration<double>(syncEnd - syncStart).count();
    const double cpuShare = wall > 0 ? (atEnd.cpuSeconds - atStart.cpuSeconds) / wall : 0;
    const double p50 = percentile(shared.latenciesMs, 0.50), p99 = percentile(shared.latenciesMs, 0.99);
    if (p99 > s.maxP99Ms) shared.problem("p99 over its limit");
    if (cpuShare > s.maxCpuShare) shared.problem("relay CPU over its limit");
    if (atEnd.peakRssMb > s.maxRssMb) shared.problem("relay RSS over its limit");

    std::printf("rooms %d\nclients %zu\ntick_ms %d\nframes_per_client %lld\nframes_expected %lld\n", s.rooms,
                shared.clients.size(), s.tickMs, static_cast<long long>(minFrames),
                static_cast<long long>(shared.targetFrames));
    std::printf("commands_sent %lld\ncommand_receipts %lld\nlatency_p50_ms %.2f\nlatency_p99_ms %.2f\n",
                static_cast<long long>(shared.commandsSent), static_cast<long long>(shared.commandsReceived), p50, p99);
    std::printf("sync_seconds %.2f\nrelay_cpu_share %.4f\nrelay_peak_rss_mb %.1f\n", wall, cpuShare, atEnd.peakRssMb);
    std::printf("drops %d\nreconnects %d\n", drops, reconnects);
    std::printf("relay_frames_closed %lld\nrelay_tick_p50_us %.1f\nrelay_tick_p99_us %.1f\n",
                relayStats.value("framesClosed", 0LL), relayStats.value("tickP50Micros", 0.0),
                relayStats.value("tickP99Micros", 0.0));
    for (const std::string& p : shared.problems) std::printf("problem %s\n", p.c_str());
    std::printf("%s\n", shared.problems.empty() ? "PASS" : "FAIL");
    return shared.problems.empty() ? 0 : 1;
}
