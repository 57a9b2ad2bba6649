/*
 * Keeps user-data changes in a stored queue and posts them to the social service one at a time.
 * ChangeServerData appends and saves; beginFrame calls Pump, which gets a session token for the
 * front entry's user and, on a later call, posts that entry. The reply callbacks clear inFlight_
 * and either drop the front entry or set a pause through Failed. Configure has to come first,
 * since Pump does nothing without service_.
 */
#include "social/user_data_changes.h"

#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "platform/net/http_service.h"
#include "platform/prefs/game_prefs.h"

namespace ardenfall {
namespace {

using Json = nlohmann::json;

constexpr double kLongestPause = 30.0;

// Monotonic seconds, so setting the wall clock neither shortens nor stretches a pause.
double SteadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Pump and the reply callback read these fields without further checks, so Queue lets no entry
// through that lacks one.
bool ValidEntry(const Json& e) {
    return e.is_object() && e.contains("type") && e["type"].is_number_integer() && e.contains("userId") &&
           e["userId"].is_string() && e.contains("data") && e["data"].is_object();
}

}  // namespace

UserDataChanges::UserDataChanges() = default;
UserDataChanges::~UserDataChanges() = default;

void UserDataChanges::Configure(std::string baseUrl, std::string caFile) {
    baseUrl_ = std::move(baseUrl);
    caFile_ = std::move(caFile);
    platform::HttpClientOptions options;
    options.caFile = caFile_;
    options.timeoutMs = 10000;
    options.connectTimeoutMs = 5000;
    options.maxReplyBytes = 16 * 1024;
    service_ = std::make_unique<platform::HttpService>(options);
    // The token and the pause belong to the previous service, so they start over; the stored queue
    // stays.
    inFlight_ = false;
    token_.clear();
    nextTry_ = 0.0;
    pause_ = 1.0;
}

// The stored text is the only copy of the queue. It is parsed afresh on each call, and entries
// that fail ValidEntry leave the store at the next save.
Json UserDataChanges::Queue() const {
    const auto* prefs = GamePrefs::store();
    if (!prefs || !prefs->hasKey(kQueueKey)) return Json::array();
    // With exceptions off, text that does not parse gives a discarded value, which is not an array
    // and so reads as an empty queue.
    Json queue = Json::parse(prefs->getString(kQueueKey), nullptr, false);
    if (!queue.is_array()) return Json::array();
    Json out = Json::array();
    for (Json& e : queue)
        if (ValidEntry(e)) out.push_back(std::move(e));
    return out;
}

void UserDataChanges::SaveQueue(const Json& queue) {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    prefs->setString(kQueueKey, queue.dump());
    if (auto saved = prefs->save(); !saved.ok())
        engine::logger("social")->warn("the user-data queue was not saved: {}", saved.error());
}

std::size_t UserDataChanges::Pending() const { return Queue().size(); }

void UserDataChanges::ChangeServerData(std::int32_t type, const std::string& userId, const nlohmann::json& data) {
    if (!data.is_object() || userId.empty()) {
        engine::logger("social")->warn("a user-data change of type {} without a user or an object is not queued", type);
        return;
    }
    Json queue = Queue();
    // With 64 entries waiting this makes 65, and the loop drops the oldest, even if its request is
    // in flight.
    queue.push_back({{"type", type}, {"userId", userId}, {"data", data}});
    while (queue.size() > kMaxQueued) queue.erase(queue.begin());
    SaveQueue(queue);
    // Brings a waiting retry forward to the last pumped time. pause_ keeps its value, so another
    // failure still waits the longer time.
    nextTry_ = std::min(nextTry_, lastNow_);
}

void UserDataChanges::beginFrame(engine::World&) { Pump(SteadyNow()); }

void UserDataChanges::Failed(double now, const std::string& why) {
    inFlight_ = false;
    ++failures_;
    // The wait is the pause before doubling: failures in a row wait 1, 2, 4, 8, 16 and then 30 s,
    // as 32 is capped.
    nextTry_ = now + pause_;
    engine::logger("social")->info("a user-data change waits {:.0f} s: {}", pause_, why);
    pause_ = std::min(pause_ * 2.0, kLongestPause);
}

void UserDataChanges::Pump(double now) {
    lastNow_ = now;
    if (!service_ || inFlight_ || now < nextTry_) return;
    const Json queue = Queue();
    if (queue.empty()) return;
    const Json& first = queue.front();
    const std::string user = first["userId"].get<std::string>();
    // Set before send, so that a callback running at once would still leave it cleared.
    inFlight_ = true;
    // One token is held, for one user: a front entry of another user asks for a new session first.
    if (token_.empty() || tokenUser_ != user) {
        platform::HttpRequest request;
        request.method = platform::HttpMethod::Post;
        request.url = baseUrl_ + "/social/session";
        request.headers = {{"Content-Type", "application/json"}};
        request.body = Json{{"userId", user}}.dump();
        service_->send(std::move(request), [this, user](const platform::HttpResponse& r) {
            const double at = lastNow_;
            if (!r.ok) return Failed(at, r.error);
            const Json reply = Json::parse(r.text, nullptr, false);
            if (!reply.is_object() || !reply.contains("token") || !reply["token"].is_string() ||
                reply["token"].get<std::string>().size() < 32)
                return Failed(at, "the session reply has no token");
            // pause_ is not reset here. Only an accepted change does that, so a service that
            // grants sessions but refuses changes is still asked at growing intervals.
            token_ = reply["token"].get<std::string>();
            tokenUser_ = user;
            inFlight_ = false;
            nextTry_ = 0.0;
        });
        return;
    }
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = baseUrl_ + "/social/userdata";
    request.headers = {{"Content-Type", "application/json"}, {"X-Session-Token", token_}};
    request.body = Json{{"type", first["type"]}, {"data", first["data"]}}.dump();
    // Kept apart because request is moved into send; the reply is matched against it, so an entry
    // that took the front place meanwhile is not removed for a different one.
    const std::string sentBody = request.body;
    service_->send(std::move(request), [this, sentBody](const platform::HttpResponse& r) {
        const double at = lastNow_;
        if (r.status == 401) token_.clear();
        if (!r.ok) return Failed(at, r.error);
        // The change answered is the one still first (nothing else takes from the queue).
        Json queue = Queue();
        if (!queue.empty() && Json{{"type", queue.front()["type"]}, {"data", queue.front()["data"]}}.dump() == sentBody)
            queue.erase(queue.begin());
        SaveQueue(queue);
        ++sent_;
        inFlight_ = false;
        pause_ = 1.0;
        nextTry_ = 0.0;
    });
}

}  // namespace ardenfall
