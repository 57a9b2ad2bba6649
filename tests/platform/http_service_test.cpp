/*
 * Runs HttpService against a real cpp-httplib server on a second thread of the same process, so
 * requests cross a loopback socket. The fixture registers its routes, binds, and then starts
 * listening; tests build their addresses from the bound port. A finished transfer shows in its
 * operation after the main-thread queue is drained, so the tests pump that queue themselves where
 * a game would do it once a frame. One route holds its reply behind a flag guarded by a mutex,
 * which lets a test decide when the server answers. The last test checks the query and form
 * encoding without a server.
 */
#include "platform/net/http_service.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/main_thread.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// A loopback port that was free a moment ago: nothing listens there.
int closedLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the zeroed address is 0, so the kernel picks a free one here, and getsockname
    // then reads back which.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// A cpp-httplib server on an ephemeral loopback port, stopped with the fixture.
class HttpServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Echoes the decoded query value and a request header, so one reply shows that both
        // arrived. A missing header adds nothing and leaves the trailing space in place.
        server_.Get("/text", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hello 你好 " + req.get_param_value("name") + " " + req.get_header_value("X-Game"),
                            "text/plain; charset=utf-8");
        });
        // The server merges the fields of the query and of a form body into one set of parameters,
        // so type may come from the address while data and info come from the body. The body is
        // parsed as a form because of its Content-Type.
        server_.Post("/ardenfall/fightback.php", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("type") + "|" + req.get_param_value("data") + "|" +
                                req.get_param_value("info") + "|" + req.get_header_value("Content-Type"),
                            "text/plain");
        });
        server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server broke", "text/plain");
        });
        server_.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("\x89PNG\r\n\x1a\n", 8), "image/png");
        });
        server_.Get("/badutf8", [](const httplib::Request&, httplib::Response& res) {
            // The byte 0xff cannot occur in UTF-8, so this body is invalid although its type says
            // plain text.
            res.set_content("\xff\xfe not text", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // 65536 bytes, four times the 16384 the failure test allows.
            res.set_content(std::string(64 * 1024, 'b'), "text/plain");
        });
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Far longer than the 300 ms timeout of the failure test, so that client gives up
            // before the reply exists.
            std::this_thread::sleep_for(1500ms);
            res.set_content("late", "text/plain");
        });
        server_.Get("/gate", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(gateMutex_);
            // The predicate lets a request that arrives after the gate was opened pass at once.
            // The wait gives up the mutex, so openGate can take it, and the 5 s cap keeps a worker
            // from hanging for good.
            gateOpen_.wait_for(lock, 5s, [this] { return gate_; });
            res.set_content("through the gate", "text/plain");
        });
        // One request per connection: idle keep-alive connections would hold the
        // server's worker threads and queue the rest.
        server_.set_keep_alive_max_count(1);
        // Binding before the thread starts means port_ is set before anything reads it, and url()
        // needs no lock.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    void TearDown() override {
        // The gate comes first: a handler still waiting there would hold up the shutdown until its
        // 5 s ran out. The thread is joined before the server and the mutex it uses are destroyed.
        openGate();
        server_.stop();
        thread_.join();
        // The queue is shared by the whole process, so completions left in it would otherwise run
        // in a later test.
        engine::MainThreadQueue::instance().drain();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    void openGate() {
        // The flag changes under the mutex, so a handler between its check of gate_ and its sleep
        // cannot miss the notification.
        std::lock_guard lock(gateMutex_);
        gate_ = true;
        gateOpen_.notify_all();
    }

    // Drains the main-thread queue like frames would, until the operation is done.
    static bool waitFor(const HttpOperation& operation, std::chrono::milliseconds limit = 10s) {
        // Completions run inside this loop, on the calling thread, so callbacks may capture the
        // test's locals by reference without a lock. Running out of time is reported as false,
        // which the caller has to assert on.
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!operation.isDone() && std::chrono::steady_clock::now() < deadline) {
            engine::MainThreadQueue::instance().drain();
            std::this_thread::sleep_for(2ms);
        }
        return operation.isDone();
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex gateMutex_;
    std::condition_variable gateOpen_;
    // Guarded by gateMutex_. It goes from false to true once and stays so; the next test gets a
    // new fixture with a closed gate.
    bool gate_ = false;
};

TEST_F(HttpServiceTest, GetDeliversTheTextReplyOnTheMainThreadThroughTheQueue) {
    HttpService http;
    std::thread::id calledOn;
    std::string seen;
    // The value holds a space, &, = and /, which would split or alter the query if they went out
    // unescaped.
    auto op = http.get(appendQuery(url("/text"), "name", "a b&c=d/中"), [&](const HttpResponse& r) {
        calledOn = std::this_thread::get_id();
        seen = r.text;
    }, {{"X-Game", "ardenfall"}});
    ASSERT_TRUE(waitFor(*op));
    EXPECT_TRUE(op->response().ok) << op->response().error;
    EXPECT_EQ(op->response().status, 200);
    EXPECT_EQ(seen, "hello 你好 a b&c=d/中 ardenfall") << "the query value must arrive exactly as given";
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(op->progress(), 1.0f);
}

TEST_F(HttpServiceTest, CompletionWaitsForTheNextDrainEvenWhenTheTransferIsDone) {
    HttpService http;
    bool called = false;
    auto op = http.get(url("/text"), [&](const HttpResponse&) { called = true; });
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // Watches the queue instead of the operation, because draining would run the very completion
    // this test wants to catch while it is still waiting.
    while (engine::MainThreadQueue::instance().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(called);
    EXPECT_FALSE(op->isDone()) << "only the main thread marks an operation done";
    engine::MainThreadQueue::instance().drain();
    EXPECT_TRUE(called);
    EXPECT_TRUE(op->isDone());
}

TEST_F(HttpServiceTest, PostSendsFormFieldsInOrderWithTheirHeader) {
    HttpService http;
    const std::string data = "H4sIAAAA+/=";  // Base64 carries + / = which must survive
    // The type travels in the address and the other fields in the body. An unescaped + in the body
    // would be decoded as a space.
    auto op = http.postForm(appendQuery(url("/ardenfall/fightback.php"), "type", "upload"),
                            {{"data", data}, {"info", R"({"p1":"秩序","gameTime":30})"}}, {},
                            {{"Content-Type", "application/x-www-form-urlencoded"}});
    ASSERT_TRUE(waitFor(*op));
    ASSERT_TRUE(op->response().ok) << op->response().error;
    EXPECT_EQ(op->response().text,
              "upload|" + data + R"(|{"p1":"秩序","gameTime":30}|application/x-www-form-urlencoded)");
}

TEST_F(HttpServiceTest, SendReturnsBeforeTheServerAnswers) {
    HttpService http;
    auto op = http.get(url("/gate"));
    // Twenty rounds of at least 5 ms give a wrongly early completion 100 ms of drained frames in
    // which to show up.
    for (int i = 0; i < 20; ++i) {
        engine::MainThreadQueue::instance().drain();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(op->isDone()) << "the reply cannot be there while the server holds it";
    EXPECT_EQ(http.inFlight(), 1u);
    openGate();
    ASSERT_TRUE(waitFor(*op));
    EXPECT_EQ(op->response().text, "through the gate");
}

struct Failure {
    const char* path;
    const char* message;
    // The HTTP status the caller should see, 0 when no reply came in time.
    long status;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Failure.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Failure& f, std::ostream* out) { *out << f.path; }

class HttpServiceFailures : public HttpServiceTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(HttpServiceFailures, ReachTheCallerAsErrorResults) {
    HttpClientOptions options;
    options.timeoutMs = 300;
    options.maxReplyBytes = 16 * 1024;
    HttpService http(options);
    bool called = false;
    HttpResponse seen;
    // The callback copies the response, so the checks below look at what the callback was given
    // and not at the operation.
    auto op = http.get(url(GetParam().path), [&](const HttpResponse& r) {
        called = true;
        seen = r;
    });
    ASSERT_TRUE(waitFor(*op));
    EXPECT_TRUE(called) << "failures reach the callback too";
    EXPECT_FALSE(seen.ok);
    EXPECT_NE(seen.error.find(GetParam().message), std::string::npos) << seen.error;
    EXPECT_NE(seen.error.find(GetParam().path), std::string::npos) << "the error names the request";
    EXPECT_EQ(seen.status, GetParam().status);
}

// Three cases have status 200 and still must not be ok, since the type, the encoding and the size
// of a reply count as well. The message "imed out" lacks its first letter so that either case of
// it matches.
INSTANTIATE_TEST_SUITE_P(Cases, HttpServiceFailures,
                         ::testing::Values(Failure{"/fail", "HTTP 500", 500},
                                           Failure{"/binary", "reply is not text (image/png)", 200},
                                           Failure{"/badutf8", "not UTF-8", 200},
                                           Failure{"/big", "reply larger than 16384 bytes", 200},
                                           Failure{"/slow", "imed out", 0}));

TEST_F(HttpServiceTest, RefusedConnectionAndBadAddressesAreErrors) {
    int freePort = closedLoopbackPort();
    HttpService http;
    auto refused = http.get("http://127.0.0.1:" + std::to_string(freePort) + "/x");
    auto scheme = http.get("file:///etc/passwd");
    auto garbage = http.get("not a url at all");
    ASSERT_TRUE(waitFor(*refused));
    ASSERT_TRUE(waitFor(*scheme));
    ASSERT_TRUE(waitFor(*garbage));
    EXPECT_FALSE(refused->response().ok);
    // Leaving out the first letter accepts both "Connect" and "connect".
    EXPECT_NE(refused->response().error.find("onnect"), std::string::npos) << refused->response().error;
    EXPECT_FALSE(scheme->response().ok) << "only http and https are fetched";
    EXPECT_TRUE(scheme->response().text.empty());
    EXPECT_FALSE(garbage->response().ok);
}

TEST_F(HttpServiceTest, CancelledAndAbandonedOperationsFinishWithoutTheirCallback) {
    bool called = false;
    // Declared outside the block so that the operation outlives the service that started it.
    std::shared_ptr<HttpOperation> abandoned;
    {
        HttpService http;
        auto cancelled = http.get(url("/gate"), [&](const HttpResponse&) { called = true; });
        cancelled->cancel();
        ASSERT_TRUE(waitFor(*cancelled));
        EXPECT_EQ(cancelled->response().error, "cancelled");
        abandoned = http.get(url("/gate"), [&](const HttpResponse&) { called = true; });
        // Gives the transfer time to get under way, so that the destructor meets a running request
        // and not one still waiting to start.
        std::this_thread::sleep_for(20ms);
    }  // the service goes away with a transfer in flight
    // Nothing has been drained since the block ended, so the service's destructor itself must have
    // finished the operation. The drain below then shows that no late callback was left in the
    // queue.
    EXPECT_TRUE(abandoned->isDone());
    EXPECT_EQ(abandoned->response().error, "cancelled");
    engine::MainThreadQueue::instance().drain();
    EXPECT_FALSE(called);
}

TEST_F(HttpServiceTest, ManyRequestsAtOnceAllComplete) {
    HttpService http;
    std::vector<std::shared_ptr<HttpOperation>> ops;
    int done = 0;
    for (int i = 0; i < 40; ++i)
        ops.push_back(http.get(appendQuery(url("/text"), "name", std::to_string(i)), [&](const HttpResponse& r) {
            // A plain int is enough, as the callbacks run on this thread while waitFor drains.
            done += r.ok ? 1 : 0;
        }));
    for (auto& op : ops) ASSERT_TRUE(waitFor(*op));
    EXPECT_EQ(done, 40);
    // Checks that replies are not mixed up between operations. The text ends in a space because no
    // X-Game header was sent.
    EXPECT_EQ(ops[17]->response().text, "hello 你好 17 ");
}

TEST(HttpTypes, PercentEncodingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(percentEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(percentEncode("a b+c&d=e/f?"), "a%20b%2Bc%26d%3De%2Ff%3F");
    // Encoding works on bytes: this one character is three bytes in UTF-8 and becomes three
    // escapes.
    EXPECT_EQ(percentEncode("中"), "%E4%B8%AD");
    // An address that already has a query gets & before the new field, one without gets ?, as the
    // next check shows.
    EXPECT_EQ(appendQuery("https://h/p.php?type=action", "remark", "0"), "https://h/p.php?type=action&remark=0");
    EXPECT_EQ(appendQuery("https://h/p.php", "openid", "o&x"), "https://h/p.php?openid=o%26x");
    EXPECT_EQ(formEncode({{"data", "a+b"}, {"info", ""}}), "data=a%2Bb&info=");
}

}  // namespace
}  // namespace platform
