#pragma once
// The JSON value tree the game uses for saved records, server replies, room properties
// and frame commands (nlohmann::json), with the reading rules the game relies on.
//
// Numbers: the game's JSON value type holds numbers as 32-bit floats and reads integers
// back by truncation toward zero. Parsing with JsonNumbers::Float32 rounds every number
// to the nearest float as it is read, so a frame command or record read on any device
// sees exactly what the others see (16777217 reads as 16777216). Values that are whole
// after the rounding stay integers in the tree, so they are written back without a
// fraction. Use jsonInt()/jsonFloat() to read numbers the game's way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/result.h"

namespace platform {

using Json = nlohmann::json;

enum class JsonNumbers {
    Exact,    // 64-bit integers and doubles as written
    Float32,  // every number rounded to a 32-bit float (the game's JSON value type)
};

// Deeper nesting or longer text than this is refused before parsing: it only comes from bad
// input, and a tree nested much deeper overflows the stack in nlohmann's recursive copy,
// compare and dump.
constexpr int kMaxJsonDepth = 256;
constexpr std::size_t kMaxJsonBytes = 8u << 20;

// The caps every reader of saved records, settings, replays and server answers applies.
struct JsonLimits {
    std::size_t maxBytes = kMaxJsonBytes;
    int maxDepth = kMaxJsonDepth;
};

// Fails ("N bytes, more than the M a JSON text may have", "JSON nested deeper than N levels")
// when the text is over either cap. Counts nesting without parsing (strings are skipped).
Status checkJsonLimits(std::string_view text, JsonLimits limits = {});

// The nesting depth of a tree (a scalar is 0, [] is 1), counted without recursion.
int jsonDepth(const Json& value);

// Parses UTF-8 JSON text within the caps. Errors name the byte offset of the fault.
Result<Json> parseJson(std::string_view text, JsonNumbers numbers = JsonNumbers::Exact, JsonLimits limits = {});

namespace json_detail {
std::string malformedJsonMessage(std::string_view text);
}

// The same for either tree type (Json, nlohmann::ordered_json), numbers as written.
template <class J>
Result<J> parseJsonAs(std::string_view text, JsonLimits limits = {}) {
    if (Status s = checkJsonLimits(text, limits); !s.ok()) return fail(s.error());
    J value = J::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return fail(json_detail::malformedJsonMessage(text));
    return value;
}

// A saved record's tree, or null when the text is over the caps or not JSON (with the reason
// in *why): callers that test is_object() move the text aside as for any unreadable record.
template <class J>
J parseRecordJson(std::string_view text, std::string* why = nullptr, JsonLimits limits = {}) {
    Result<J> parsed = parseJsonAs<J>(text, limits);
    if (parsed.ok()) return std::move(parsed.value());
    if (why) *why = parsed.error();
    return J();
}

// Parses text from another device, refusing it once it nests deeper than maxDepth
// (errors "nested deeper than N" and "not JSON"); no exceptions, no second pass. The
// caller caps the text's size.
Result<Json> parseJsonWithin(std::string_view text, int maxDepth);

// Rounds every number of the tree to a 32-bit float (see above).
void roundNumbersToFloat32(Json& value);

// The number as a 32-bit float; `fallback` for a value that is not a number.
float jsonFloat(const Json& value, float fallback = 0.0f);
// trunc(float(number)) as the game reads integers; `fallback` for non-numbers, and the
// nearest 32-bit limit for a value beyond it.
std::int32_t jsonInt(const Json& value, std::int32_t fallback = 0);
// Member `key` of an object read as above; `fallback` when absent or not a number.
float jsonFloat(const Json& object, std::string_view key, float fallback);
std::int32_t jsonInt(const Json& object, std::string_view key, std::int32_t fallback);
std::string jsonString(const Json& object, std::string_view key, const std::string& fallback = "");
bool jsonBool(const Json& object, std::string_view key, bool fallback = false);

// Compact text; invalid UTF-8 in strings is replaced rather than thrown on.
std::string dumpJson(const Json& value);

// A float as the shortest decimal that reads back to the same float (0.1f → 0.1).
Json floatToJson(float value);

}  // namespace platform
