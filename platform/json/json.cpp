/*
 * Checks, parses, reads and writes JSON trees. The main parse path scans the raw text against the
 * size and depth caps, builds the tree without exceptions and may then round its numbers to
 * floats; the path for text from another device counts depth while parsing instead. Readers that
 * take a key look the member up and then apply the kind test, so a missing member and one of the
 * wrong kind both end in the fallback. The walks over whole trees keep their own stack of pending
 * nodes.
 */
#include "platform/json/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Finds nesting deeper than the limit without parsing (strings are skipped).
bool nestingWithinLimit(std::string_view text, int maxDepth) {
    // Bracket kinds are not matched, and the depth may drop below zero on text such as "]["; in
    // parseJsonAs the parse that follows rejects such text.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string, so a bracket behind it still counts as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[],[]]" passes because it peaks at 2, while "[[[" fails at its
            // third bracket.
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

Json roundedNumber(double value) {
    float f = static_cast<float>(value);
    // The bound lies below 2^63 (about 9.22e18), so the cast to a 64-bit integer cannot overflow.
    // Fractions, larger numbers and infinities go to floatToJson.
    if (std::isfinite(f) && std::trunc(f) == f && std::fabs(f) < 9.0e18f) return static_cast<std::int64_t>(f);
    return floatToJson(f);
}

}  // namespace

Json floatToJson(float value) {
    if (!std::isfinite(value)) return nullptr;  // JSON has no infinities
    char text[32];
    // to_chars gives the shortest digits for a float, and reading them back as a double keeps them
    // short: 0.1f becomes 0.1, where plain widening would give 0.10000000149011612. The buffer has
    // room left for the terminator strtod needs.
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    *end = '\0';
    return std::strtod(text, nullptr);
}

void roundNumbersToFloat32(Json& root) {
    // Iterative so hostile nesting cannot exhaust the stack.
    std::vector<Json*> pending{&root};
    while (!pending.empty()) {
        Json* value = pending.back();
        pending.pop_back();
        if (value->is_number()) {
            *value = roundedNumber(value->get<double>());
        } else if (value->is_structured()) {
            // The stored pointers stay valid because only numbers are overwritten, in place; no
            // list or object changes size during the walk.
            for (auto& child : *value) pending.push_back(&child);
        }
    }
}

Status checkJsonLimits(std::string_view text, JsonLimits limits) {
    if (text.size() > limits.maxBytes)
        return fail("JSON text of " + std::to_string(text.size()) + " bytes, more than the " +
                    std::to_string(limits.maxBytes) + " it may have");
    if (!nestingWithinLimit(text, limits.maxDepth))
        return fail("JSON nested deeper than " + std::to_string(limits.maxDepth) + " levels");
    return {};
}

int jsonDepth(const Json& root) {
    int deepest = 0;
    std::vector<std::pair<const Json*, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        auto [value, depth] = pending.back();
        pending.pop_back();
        if (!value->is_structured()) continue;
        // For [1,[2]] the root is stored with 0 and counts as 1, the inner list with 1 and counts
        // as 2; scalars add nothing.
        deepest = std::max(deepest, depth + 1);
        for (const auto& child : *value) pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

namespace json_detail {
std::string malformedJsonMessage(std::string_view text) {
    // Parse again for the message: the non-throwing parse does not say where.
    try {
        Json again = Json::parse(text.begin(), text.end());
        (void)again;
    } catch (const Json::exception& e) {
        return std::string("malformed JSON: ") + e.what();
    }
    // Reached only if the second parse finds no error.
    return "malformed JSON";
}
}  // namespace json_detail

Result<Json> parseJson(std::string_view text, JsonNumbers numbers, JsonLimits limits) {
    Result<Json> value = parseJsonAs<Json>(text, limits);
    if (value.ok() && numbers == JsonNumbers::Float32) roundNumbersToFloat32(value.value());
    return value;
}

Result<Json> parseJsonWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool tooDeep = false;
    // The parser also calls this for keys and scalars, which leave the depth alone and just return
    // the verdict so far.
    Json::parser_callback_t check = [&](int, Json::parse_event_t event, Json&) {
        if (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) {
            if (++depth > maxDepth) tooDeep = true;
        } else if (event == Json::parse_event_t::object_end || event == Json::parse_event_t::array_end) {
            --depth;
        }
        // tooDeep is never reset, so after the first level too many each later event is refused as
        // well.
        return !tooDeep;
    };
    Json parsed = Json::parse(text.begin(), text.end(), check, /*allow_exceptions=*/false);
    // Tested before the parse result, since a refusal by the callback is no syntax error and needs
    // its own message.
    if (tooDeep) return fail("nested deeper than " + std::to_string(maxDepth));
    if (parsed.is_discarded()) return fail("not JSON");
    return parsed;
}

float jsonFloat(const Json& value, float fallback) {
    return value.is_number() ? static_cast<float>(value.get<double>()) : fallback;
}

std::int32_t jsonInt(const Json& value, std::int32_t fallback) {
    if (!value.is_number()) return fallback;
    // is_number_integer() is also true for unsigned values; those take the double path below.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        // Through float first, as the game's value type holds it.
        float f = static_cast<float>(value.get<std::int64_t>());
        // 2147483647 has no exact float and rounds up to 2147483648, so the upper test must
        // include equality: that input returns 2147483647. The lower limit is exact as a float and
        // may be cast.
        if (f >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
        if (f < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(f);
    }
    float f = static_cast<float>(value.get<double>());
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(f)) return fallback;
    if (f >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (f < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(f));
}

namespace {
// The pointer refers into the object's tree, so it holds only while that tree lives unchanged. A
// value that is not an object gives null, which lets the readers below take any value.
const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}
}  // namespace

float jsonFloat(const Json& object, std::string_view key, float fallback) {
    const Json* m = member(object, key);
    return m ? jsonFloat(*m, fallback) : fallback;
}

std::int32_t jsonInt(const Json& object, std::string_view key, std::int32_t fallback) {
    const Json* m = member(object, key);
    return m ? jsonInt(*m, fallback) : fallback;
}

std::string jsonString(const Json& object, std::string_view key, const std::string& fallback) {
    const Json* m = member(object, key);
    // Nothing is converted: a member holding 5 gives the fallback, not "5".
    return m && m->is_string() ? m->get<std::string>() : fallback;
}

bool jsonBool(const Json& object, std::string_view key, bool fallback) {
    const Json* m = member(object, key);
    return m && m->is_boolean() ? m->get<bool>() : fallback;
}

std::string dumpJson(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace platform

#include "platform/json/record.h"

namespace platform::record_detail {

// The words complete Reader's "expected ..., found ..." messages.
std::string kindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "a list";
        case Json::value_t::string: return "a text";
        case Json::value_t::boolean: return "true or false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        default: return "an unexpected value";
    }
}

}  // namespace platform::record_detail
