// The plain (ws://) session, compiled apart from the TLS one to keep each build small.
#include "platform/net/websocket_session.h"

namespace platform::websocket_detail {

std::shared_ptr<SessionBase> makePlainSession(asio::io_context& io, WebSocketUrl url, WebSocketOptions options,
                                              std::shared_ptr<Shared> shared) {
    return std::make_shared<Session<false>>(io, nullptr, std::move(url), std::move(options), std::move(shared));
}

}  // namespace platform::websocket_detail
