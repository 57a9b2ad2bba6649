// User-data changes reach the publisher server from any local process: whatever the body, the
// check answers without crashing, and only a change it accepts is stored, under the session's
// user, as a JSON object.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/publisher_server/publisher_server.h"

using ardenfall_tools::PublisherServer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PublisherServer server(PublisherServer::Options{});
    static const std::string token = [] {
        PublisherServer::Record r;
        const auto a = server.handle("POST", "/social/session", R"({"userId":"fuzz"})", "", r);
        return nlohmann::json::parse(a.body)["token"].get<std::string>();
    }();
    const std::string body(reinterpret_cast<const char*>(data), size);
    const std::size_t before = server.userDataChanges().size();
    PublisherServer::Record r;
    const auto answer = server.handle("POST", "/social/userdata", body, "", r, token);
    const auto changes = server.userDataChanges();
    if (answer.status != 200) {
        if (changes.size() != before) std::abort();
        return 0;
    }
    if (changes.size() != before + 1 || changes.back().userId != "fuzz" ||
        !nlohmann::json::parse(changes.back().data, nullptr, false).is_object())
        std::abort();
    return 0;
}
