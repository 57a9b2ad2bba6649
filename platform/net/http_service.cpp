/*
 * Runs HTTP transfers on a worker thread that owns the libcurl multi handle while it lives. A
 * request is queued under the mutex by send(), taken by run(), set up by start() and closed by
 * finish(), which judges the reply and posts deliver() to the main thread. The mutex guards only
 * the queue and the stop flag; the transfer list belongs to the worker until the destructor has
 * joined it. The cancel flag is the one part of an operation that both threads touch while it is
 * pending.
 */
#include "platform/net/http_service.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "platform/log/secret.h"
#include "platform/utf8.h"

namespace platform {

// Everything libcurl points into during a transfer. It is held by unique_ptr so that its address
// stays the same when the list of transfers grows or shrinks.
struct HttpService::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Pending pending;
    std::string body;
    std::string postBody;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char errors[CURL_ERROR_SIZE] = {};
};

namespace {

// The static runs the global initialisation once, even with several threads here; its result is
// kept, so after a failure every later call throws too.
void initialiseCurlOnce() {
    static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (rc != CURLE_OK) throw std::runtime_error("libcurl could not be initialised");
}

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpService::Transfer*>(user);
    size_t bytes = size * count;
    // The chunk that would pass the limit is refused whole: with a limit of 100 and 90 bytes held,
    // 10 more are taken but 20 abort. finish() uses the flag to report the size instead of
    // libcurl's write error.
    if (transfer->body.size() + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // aborts the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// Parameters are cut off first: "Application/JSON; charset=utf-8" is judged as "application/json".
// A reply that declares no type passes, leaving the UTF-8 check in finish() to decide.
bool isTextual(std::string type) {
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    type = type.substr(0, type.find(';'));
    return type.empty() || type.rfind("text/", 0) == 0 || type.find("json") != std::string::npos ||
           type.find("xml") != std::string::npos || type.find("javascript") != std::string::npos ||
           type == "application/x-www-form-urlencoded";
}

const char* methodName(HttpMethod method) { return method == HttpMethod::Post ? "POST" : "GET"; }

}  // namespace

HttpService::HttpService(HttpClientOptions options) : options_(std::move(options)) {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("libcurl multi handle could not be created");
    if (options_.maxConnections > 0)
        curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_TOTAL_CONNECTIONS,
                          static_cast<long>(options_.maxConnections));
    // Started last, because run() uses the multi handle at once.
    worker_ = std::thread([this] { run(); });
}

// Order matters: stop flag, wake-up, join, and only then the transfers, which the worker used
// without a lock. Each easy handle leaves the multi handle before it is freed, and the multi
// handle goes last.
HttpService::~HttpService() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    // The worker is gone: whatever it still held, and whatever never reached it, ends here.
    auto abandon = [](const std::shared_ptr<HttpOperation>& operation) {
        HttpResponse response;
        response.error = "cancelled";
        operation->cancel();
        // The empty callback means that no caller's code runs during destruction, while the
        // operation still becomes done for whoever waits on it.
        deliver(*operation, std::move(response), {});
    };
    for (auto& transfer : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
        curl_easy_cleanup(transfer->easy);
        curl_slist_free_all(transfer->headers);
        abandon(transfer->pending.operation);
    }
    for (auto& pending : queued_) abandon(pending.operation);
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<HttpOperation> HttpService::send(HttpRequest request, Callback onDone) {
    auto operation = std::make_shared<HttpOperation>();
    engine::logger("net")->debug("{} {}", methodName(request.method), redactUrl(request.url));
    // Counted before the request is queued; otherwise the worker could finish it first and take
    // the unsigned count below zero.
    ++inFlight_;
    {
        std::lock_guard lock(mutex_);
        queued_.push_back({std::move(request), operation, std::move(onDone)});
    }
    // Ends the worker's poll early so that the request need not wait out its timeout. This is a
    // multi call libcurl allows from another thread.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return operation;
}

std::shared_ptr<HttpOperation> HttpService::get(std::string url, Callback onDone, HttpFields headers) {
    HttpRequest request;
    request.url = std::move(url);
    request.headers = std::move(headers);
    return send(std::move(request), std::move(onDone));
}

std::shared_ptr<HttpOperation> HttpService::postForm(std::string url, HttpFields form, Callback onDone,
                                                     HttpFields headers) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.form = std::move(form);
    request.headers = std::move(headers);
    return send(std::move(request), std::move(onDone));
}

// Runs on the worker. Sets up an easy handle from the request and adds it to the multi handle; no
// data moves until run() next calls curl_multi_perform.
void HttpService::start(Pending pending) {
    auto transfer = std::make_unique<Transfer>();
    transfer->pending = std::move(pending);
    transfer->maxBytes = options_.maxReplyBytes;
    const HttpRequest& request = transfer->pending.request;
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from using signals for its timeouts, which does not go with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // A request's own timeout wins when positive; zero or less falls back to the service's
    // options.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(request.connectTimeoutMs > 0 ? request.connectTimeoutMs : options_.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(request.timeoutMs > 0 ? request.timeoutMs : options_.timeoutMs));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Ardenfall/0.1");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errors);
    // Lets run() get from a finished easy handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (!options_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
    bool hasContentType = false;
    for (const auto& [name, value] : request.headers) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        // Header names are case-insensitive, so "content-type" from the caller also counts and
        // suppresses the default added for forms below.
        hasContentType = hasContentType || lower == "content-type";
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    }
    if (request.method == HttpMethod::Post) {
        // A non-empty form takes precedence over the raw body.
        if (!request.form.empty()) {
            transfer->postBody = formEncode(request.form);
            if (!hasContentType)
                transfer->headers =
                    curl_slist_append(transfer->headers, "Content-Type: application/x-www-form-urlencoded");
        } else {
            transfer->postBody = request.body;
        }
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The explicit size lets a body contain zero bytes. libcurl does not copy the data set by
        // CURLOPT_POSTFIELDS, so it must live in the transfer until the handle is freed.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->postBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    transfers_.push_back(std::move(transfer));
}

// Runs on the worker, for ended and for cancelled transfers. It destroys the transfer, so the
// pointer and the request reference are dead afterwards.
void HttpService::finish(Transfer* transfer, int curlCode) {
    HttpResponse response;
    CURL* easy = transfer->easy;
    const HttpRequest& request = transfer->pending.request;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    char* type = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) response.contentType = type;
    // Taken before the checks, so an error response still carries whatever body arrived.
    response.text = std::move(transfer->body);
    auto code = static_cast<CURLcode>(curlCode);
    std::string where = std::string(methodName(request.method)) + " " + redactUrl(request.url) + ": ";
    // The first matching test names the error. Cancellation comes first, so a transfer that ended
    // well just before it was noticed still counts as cancelled; a 404 with a binary body is
    // reported as HTTP 404, not as non-text.
    if (transfer->pending.operation->cancelled()) {
        response.error = "cancelled";
    } else if (code != CURLE_OK) {
        std::string why = transfer->tooLarge ? "reply larger than " + std::to_string(transfer->maxBytes) + " bytes"
                          : transfer->errors[0] ? std::string(transfer->errors)
                                                : std::string(curl_easy_strerror(code));
        response.error = where + why;
    } else if (response.status < 200 || response.status >= 300) {
        response.error = where + "HTTP " + std::to_string(response.status);
    } else if (!isTextual(response.contentType)) {
        response.error = where + "reply is not text (" + response.contentType + ")";
    } else if (!isValidUtf8(response.text)) {
        response.error = where + "reply is not UTF-8 text";
    } else {
        response.ok = true;
    }
    if (!response.ok && response.error != "cancelled") engine::logger("net")->warn("{}", response.error);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(transfer->headers);
    // The closure owns the response and callback and shares the operation, without touching the
    // service, so it can still run after the service is destroyed.
    engine::MainThreadQueue::instance().post([operation = transfer->pending.operation, response = std::move(response),
                                              onDone = std::move(transfer->pending.onDone)]() mutable {
        deliver(*operation, std::move(response), onDone);
    });
    --inFlight_;
    // Erased last, since the steps above still read from the transfer.
    transfers_.erase(std::find_if(transfers_.begin(), transfers_.end(),
                                  [&](const std::unique_ptr<Transfer>& t) { return t.get() == transfer; }));
}

// The flag is tested again here because cancel() may come after the worker posted the completion.
// The operation is already done when the callback runs, so the callback can query it.
void HttpService::deliver(HttpOperation& operation, HttpResponse response, const Callback& onDone) {
    operation.response_ = std::move(response);
    operation.done_ = true;
    if (!operation.cancelled() && onDone) onDone(operation.response_);
}

void HttpService::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (;;) {
        std::vector<Pending> batch;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            // Takes the whole queue in one swap, so send() is not held up while the transfers are
            // set up.
            batch.swap(queued_);
        }
        for (Pending& pending : batch) start(std::move(pending));
        // Cancelled operations end now rather than when their transfer would.
        for (std::size_t i = 0; i < transfers_.size();) {
            if (transfers_[i]->pending.operation->cancelled())
                finish(transfers_[i].get(), CURLE_ABORTED_BY_CALLBACK);
            else
                ++i;
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // The result code is passed by value: finish() removes the handle, after which
            // libcurl's message is no longer valid.
            if (transfer) finish(transfer, message->data.result);
        }
        // Sleeps until there is socket activity, a wake-up or 50 ms have passed. cancel() only
        // sets a flag and wakes nobody, so this limit bounds how long an idle worker takes to
        // notice it.
        curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    }
}

}  // namespace platform
