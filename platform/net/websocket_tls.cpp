// The TLS (wss://) session: the peer's certificate and host name are verified.
#include "platform/net/websocket_session.h"

namespace platform::websocket_detail {
namespace {

// Keeps the TLS context alive as long as the session that uses it.
class TlsSessionHolder final : public SessionBase {
public:
    // The session was built on a raw pointer to this context; moving the unique_ptr leaves the
    // context at the same address.
    TlsSessionHolder(std::unique_ptr<ssl::context> context, std::shared_ptr<SessionBase> session)
        : context_(std::move(context)), session_(std::move(session)) {}
    // Lets go of the session before context_ is destroyed.
    ~TlsSessionHolder() override { session_.reset(); }
    void start() override { session_->start(); }
    void send(std::string text) override { session_->send(std::move(text)); }
    void close(int code, std::string reason) override { session_->close(code, std::move(reason)); }
    void abort() override { session_->abort(); }

private:
    std::unique_ptr<ssl::context> context_;
    std::shared_ptr<SessionBase> session_;
};

}  // namespace

std::shared_ptr<SessionBase> makeTlsSession(asio::io_context& io, WebSocketUrl url, WebSocketOptions options,
                                            std::shared_ptr<Shared> shared) {
    auto context = std::make_unique<ssl::context>(ssl::context::tls_client);
    context->set_default_verify_paths();
    if (!options.caFile.empty()) {
        beast::error_code ignored;
        // These certificates add to the system's. If the file does not load, a server that only it
        // vouches for fails later, in the handshake.
        context->load_verify_file(options.caFile, ignored);
    }
    // Set before the session is made, because an OpenSSL connection takes its verify settings from
    // the context when created; with verify_peer a bad certificate ends the handshake.
    context->set_verify_mode(ssl::verify_peer);
    auto session = std::make_shared<Session<true>>(io, context.get(), std::move(url), std::move(options), std::move(shared));
    return std::make_shared<TlsSessionHolder>(std::move(context), std::move(session));
}

}  // namespace platform::websocket_detail
