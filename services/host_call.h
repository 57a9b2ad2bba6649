#pragma once
// What a call into the host's SDK carries and answers: typed arguments in the order of the
// host's method table, a JSON result, and the error a failed call raises to its caller.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace ardenfall {

using HostArg = std::variant<std::int32_t, std::string>;
using HostArgs = std::vector<HostArg>;

// A host call that failed: the host raised an error, did not answer in time or the link
// dropped. It is not caught by the bridge; the caller's step ends with it.
class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The host's static methods and the argument kinds each takes ('i' a 32-bit integer,
// 's' a text), in the order the host expects them.
struct HostMethod {
    std::string_view name;
    std::string_view args;
    char result;  // 's' text, 'i' integer, 'b' flag
};
const std::vector<HostMethod>& HostMethods();
// The method's entry, or null.
const HostMethod* FindHostMethod(std::string_view name);

// Calls one host method; throws HostError on failure.
using HostCallFn = std::function<nlohmann::json(const std::string& method, const HostArgs& args)>;

// A host message addressed by method name to a publisher object ("QvPrefab" or "JSCall").
struct HostMessage {
    std::string object;
    std::string method;
    std::string arg;
};

}  // namespace ardenfall
