#pragma once
// Reading members of saved JSON records. A member of the wrong type reads as zero, false or
// an empty text; numbers are truncated toward zero and held to the 32-bit range, so no stored
// value can overflow a field.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace ardenfall::saved_json {

inline std::int32_t Int(const nlohmann::ordered_json& v) {
    if (!v.is_number()) return 0;
    const double d = v.get<double>();
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (d <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(d);
}

inline float Float(const nlohmann::ordered_json& v) {
    if (!v.is_number()) return 0.0f;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return 0.0f;
    return static_cast<float>(d);
}

inline bool Bool(const nlohmann::ordered_json& v) { return v.is_boolean() && v.get<bool>(); }

inline std::string Text(const nlohmann::ordered_json& v) { return v.is_string() ? v.get<std::string>() : std::string(); }

// The member when the tree has it, else null.
inline const nlohmann::ordered_json* Find(const nlohmann::ordered_json& tree, const char* name) {
    if (!tree.is_object()) return nullptr;
    auto it = tree.find(name);
    return it == tree.end() ? nullptr : &*it;
}

}  // namespace ardenfall::saved_json
