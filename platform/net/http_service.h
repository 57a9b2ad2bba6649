#pragma once
// HTTP requests that never block the frame: libcurl's multi interface runs every
// transfer on one worker thread; each completion is posted to the engine's main-thread
// queue, so the callback runs on the main thread in the frame after the transfer ends,
// and the returned operation is what routines wait on (engine::AsyncOperation).
//
// A reply counts as ok only when the transfer finished, the status is 2xx and the body
// is UTF-8 text (a declared content type must be textual: text/*, JSON, XML, form,
// JavaScript). Everything else is an error result with a message; the body is kept.
// Only http and https are allowed, redirects included.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/async_operation.h"
#include "platform/net/http_types.h"

namespace platform {

struct HttpClientOptions {
    int connectTimeoutMs = 10000;
    int timeoutMs = 30000;
    std::size_t maxReplyBytes = 16u * 1024 * 1024;
    std::string caFile;  // extra trusted certificates (PEM); "" = the system's
    // Connections open at once (more transfers wait for one); 0 = no limit.
    int maxConnections = 0;
};

class HttpOperation final : public engine::AsyncOperation {
public:
    bool isDone() const override { return done_; }
    // Valid once isDone().
    const HttpResponse& response() const { return response_; }
    // Stops the transfer; the operation then completes with the error "cancelled" and
    // its callback does not run. Main thread.
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }

private:
    friend class HttpService;
    bool done_ = false;  // main thread only
    HttpResponse response_;
    std::atomic<bool> cancelled_{false};
};

class HttpService {
public:
    struct Transfer;  // one transfer on the worker (defined in the .cpp)
    using Callback = std::function<void(const HttpResponse&)>;

    explicit HttpService(HttpClientOptions options = {});
    // Abandons transfers in flight: their operations complete as "cancelled".
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    // Starts the request and returns at once. Main thread.
    std::shared_ptr<HttpOperation> send(HttpRequest request, Callback onDone = {});
    std::shared_ptr<HttpOperation> get(std::string url, Callback onDone = {}, HttpFields headers = {});
    std::shared_ptr<HttpOperation> postForm(std::string url, HttpFields form, Callback onDone = {},
                                            HttpFields headers = {});

    // Transfers started and not yet completed on the worker.
    std::size_t inFlight() const { return inFlight_; }

private:
    struct Pending {
        HttpRequest request;
        std::shared_ptr<HttpOperation> operation;
        Callback onDone;
    };
    void run();
    void start(Pending pending);
    void finish(Transfer* transfer, int curlCode);
    static void deliver(HttpOperation& operation, HttpResponse response, const Callback& onDone);

    HttpClientOptions options_;
    void* multi_ = nullptr;  // CURLM*
    std::mutex mutex_;
    std::vector<Pending> queued_;
    bool stopping_ = false;
    std::atomic<std::size_t> inFlight_{0};
    std::vector<std::unique_ptr<Transfer>> transfers_;  // worker thread only
    std::thread worker_;
};

}  // namespace platform
