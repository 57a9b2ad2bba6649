/*
 * Simulates an ad network over local HTTP. Creating a video takes the single pending slot and
 * returns an id and a token; the result request waits until the video ends or is closed, then
 * reports the reward. Banners and interstitials are only recorded as shown. Video, banner and
 * interstitial routes first consult the fault set for them, so failures can be staged from code or
 * through the control route. Handlers and callers share the videos, settings and records under
 * mutex_, and stop must wake waiting handlers before it joins the thread.
 */
#include "tools/ad_server/ad_server.h"

#include <chrono>
#include <cstdlib>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sodium.h>

#include "tools/local_http_server.h"

namespace ardenfall_tools {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// 16 random bytes become 32 hex digits, and the buffer's 33rd place holds the terminating zero.
// Relies on the constructor having run sodium_init.
std::string RandomToken() {
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

void Answer(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& reason) { Answer(res, status, {{"error", reason}}); }

// The headers go out, then the connection is cut before the body.
void Cut(httplib::Response& res) {
    // The headers promise 64 bytes, but the provider returns false at once, so the client sees a
    // reply that breaks off.
    res.set_content_provider(64, "application/json",
                             [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
}

// The request body of a new video: exactly these keys in this order, typed.
std::string CheckCreateBody(const std::string& body, nlohmann::ordered_json& out) {
    // An empty return means the body is accepted; otherwise the text is the reason sent back. Size
    // is tested first so an oversized body is never parsed.
    if (body.size() > AdServer::kMaxBodyBytes) return "body too large";
    // Parsed keeping the key order, which the request fixes.
    out = nlohmann::ordered_json::parse(body, nullptr, false);
    // With exceptions turned off in the parse call, a syntax error shows up as a discarded value.
    if (out.is_discarded() || !out.is_object()) return "not a JSON object";
    static const char* const kKeys[] = {"device", "place", "reward"};
    // The count must match before the loop, which indexes kKeys by position. Once both tests pass,
    // the lookups by name below cannot miss.
    if (out.size() != std::size(kKeys)) return "wrong number of keys";
    std::size_t i = 0;
    for (auto it = out.begin(); it != out.end(); ++it, ++i)
        if (it.key() != kKeys[i]) return "unexpected key " + it.key().substr(0, 32);
    const auto& device = out["device"];
    if (!device.is_string() || device.get<std::string>().empty() || device.get<std::string>().size() > 64)
        return "bad device";
    // The type test comes first because get throws on a non-number. Both ends are inclusive:
    // 100000 passes, 100001 and 1.0 do not.
    if (!out["place"].is_number_integer() || out["place"].get<std::int64_t>() < 0 ||
        out["place"].get<std::int64_t>() > 100000)
        return "bad place";
    if (!out["reward"].is_number_integer() || out["reward"].get<std::int64_t>() < 0 ||
        out["reward"].get<std::int64_t>() > 100)
        return "bad reward";
    return "";
}

// A banner's (or an interstitial's) body: exactly its keys in order, typed and bounded.
std::string CheckShowBody(const std::string& body, bool interstitial, nlohmann::ordered_json& out) {
    if (body.size() > AdServer::kMaxBodyBytes) return "body too large";
    out = nlohmann::ordered_json::parse(body, nullptr, false);
    if (out.is_discarded() || !out.is_object()) return "not a JSON object";
    static const std::vector<std::string> kBanner = {"device", "place", "mode", "delayMs"};
    static const std::vector<std::string> kInterstitial = {"device", "place"};
    // The two kinds share every check but the key list; an interstitial has no mode or delayMs.
    const auto& keys = interstitial ? kInterstitial : kBanner;
    if (out.size() != keys.size()) return "wrong number of keys";
    std::size_t i = 0;
    for (auto it = out.begin(); it != out.end(); ++it, ++i)
        if (it.key() != keys[i]) return "unexpected key " + it.key().substr(0, 32);
    const auto& device = out["device"];
    if (!device.is_string() || device.get<std::string>().empty() || device.get<std::string>().size() > 64)
        return "bad device";
    // Inclusive from 0 to hi. The key must already be present, since operator[] on this non-const
    // object would insert a null.
    const auto inRange = [&out](const char* key, std::int64_t hi) {
        return out[key].is_number_integer() && out[key].get<std::int64_t>() >= 0 && out[key].get<std::int64_t>() <= hi;
    };
    if (!inRange("place", 100000)) return "bad place";
    // Skipped for interstitials, whose accepted body cannot contain these keys.
    if (!interstitial && !inRange("mode", 100)) return "bad mode";
    if (!interstitial && !inRange("delayMs", 60000)) return "bad delayMs";
    return "";
}

}  // namespace

// Gives the same verdict as the routes without needing a request; the parsed value is dropped and
// an empty text means accepted.
std::string AdServer::CheckBannerRequest(const std::string& body, bool interstitial) {
    nlohmann::ordered_json parsed;
    return CheckShowBody(body, interstitial, parsed);
}

// Returns a copy made under the lock, so the caller can read it while handlers go on adding
// entries.
std::vector<AdServer::Shown> AdServer::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

std::string AdServer::CheckVideoRequest(const std::string& body) {
    nlohmann::ordered_json parsed;
    return CheckCreateBody(body, parsed);
}

AdServer::AdServer(Options options) : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    if (sodium_init() < 0) std::abort();
    routes();
}

// The handlers use this object's members, so serving has to end before those are destroyed.
AdServer::~AdServer() { stop(); }

// Reads port_, not the requested options_.port, so ask for it only after bind has succeeded
// through start or run.
std::string AdServer::url() const { return "http://" + options_.host + ":" + std::to_string(port_); }

// Names match exactly: "nofill" is accepted, "NoFill" gives nullopt.
std::optional<VideoOutcome> AdServer::ParseOutcome(const std::string& text) {
    if (text == "success") return VideoOutcome::Success;
    if (text == "failure") return VideoOutcome::Failure;
    if (text == "nofill") return VideoOutcome::NoFill;
    return std::nullopt;
}

std::optional<AdFault> AdServer::ParseFault(const std::string& text) {
    static const std::map<std::string, AdFault> kNames = {
        {"none", AdFault::None},         {"refuse", AdFault::Refuse},       {"delay", AdFault::Delay},
        {"drop", AdFault::Drop},         {"malformed", AdFault::Malformed}, {"duplicate", AdFault::Duplicate},
        {"crash", AdFault::Crash}};
    const auto it = kNames.find(text);
    if (it == kNames.end()) return std::nullopt;
    return it->second;
}

// Affects videos created from now on; one already playing keeps the outcome copied into it.
void AdServer::setOutcome(VideoOutcome outcome) {
    std::lock_guard lock(mutex_);
    options_.outcome = outcome;
}

void AdServer::setVideoLengthMs(int ms) {
    std::lock_guard lock(mutex_);
    options_.videoLengthMs = ms;
}

// Replaces the route's previous fault. It stays in force for every later request until set again,
// and kind None switches it off.
void AdServer::setFault(const std::string& route, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[route] = fault;
}

std::vector<AdServer::Record> AdServer::requests() const {
    std::lock_guard lock(mutex_);
    return records_;
}

int AdServer::videosRewarded() const {
    std::lock_guard lock(mutex_);
    return rewarded_;
}

// Returns a copy, and a default Fault for a route with none set. It locks mutex_ itself, so
// handlers call it before taking the lock.
AdServer::Fault AdServer::faultOf(const std::string& route) {
    std::lock_guard lock(mutex_);
    const auto it = faults_.find(route);
    return it == faults_.end() ? Fault{} : it->second;
}

// Call with mutex_ held. There is no timer: a slot that has run out is released only when the next
// create request asks.
AdServer::Video* AdServer::pending(Clock::time_point now) {
    if (pendingId_.empty()) return nullptr;
    const auto it = videos_.find(pendingId_);
    // The slot is free once its video is unknown, collected or left too long. With an illustrative
    // staleAfterMs of 5000, an uncollected video blocks new ones for 5 seconds past its end.
    if (it == videos_.end() || it->second.collected ||
        (now > it->second.ends + std::chrono::milliseconds(options_.staleAfterMs))) {
        pendingId_.clear();
        return nullptr;
    }
    return &it->second;
}

void AdServer::routes() {
    server_->set_payload_max_length(kMaxBodyBytes);
    // Headers and body go out as two writes: without this the body waits for the client's
    // delayed acknowledgement.
    server_->set_tcp_nodelay(true);
    // Runs after the handler has returned and released its own lock, so taking mutex_ here does
    // not block on the same thread.
    server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        std::lock_guard lock(mutex_);
        records_.push_back({req.method, req.path, req.body.substr(0, kMaxBodyBytes), res.status});
    });
    // A fault that ends the request before its route runs; true when it did.
    auto faulted = [this](const std::string& route, httplib::Response& res) {
        const Fault fault = faultOf(route);
        switch (fault.kind) {
            case AdFault::Delay:
                // Sleeps without holding mutex_, so other requests proceed meanwhile. False then
                // lets the route answer normally.
                std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
                return false;
            case AdFault::Refuse:
                Refuse(res, 503, "refused");
                return true;
            case AdFault::Drop:
                Cut(res);
                return true;
            case AdFault::Crash:
                // A host that installs onCrash keeps its process and the client sees a cut reply.
                // Without it the process ends at once, running no destructors or exit handlers.
                if (options_.onCrash) options_.onCrash();
                else std::_Exit(70);
                Cut(res);
                return true;
            // Malformed and Duplicate change the answer itself, so they are left to the routes
            // that support them.
            default:
                return false;
        }
    };

    server_->Get("/health", [](const httplib::Request&, httplib::Response& res) { Answer(res, 200, {{"ok", true}}); });

    server_->Post("/videos", [this, faulted](const httplib::Request& req, httplib::Response& res) {
        if (faulted(kCreateRoute, res)) return;
        nlohmann::ordered_json body;
        if (const std::string bad = CheckCreateBody(req.body, body); !bad.empty()) return Refuse(res, 400, bad);
        // Read again for the Malformed case, and before the lock below because faultOf takes the
        // same mutex.
        const Fault fault = faultOf(kCreateRoute);
        std::lock_guard lock(mutex_);
        const Clock::time_point now = Clock::now();
        // One video at a time: a second create gets 409 until the first is collected, closed or
        // stale.
        if (pending(now)) return Refuse(res, 409, "pending");
        // Valid JSON with the wrong types, a number for status and a boolean for video. No video
        // is created, so the slot stays free.
        if (fault.kind == AdFault::Malformed) return Answer(res, 200, {{"status", 7}, {"video", true}});
        if (options_.outcome == VideoOutcome::NoFill) return Answer(res, 200, {{"status", "nofill"}});
        Video video;
        // Random, so a restarted network never hands out an id it gave before.
        video.id = "v" + RandomToken().substr(0, 16);
        // Handed out only in this answer; the result and close routes refuse requests that do not
        // send it back.
        video.token = RandomToken();
        video.reward = body["reward"].get<std::int32_t>();
        // The end is fixed now, so a later change of length does not move it.
        video.ends = now + std::chrono::milliseconds(options_.videoLengthMs);
        video.outcome = options_.outcome;
        pendingId_ = video.id;
        Answer(res, 200,
               {{"status", "playing"}, {"video", video.id}, {"token", video.token}, {"lengthMs", options_.videoLengthMs}});
        // Moved into the map last, because the answer above still reads the id and token.
        videos_[video.id] = std::move(video);
    });

    server_->Get(R"(/videos/([A-Za-z0-9]{1,24})/result)", [this, faulted](const httplib::Request& req,
                                                                           httplib::Response& res) {
        if (faulted(kResultRoute, res)) return;
        const Fault fault = faultOf(kResultRoute);
        // A unique_lock, since the wait has to release mutex_ for a close or stop to get in.
        std::unique_lock lock(mutex_);
        const auto it = videos_.find(req.matches[1]);
        if (it == videos_.end()) return Refuse(res, 404, "no such video");
        Video& video = it->second;
        if (req.get_header_value("X-Video-Token") != video.token) return Refuse(res, 403, "wrong token");
        // Wait for the end of the video (or its close), then answer.
        changed_.wait_until(lock, video.ends, [&] { return video.closed || stopping_.load(); });
        // Tested before anything is counted or marked, so a shutdown neither grants a reward nor
        // uses up the video.
        if (stopping_) return Refuse(res, 503, "stopping");
        if (fault.kind == AdFault::Malformed) return Answer(res, 200, {{"video", video.id}, {"status", 3}});
        // A close that arrives before this point wins over a successful outcome: the status is
        // "failed" and the reward 0.
        const bool success = !video.closed && video.outcome == VideoOutcome::Success;
        // Counts each video once, even when the Duplicate fault lets its result be fetched
        // repeatedly.
        if (success && !video.rewardCounted) {
            video.rewardCounted = true;
            ++rewarded_;
        }
        // A repeated answer: the video stays collectable, so a second fetch gets the same result.
        if (fault.kind != AdFault::Duplicate) {
            video.collected = true;
            // The slot may already belong to a newer video if this one went stale, so it is
            // cleared only when the ids match.
            if (pendingId_ == video.id) pendingId_.clear();
        }
        Answer(res, 200,
               {{"video", video.id}, {"status", success ? "completed" : "failed"}, {"reward", success ? video.reward : 0}});
    });

    server_->Post(R"(/videos/([A-Za-z0-9]{1,24})/close)", [this, faulted](const httplib::Request& req,
                                                                           httplib::Response& res) {
        if (faulted(kCloseRoute, res)) return;
        std::lock_guard lock(mutex_);
        const auto it = videos_.find(req.matches[1]);
        if (it == videos_.end()) return Refuse(res, 404, "no such video");
        if (req.get_header_value("X-Video-Token") != it->second.token) return Refuse(res, 403, "wrong token");
        it->second.closed = true;
        // A closed video gives the slot back at once, before its result is fetched.
        if (pendingId_ == it->second.id) pendingId_.clear();
        // Wakes every waiting result request; each rechecks its own video, and only those for the
        // closed one go on.
        changed_.notify_all();
        Answer(res, 200, {{"video", it->second.id}, {"status", "closed"}});
    });

    // Both the flag and faulted are captured by value, because the handlers outlive this loop and
    // this function. These routes share the create fault with videos but never touch the pending
    // slot.
    for (const bool interstitial : {false, true}) {
        server_->Post(interstitial ? "/interstitials" : "/banners",
                      [this, faulted, interstitial](const httplib::Request& req, httplib::Response& res) {
                          if (faulted(kCreateRoute, res)) return;
                          nlohmann::ordered_json body;
                          if (const std::string bad = CheckShowBody(req.body, interstitial, body); !bad.empty())
                              return Refuse(res, 400, bad);
                          std::lock_guard lock(mutex_);
                          // NoFill applies to interstitials only; a valid banner is still shown.
                          if (interstitial && options_.outcome == VideoOutcome::NoFill)
                              return Answer(res, 200, {{"status", "nofill"}});
                          shown_.push_back({interstitial ? "interstitial" : "banner", body["device"].get<std::string>(),
                                            body["place"].get<std::int64_t>(),
                                            interstitial ? 0 : body["mode"].get<std::int64_t>()});
                          Answer(res, 200, {{"status", "shown"}, {"banner", "b" + RandomToken().substr(0, 12)}});
                      });
    }

    // Without a control token the control route does not exist. Any route added below this return
    // would vanish with it.
    if (options_.controlToken.empty()) return;
    server_->Post("/control", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.get_header_value("X-Control-Token") != options_.controlToken) return Refuse(res, 403, "wrong token");
        if (req.body.size() > kMaxBodyBytes) return Refuse(res, 413, "body too large");
        const Json body = Json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) return Refuse(res, 400, "not a JSON object");
        // Each setting is optional and is applied as soon as it is checked. A refusal further down
        // leaves the earlier ones in force.
        if (body.contains("outcome")) {
            const auto outcome = body["outcome"].is_string() ? ParseOutcome(body["outcome"].get<std::string>())
                                                             : std::nullopt;
            if (!outcome) return Refuse(res, 400, "bad outcome");
            setOutcome(*outcome);
        }
        if (body.contains("lengthMs")) {
            if (!body["lengthMs"].is_number_integer() || body["lengthMs"].get<std::int64_t>() < 0 ||
                body["lengthMs"].get<std::int64_t>() > 600000)
                return Refuse(res, 400, "bad lengthMs");
            setVideoLengthMs(body["lengthMs"].get<int>());
        }
        if (body.contains("fault")) {
            const Json& f = body["fault"];
            if (!f.is_object() || !f.contains("route") || !f["route"].is_string() || !f.contains("kind") ||
                !f["kind"].is_string())
                return Refuse(res, 400, "bad fault");
            const std::string route = f["route"].get<std::string>();
            // Only these names are ever looked up by the handlers, so any other would be stored
            // without effect.
            if (route != kCreateRoute && route != kResultRoute && route != kCloseRoute)
                return Refuse(res, 400, "bad route");
            const auto kind = ParseFault(f["kind"].get<std::string>());
            if (!kind) return Refuse(res, 400, "bad kind");
            Fault fault{*kind, 0};
            if (f.contains("delayMs")) {
                if (!f["delayMs"].is_number_integer() || f["delayMs"].get<std::int64_t>() < 0 ||
                    f["delayMs"].get<std::int64_t>() > 60000)
                    return Refuse(res, 400, "bad delayMs");
                fault.delayMs = f["delayMs"].get<int>();
            }
            setFault(route, fault);
        }
        Answer(res, 200, {{"ok", true}});
    });
}

platform::Status AdServer::bind() { return BindLocal(*server_, options_.host, options_.port, port_); }

// A failed bind is returned before any thread exists, so stop then has nothing to join.
platform::Status AdServer::start() {
    if (auto bound = bind(); !bound) return bound;
    ServeOnThread(*server_, thread_);
    return {};
}

platform::Status AdServer::run() {
    if (auto bound = bind(); !bound) return bound;
    return ServeHere(*server_);
}

// May be called again, as the destructor does: joinable is false after the first join.
void AdServer::stop() {
    {
        // Setting the flag under the lock means a waiting handler cannot test it and then miss the
        // wake-up. The block ends before the join because woken handlers need mutex_ to finish.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace ardenfall_tools
