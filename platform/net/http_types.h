#pragma once
// What goes into and comes out of one HTTP request.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class HttpMethod { Get, Post };

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpFields headers;  // sent as "Name: value"
    HttpFields form;     // POST: sent as application/x-www-form-urlencoded, in order
    std::string body;    // POST without form fields: sent as it is
    int timeoutMs = 0;         // whole transfer; 0 = the client's default
    int connectTimeoutMs = 0;  // 0 = the client's default
};

struct HttpResponse {
    // The transfer finished, the status is 2xx and the reply is UTF-8 text.
    bool ok = false;
    long status = 0;  // 0 when no reply arrived
    std::string text;   // the reply body (also kept for error statuses)
    std::string contentType;
    std::string error;  // why not ok: time-out, refused connection, "HTTP 500", not text ...
};

// RFC 3986 percent-encoding of a query or form value: unreserved characters stay,
// every other byte becomes %XX.
std::string percentEncode(std::string_view text);

// `url` + "?" or "&" + key "=" encoded value.
std::string appendQuery(std::string url, std::string_view key, std::string_view value);

// "a=1&b=x%20y" of the fields, in order.
std::string formEncode(const HttpFields& fields);

}  // namespace platform
