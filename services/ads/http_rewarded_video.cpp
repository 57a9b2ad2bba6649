/*
 * Plays one rewarded video at a time as two chained HTTP requests: the first starts it, the second
 * waits for its result. CreateVideo's reply handler hands over to awaitResult, and each ending
 * goes through finish, which empties pending_ and runs the callback. The handlers carry their
 * video's serial, so a late answer to a closed video is dropped. Banners and interstitials are
 * single posts whose refusal is only logged.
 */
#include "services/ads/http_rewarded_video.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "platform/net/http_service.h"

namespace ardenfall {
namespace {

using Json = nlohmann::json;

// A reply that is too big, not JSON or not an object counts as no reply.
Json ReadAnswer(const std::string& text) {
    // Checked before parsing, so oversized text is never parsed. The default Json is null, which
    // is what the callers test for.
    if (text.size() > HttpRewardedVideo::kMaxAnswerBytes) return Json();
    // The false turns parse exceptions off, so bad text gives a discarded value; the true lets
    // comments inside the JSON pass.
    Json answer = Json::parse(text, nullptr, false, true);
    if (answer.is_discarded() || !answer.is_object()) return Json();
    return answer;
}

// The type is tested before get<std::string>(), which throws on other types. Empty text fails too.
// maxSize counts bytes and is inclusive: with 24, an id of 24 bytes passes and one of 25 fails.
bool IsText(const Json& answer, const char* key, std::size_t maxSize) {
    const auto it = answer.find(key);
    return it != answer.end() && it->is_string() && !it->get<std::string>().empty() &&
           it->get<std::string>().size() <= maxSize;
}

// Video ids and tokens go into a path and a header: letters and digits only.
bool IsPlain(const std::string& text) {
    // Spelled-out ranges keep the locale out of it; a slash, a dot or a line break fails. Empty
    // text would pass, so callers go through IsText first.
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

}  // namespace

// Three outcomes: nullopt for a refused answer, a default VideoStart for "nofill", a filled one
// for "playing". Status "playing" with video "a1", token "t9" and lengthMs 30000 gives {true,
// "a1", "t9", 30000}; a lengthMs of 600001, or one sent as text, gives nullopt.
std::optional<HttpRewardedVideo::VideoStart> HttpRewardedVideo::ReadVideoAnswer(const std::string& text) {
    const Json answer = ReadAnswer(text);
    if (answer.is_null() || !IsText(answer, "status", 16)) return std::nullopt;
    const std::string status = answer["status"].get<std::string>();
    if (status == "nofill") return VideoStart{};
    const auto length = answer.find("lengthMs");
    // The order of the tests matters: length is compared with end() before it is dereferenced, and
    // its type is checked before get. The upper bound, ten minutes inclusive, also keeps the later
    // get<int>() in range.
    if (status != "playing" || !IsText(answer, "video", 24) || !IsText(answer, "token", 64) ||
        length == answer.end() || !length->is_number_integer() || length->get<std::int64_t>() < 0 ||
        length->get<std::int64_t>() > 600000)
        return std::nullopt;
    VideoStart start{true, answer["video"].get<std::string>(), answer["token"].get<std::string>(),
                     length->get<int>()};
    if (!IsPlain(start.video) || !IsPlain(start.token)) return std::nullopt;
    return start;
}

// The answer must name the very video asked about, so a "completed" for another one does not
// count.
bool HttpRewardedVideo::ReadWatchedAnswer(const std::string& text, const std::string& video) {
    const Json answer = ReadAnswer(text);
    return !answer.is_null() && IsText(answer, "video", 24) && answer["video"].get<std::string>() == video &&
           IsText(answer, "status", 16) && answer["status"].get<std::string>() == "completed";
}

HttpRewardedVideo::HttpRewardedVideo(Options options) : options_(std::move(options)) {
    platform::HttpClientOptions client;
    client.connectTimeoutMs = options_.requestTimeoutMs;
    client.timeoutMs = options_.requestTimeoutMs;
    client.maxReplyBytes = kMaxAnswerBytes;
    http_ = std::make_unique<platform::HttpService>(client);
}

// The flag drops before the service is torn down, so a handler that runs during reset() sees false
// and leaves this object alone.
HttpRewardedVideo::~HttpRewardedVideo() {
    *alive_ = false;
    http_.reset();
}

bool HttpRewardedVideo::Show(const std::string& route, std::string body) {
    if (options_.serverUrl.empty()) return false;
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = options_.serverUrl + route;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = std::move(body);
    request.timeoutMs = options_.requestTimeoutMs;
    // True below means only that the request was handed over. The handler holds a copy of the
    // route and not this object, so it needs no alive check.
    http_->send(std::move(request), [route](const platform::HttpResponse& response) {
        if (!response.ok) engine::logger("ads")->info("{} not shown (status {})", route, response.status);
    });
    return true;
}

bool HttpRewardedVideo::ShowBanner(std::int32_t place, std::int32_t delayMs, std::int32_t mode) {
    nlohmann::ordered_json body;
    body["device"] = options_.device;
    body["place"] = place;
    body["mode"] = mode;
    body["delayMs"] = delayMs;
    return Show("/banners", body.dump());
}

bool HttpRewardedVideo::ShowInterstitial(std::int32_t place) {
    nlohmann::ordered_json body;
    body["device"] = options_.device;
    body["place"] = place;
    return Show("/interstitials", body.dump());
}

bool HttpRewardedVideo::CreateVideo(std::int32_t showid, std::int32_t rewardnum, std::int32_t bannermode,
                                    AdvCallback advcallback, std::int32_t delaytime, const std::string& tiptext,
                                    std::int32_t reporttype) {
    // Refusing before anything is stored keeps the port's promise that a false answer never runs
    // the callback.
    if (pending_ || options_.serverUrl.empty()) return false;
    pending_ = std::make_unique<Pending>();
    // Serials only count up, so the answer to an earlier video can't match a later one.
    pending_->serial = nextSerial_++;
    pending_->reward = rewardnum;
    pending_->callback = std::move(advcallback);
    const std::uint64_t serial = pending_->serial;

    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = options_.serverUrl + "/videos";
    request.headers = {{"Content-Type", "application/json"}};
    Json body = Json::object();
    body["device"] = options_.device;
    body["place"] = showid;
    body["reward"] = rewardnum;
    request.body = body.dump();
    request.timeoutMs = options_.requestTimeoutMs;
    // The weak pointer does not keep the flag alive: lock() fails once this object is gone, and a
    // false flag covers the time inside the destructor.
    http_->send(std::move(request), [this, serial, alive = std::weak_ptr<bool>(alive_)](
                                        const platform::HttpResponse& response) {
        const auto live = alive.lock();
        // The flag is tested before pending_, a member that may no longer exist. If video 1 was
        // closed and video 2 started, a late answer for 1 finds serial 2 pending and stops here.
        if (!live || !*live || !pending_ || pending_->serial != serial) return;
        const auto start = response.ok ? ReadVideoAnswer(response.text) : std::nullopt;
        if (!start) {
            engine::logger("ads")->warn("video request refused or unreadable (status {}, {} bytes)", response.status,
                                        response.text.size());
            return finish(serial, kFailed);
        }
        if (!start->playing) {
            engine::logger("ads")->info("no video to show");
            return finish(serial, kFailed);
        }
        // From here on the id is not empty, which is how ForceCloseHisQv knows there is a video to
        // close at the network.
        pending_->video = start->video;
        pending_->token = start->token;
        awaitResult(serial, start->lengthMs);
    });
    return true;
}

// Needs pending_ with its video and token filled in, as CreateVideo's handler leaves it.
void HttpRewardedVideo::awaitResult(std::uint64_t serial, int lengthMs) {
    platform::HttpRequest request;
    request.url = options_.serverUrl + "/videos/" + pending_->video + "/result";
    request.headers = {{"X-Video-Token", pending_->token}};
    // The reply comes only when the video ends, so the wait covers its length: 30000 ms plus the
    // default slack of 10000 gives 40000.
    request.timeoutMs = lengthMs + options_.resultSlackMs;
    http_->send(std::move(request), [this, serial, alive = std::weak_ptr<bool>(alive_)](
                                        const platform::HttpResponse& response) {
        const auto live = alive.lock();
        if (!live || !*live || !pending_ || pending_->serial != serial) return;
        const bool watched = response.ok && ReadWatchedAnswer(response.text, pending_->video);
        if (!watched)
            engine::logger("ads")->info("video {} not watched (status {})", pending_->video, response.status);
        finish(serial, watched ? kWatched : kFailed);
    });
}

void HttpRewardedVideo::finish(std::uint64_t serial, std::int32_t state) {
    if (!pending_ || pending_->serial != serial) return;
    // pending_ is emptied before the callback runs, so the callback may ask for the next video at
    // once. The local pointer keeps the record alive until the callback returns.
    std::unique_ptr<Pending> done = std::move(pending_);
    // A video the network reports again is not a second reward.
    if (state == kWatched && !granted_.insert(done->video).second) state = kFailed;
    if (done->callback) done->callback(state, done->reward);
}

void HttpRewardedVideo::ForceCloseHisQv(bool hideBannerCanvas) {
    if (!pending_) return;
    // Without an id the start answer has not come yet, so there is no video to name in a close
    // request; that answer will later fail the handler's pending check.
    if (!pending_->video.empty()) {
        platform::HttpRequest request;
        request.method = platform::HttpMethod::Post;
        request.url = options_.serverUrl + "/videos/" + pending_->video + "/close";
        request.headers = {{"X-Video-Token", pending_->token}};
        request.timeoutMs = options_.requestTimeoutMs;
        // No handler: the caller hears -1 below whatever the network makes of the close.
        http_->send(std::move(request));
    }
    finish(pending_->serial, kFailed);
}

}  // namespace ardenfall
