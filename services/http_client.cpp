/*
 * Sends the game's requests to the publisher's servers and hands the answers to QvCallback or to
 * the caller's completion. Each request method builds its address from one of the configured bases
 * and passes it to send(), which counts it, logs it and either uses the HTTP service or answers
 * with a failure when the host is unset. Endpoints, service and counter are shared by the whole
 * process rather than held by an HttpClient object. Configure() belongs before the first request;
 * it drops the current service, and service() makes a new one when next needed.
 */
#include "services/http_client.h"

#include <cctype>

#include <charconv>
#include <mutex>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/reset_registry.h"
#include "platform/compress/text_compression.h"
#include "platform/log/secret.h"
#include "platform/net/http_service.h"
#include "platform/settings/settings.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

namespace ardenfall {

HttpClient* HttpClient::instance = nullptr;

namespace {

// Process-wide state that outlives any HttpClient object: the service is null until the first
// request, and inFlight also counts requests to an unset host until they are answered.
struct Shared {
    HttpClient::Endpoints endpoints;
    std::unique_ptr<platform::HttpService> service;
    std::int32_t inFlight = 0;
};

Shared& shared() {
    static Shared s;
    return s;
}

std::shared_ptr<spdlog::logger> log() { return engine::logger("publisher"); }

// Query fields with nothing to say are sent as "0" rather than left empty.
std::string orZero(const std::string& s) { return s.empty() ? "0" : s; }

// A host under the reserved ".example" domain is a setting left open: nothing is sent there.
bool unsetHost(const std::string& url) {
    // The host lies between "://", or the start when there is no scheme, and the first port, path,
    // query or fragment mark.
    std::size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    const std::size_t end = url.find_first_of(":/?#", start);
    const std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string suffix = ".example";
    // The suffix includes its dot, so "pay.example" matches but "myexample" does not; the bare
    // name is checked on its own.
    return host == "example" ||
           (host.size() > suffix.size() && host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0);
}

// A request and its answer on the main thread; the URL is logged with credentials redacted.
void send(platform::HttpService& service, platform::HttpRequest request,
          std::function<void(const platform::HttpResponse&)> onDone) {
    log()->debug("{} {}", request.method == platform::HttpMethod::Post ? "POST" : "GET",
                 platform::redactUrl(request.url));
    // Raised once for either path below and lowered once when that path answers.
    ++shared().inFlight;
    if (unsetHost(request.url)) {
        // Answered as a failed transfer in a later frame, as a real one would be.
        engine::MainThreadQueue::instance().post([onDone = std::move(onDone)] {
            // Reset() may have set the count to 0 while this answer was still queued, so it must
            // not drop below that.
            if (shared().inFlight > 0) --shared().inFlight;
            platform::HttpResponse failed;
            failed.error = "the publisher host is not set";
            if (onDone) onDone(failed);
        });
        return;
    }
    service.send(std::move(request), [onDone = std::move(onDone)](const platform::HttpResponse& r) {
        // Lowered before onDone runs, so a callback that reads InFlight() no longer finds its own
        // request in it.
        if (shared().inFlight > 0) --shared().inFlight;
        if (onDone) onDone(r);
    });
}

platform::HttpRequest get(std::string url, std::int32_t timeoutMs = 0) {
    platform::HttpRequest r;
    r.url = std::move(url);
    r.timeoutMs = timeoutMs;
    return r;
}

}  // namespace

void HttpClient::Configure(const platform::Settings& settings) {
    Endpoints e;
    // Each base is asked for with an empty path; the request methods append their own.
    e.reportBase = settings.reportUrl("");
    e.partnerBase = settings.partnerUrl("");
    e.gameBase = settings.gameUrl("");
    e.rootBase = settings.publisherRootUrl("");
    e.caFile = settings.publisher.caFile;
    e.connectTimeoutMs = settings.limits.httpConnectTimeoutMs;
    e.timeoutMs = settings.limits.httpTimeoutMs;
    e.reportTimeoutMs = settings.limits.httpReportTimeoutMs;
    e.maxReplyBytes = settings.limits.httpMaxReplyBytes;
    e.maxConnections = settings.limits.httpMaxPublisherConnections;
    Configure(std::move(e));
}

void HttpClient::Configure(Endpoints endpoints) {
    Shared& s = shared();
    s.endpoints = std::move(endpoints);
    // Transfers of the old client end as cancelled; the next request makes a new one.
    s.service.reset();
}

const HttpClient::Endpoints& HttpClient::endpoints() { return shared().endpoints; }

// Makes the service on first use. The reference holds until the next Configure() or Reset(), so
// callers fetch it anew for each request instead of keeping it.
platform::HttpService& HttpClient::service() {
    Shared& s = shared();
    if (!s.service) {
        platform::HttpClientOptions o;
        o.connectTimeoutMs = s.endpoints.connectTimeoutMs;
        o.timeoutMs = s.endpoints.timeoutMs;
        o.maxReplyBytes = static_cast<std::size_t>(s.endpoints.maxReplyBytes);
        o.caFile = s.endpoints.caFile;
        o.maxConnections = s.endpoints.maxConnections;
        s.service = std::make_unique<platform::HttpService>(o);
    }
    return *s.service;
}

std::int32_t HttpClient::InFlight() { return shared().inFlight; }

namespace {
const engine::ResetRegistrar resetEntry("HttpClient", &HttpClient::Reset);
}  // namespace

void HttpClient::Reset() {
    Shared& s = shared();
    // The service goes before the counter is cleared, so whatever ending its transfers does to the
    // count is overwritten by the 0.
    s.service.reset();
    s.inFlight = 0;
    s.endpoints = Endpoints{};
    AddKeys.clear();
    instance = nullptr;
}

// The object that woke last is the current one.
void HttpClient::awake() { instance = this; }

void HttpClient::onDestroy() {
    // An older object destroyed after a newer one woke must not clear the newer one's entry.
    if (instance == this) instance = nullptr;
}

// Sends one action report as a GET with the shorter-lived report time-out setting. An empty remark
// or query goes out as "0" and an empty scene as "1089". `delivered`, when given, hears true only
// for a reply that is exactly "1".
void HttpClient::ReportData(std::int32_t curanaid, const std::string& remark, std::function<void(bool)> delivered) {
    CurAnaid = curanaid;
    Remark = orZero(remark);
    // The address is built now, so a report started right after cannot change this one.
    std::string url = endpoints().reportBase + "/ardenfall/ardenfall.php?type=action";
    url = platform::appendQuery(url, "action", std::to_string(CurAnaid));
    url = platform::appendQuery(url, "id", std::to_string(QvCallback::GenerateReportid()));
    url = platform::appendQuery(url, "system", std::to_string(QvCallback::Productid));
    url = platform::appendQuery(url, "remark", Remark);
    url = platform::appendQuery(url, "scene", UserData::AdvSceneid.empty() ? "1089" : UserData::AdvSceneid);
    url = platform::appendQuery(url, "query", orZero(UserData::Wxquery));
    if (!delivered) {
        send(service(), get(std::move(url), endpoints().reportTimeoutMs), {});
        return;
    }
    // A successful transfer with any other body still counts as not delivered.
    send(service(), get(std::move(url), endpoints().reportTimeoutMs),
         [delivered = std::move(delivered)](const platform::HttpResponse& r) { delivered(r.ok && r.text == "1"); });
}

void HttpClient::ReoprtAdvApiData(std::int32_t type, const std::string& reportdata) {
    // One ad-API report at a time; a second one meanwhile is dropped.
    if (AdvReporttype != 0) return;
    // A type other than 0 holds the slot until the answer comes back, whether the report succeeded
    // or failed.
    AdvReporttype = type;
    AdvReportData = orZero(reportdata);
    std::string url = endpoints().reportBase + "/ardenfall/AdvApiClient.php";
    url = platform::appendQuery(url, "type", std::to_string(AdvReporttype));
    url = platform::appendQuery(url, "usercode", orZero(UserData::Usercode));
    url = platform::appendQuery(url, "data", AdvReportData);
    url = platform::appendQuery(url, "channel", orZero(QvCallback::Channel));
    // Copied by value, because the member may belong to an object that is gone when the answer
    // arrives.
    const std::int32_t kind = AdvReporttype;
    HttpClient* self = this;
    send(service(), get(std::move(url), endpoints().reportTimeoutMs), [self, kind](const platform::HttpResponse& r) {
        // Type 1 stores the reply as the user's scene info, with "0" for a failure or an empty
        // body. This happens even if the sending object is no longer current.
        if (kind == 1) QvCallback::SaveAdvUserSceneInfo(r.ok && !r.text.empty() ? r.text : "0");
        // `self` is only compared until it proves to be the current instance; after onDestroy()
        // the pointer is not followed.
        if (instance == self) self->AdvReporttype = 0;
    });
}

void HttpClient::GetQvConfData() {
    std::string url = endpoints().partnerBase + "/serv/ardenfall.php?type=qvadv";
    url = platform::appendQuery(url, "appid", QvCallback::ProductCode);
    url = platform::appendQuery(url, "data", QvCallback::Channel);
    send(service(), get(std::move(url)), [](const platform::HttpResponse& r) {
        if (!r.ok) log()->warn("the ad configuration did not arrive: {}", r.error);
        // A failed transfer passes on an empty text, so the parser is called for failures as well
        // as for replies.
        QvCallback::ParseQvConfData(r.ok ? r.text : std::string());
    });
}

// Uploads by POST: type and id travel in the query, data and info in the form. The completion is
// told about failure too, unlike that of GetFightBack().
void HttpClient::Reportfightback(const std::string& data, const std::string& info, const std::string& id,
                                 const std::string& type, std::function<void(bool)> completion) {
    std::string url = endpoints().gameBase + "/ardenfall/fightback.php";
    url = platform::appendQuery(url, "type", type);
    url = platform::appendQuery(url, "id", id);
    platform::HttpRequest r;
    r.method = platform::HttpMethod::Post;
    r.url = std::move(url);
    // Only data is compressed; info goes as it is, so whoever reads the upload must unpack the one
    // and not the other.
    r.form = {{"data", platform::compressToText(data)}, {"info", info}};
    r.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    send(service(), std::move(r), [completion = std::move(completion)](const platform::HttpResponse& reply) {
        if (completion) completion(UploadAccepted(reply));
    });
}

// The comparison is exact: "1" is accepted, while "1" followed by a line break is not.
bool HttpClient::UploadAccepted(const platform::HttpResponse& reply) { return reply.ok && reply.text == "1"; }

void HttpClient::GetFightBack(const std::string& id, std::function<void(const std::string&)> completion,
                              const std::string& type) {
    std::string url = endpoints().gameBase + "/ardenfall/fightback.php";
    url = platform::appendQuery(url, "type", type);
    url = platform::appendQuery(url, "id", id);
    platform::HttpRequest r = get(std::move(url));
    r.headers = {{"Content-Type", "application/json;charset=utf-8"}};
    send(service(), std::move(r), [completion = std::move(completion)](const platform::HttpResponse& reply) {
        // A failed transfer calls nothing, so a caller that waits for the completion needs its own
        // way to notice that none came.
        if (reply.ok && completion) completion(reply.text);
    });
}

void HttpClient::GetIllegalWord() {
    if (havegetaddkey) return;
    // Set before the answer is known, so repeated calls send nothing more, whether the first is
    // still under way, done or failed.
    havegetaddkey = true;
    send(service(), get(endpoints().reportBase + "/ardenfall/IllegalWord.php?type=1"),
         [](const platform::HttpResponse& r) {
             if (!r.ok) {
                 log()->warn("GetIllegalWordIteator  err={}", r.error);
                 return;
             }
             // A reply of up to 3 bytes is taken as no list at all and clears AddKeys; a failed
             // transfer leaves it as it was.
             AddKeys = r.text.size() <= 3 ? std::string() : r.text;
         });
}

// Picks the codes out of the text between the first "[" and the last "]" without parsing the rest.
// A list of 7, "12", 007 and x gives 7 and 12: the last two are skipped without spoiling the
// others.
std::vector<std::int32_t> HttpClient::PayCodesOf(const std::string& reply) {
    std::vector<std::int32_t> codes;
    const std::size_t open = reply.find('[');
    const std::size_t close = reply.rfind(']');
    // Covers a missing bracket, brackets in the wrong order and an empty list, where close is open
    // + 1.
    if (open == std::string::npos || close == std::string::npos || close <= open + 1) return codes;
    const std::string list = reply.substr(open + 1, close - open - 1);
    std::size_t start = 0;
    // start may equal the size after a trailing comma; the empty element found there is skipped.
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        std::string_view element(list);
        element = element.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        while (!element.empty() && std::isspace(static_cast<unsigned char>(element.front()))) element.remove_prefix(1);
        while (!element.empty() && std::isspace(static_cast<unsigned char>(element.back()))) element.remove_suffix(1);
        // A code is a number or a quoted number; a quote inside it is no part of a code.
        if (element.size() >= 2 && element.front() == '"' && element.back() == '"')
            element = element.substr(1, element.size() - 2);
        std::int32_t code = 0;
        // from_chars stops at the first character that is no digit, so "7x" fails the end check
        // below, and a number beyond 32 bits fails through ec.
        const auto [end, ec] = std::from_chars(element.data(), element.data() + element.size(), code);
        // Only a code written as itself counts ("7", not "007" or "-07").
        if (!element.empty() && ec == std::errc() && end == element.data() + element.size() &&
            element == std::to_string(code))
            codes.push_back(code);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return codes;
}

// Asks for the player's paid codes and reports each one as a purchase. A failed transfer reports
// one failure instead, and a reply without a usable code reports neither.
void HttpClient::DoIOSPay() {
    std::string url = endpoints().rootBase + "/wxpay/wxUserSelectPayInfo.php";
    url = platform::appendQuery(url, "openid", UserData::wxOpenid);
    url += "&type=select";
    send(service(), get(std::move(url)), [](const platform::HttpResponse& r) {
        if (!r.ok) {
            log()->warn("支付反回结果 有问题  err={}", r.error);
            QvCallback::IOSPurchaseFail();
            return;
        }
        // The reply belongs to one player: only its size is logged.
        log()->info("IOS 支付反回结果了  {} bytes", r.text.size());
        // The list is not freed of duplicates: a code that stands twice in the reply is reported
        // twice.
        for (std::int32_t code : PayCodesOf(r.text)) {
            log()->info("IOS 支付反回结果了 支付代码={}", code);
            QvCallback::IOSPurchaseSucc(std::to_string(code));
        }
    });
}

void HttpClient::DoClearIOSPayState() {
    std::string url = endpoints().rootBase + "/wxpay/wxUserSelectPayInfo.php";
    url = platform::appendQuery(url, "openid", UserData::wxOpenid);
    // Same address and player as DoIOSPay(); only the type differs, "del" here against "select"
    // there.
    url += "&type=del";
    send(service(), get(std::move(url)), [](const platform::HttpResponse& r) {
        // The body is not looked at: a successful transfer is enough to tell QvCallback that the
        // list is cleared, and a failure is only logged.
        if (r.ok) {
            log()->info("支付清理完成");
            QvCallback::PayListCleared();
        } else {
            log()->warn("支付清理错误  err={}", r.error);
        }
    });
}

}  // namespace ardenfall
