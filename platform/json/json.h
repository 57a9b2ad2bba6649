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

// Deeper nesting than this is refused before parsing (it only comes from bad input).
constexpr int kMaxJsonDepth = 256;

// Parses UTF-8 JSON text. Errors name the byte offset of the fault.
Result<Json> parseJson(std::string_view text, JsonNumbers numbers = JsonNumbers::Exact);

// Parses text from another device, refusing it once it nests deeper than maxDepth
// (errors "nested deeper than N" and "not JSON"); no exceptions, no second pass.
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
