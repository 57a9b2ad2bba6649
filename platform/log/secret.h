#pragma once
// A text that must never reach a log, the console or a file in clear (client secret,
// developer access code ...). Formatting it prints "[redacted]"; only reveal() gives the
// value, for the one place that hands it to the service that needs it.
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace platform {

inline constexpr std::string_view kRedacted = "[redacted]";

class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : value_(std::move(value)) {}

    const std::string& reveal() const { return value_; }
    bool empty() const { return value_.empty(); }
    // What may be shown: "" for an empty secret, "[redacted]" otherwise.
    std::string_view shown() const { return value_.empty() ? std::string_view() : kRedacted; }

    friend bool operator==(const Secret& a, const Secret& b) { return a.value_ == b.value_; }

private:
    std::string value_;
};

// `url` with the values of query keys that carry credentials (secret, token, password,
// key, sign ...) replaced by "[redacted]", for logging requests.
std::string redactUrl(std::string_view url);

}  // namespace platform

template <>
struct fmt::formatter<platform::Secret> : fmt::formatter<std::string_view> {
    template <class Context>
    auto format(const platform::Secret& secret, Context& context) const {
        return fmt::formatter<std::string_view>::format(secret.shown(), context);
    }
};
