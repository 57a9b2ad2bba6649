#pragma once
// Plain records to and from JSON by field name, the way the game's saved records
// ("teamSaveData", "sagaSaveData", deals, loot boxes ...) are kept. A record lists its
// fields once, after its definition, at namespace scope:
//
//     struct LootBoxItem { int type = 0; std::string name; std::vector<int> units; };
//     ARDENFALL_RECORD(LootBoxItem, type, name, units)
//
// Reading: fields missing from the JSON keep their defaults, unknown keys are ignored,
// null counts as missing. A field of the wrong kind fails the read with a message naming
// the record and the path ("LootBoxItem.units[2]: expected a number, found string").
// Supported fields: bool, integers, floats, enums (as integers), std::string,
// std::vector, std::map<std::string, T>, platform::Json and other records. Integer
// fields take numbers truncated toward zero; a value beyond the field's range is an
// error. With JsonNumbers::Float32 every number goes through a 32-bit float first, as
// the game's JSON value type reads it.
//
// A record whose JSON keys are not valid member names can write its own
// `template <class V> void visitRecordFields(V& v, T& r) { v.field("key", r.member); }`
// (and the const overload) instead of the macro.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/fwd.h"
#include "platform/json/json.h"
#include "platform/result.h"

namespace platform {

struct RecordReadOptions {
    JsonNumbers numbers = JsonNumbers::Exact;
};

namespace record_detail {

struct NoVisitor {
    template <class F>
    void field(const char*, F&) {}
};

template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(visitRecordFields(std::declval<NoVisitor&>(), std::declval<T&>()))>>
    : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

// A type can give itself a JSON form by declaring, in its namespace,
//   Json writeRecordValue(const T&);
//   bool readRecordValue(const Json&, T&, std::string& expected);  // false: wrong kind
template <class T, class = void>
struct HasCustomForm : std::false_type {};
template <class T>
struct HasCustomForm<T, std::void_t<decltype(writeRecordValue(std::declval<const T&>())),
                                    decltype(readRecordValue(std::declval<const Json&>(), std::declval<T&>(),
                                                             std::declval<std::string&>()))>> : std::true_type {};

template <class T>
const char* typeName() {
    if constexpr (IsRecord<T>::value)
        return recordTypeName(static_cast<const T*>(nullptr));
    else
        return "value";
}

// ---- writing ----

template <class T>
Json write(const T& value);

struct Writer {
    Json* object;
    template <class F>
    void field(const char* name, const F& member) {
        (*object)[name] = write(member);
    }
};

template <class T>
Json write(const T& value) {
    if constexpr (HasCustomForm<T>::value) {
        return writeRecordValue(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_integral_v<T>) {
        return value;
    } else if constexpr (std::is_floating_point_v<T>) {
        if constexpr (std::is_same_v<T, float>)
            return floatToJson(value);
        else
            return std::isfinite(value) ? Json(value) : Json(nullptr);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(write(element));
        return array;
    } else if constexpr (IsStringMap<T>::value) {
        Json object = Json::object();
        for (const auto& [key, element] : value) object[key] = write(element);
        return object;
    } else {
        static_assert(IsRecord<T>::value, "field type has no JSON form; declare it with ARDENFALL_RECORD");
        Json object = Json::object();
        Writer writer{&object};
        visitRecordFields(writer, value);
        return object;
    }
}

// ---- reading ----

std::string kindOf(const Json& value);

// Where a value sits in the record, kept as a chain on the stack and spelled out only
// for an error message ("TeamSave.rewards[1].name").
struct Path {
    enum Kind { Root, Field, Key, Index };
    const Path* parent = nullptr;
    Kind kind = Root;
    const char* name = nullptr;       // Root and Field
    const std::string* key = nullptr;  // Key
    std::size_t index = 0;             // Index

    std::string text() const {
        std::string out = parent ? parent->text() : std::string();
        switch (kind) {
            case Root: out += name; break;
            case Field: out += std::string(".") + name; break;
            case Key: out += "." + *key; break;
            case Index: out += "[" + std::to_string(index) + "]"; break;
        }
        return out;
    }
};

class Reader {
public:
    Reader(const Json& object, const Path& path, RecordReadOptions options, std::string* error)
        : object_(object), path_(&path), options_(options), error_(error) {}

    template <class F>
    void field(const char* name, F& member) {
        if (!error_->empty()) return;
        auto it = object_.find(name);
        if (it == object_.end() || it->is_null()) return;
        Path child{path_, Path::Field, name};
        read(*it, member, child, options_, error_);
    }

    template <class T>
    static void read(const Json& value, T& out, const Path& path, RecordReadOptions options,
                     std::string* error) {
        auto wrong = [&](const char* expected) {
            *error = path.text() + ": expected " + expected + ", found " + kindOf(value);
        };
        if constexpr (HasCustomForm<T>::value) {
            std::string expected;
            if (!readRecordValue(value, out, expected)) return wrong(expected.c_str());
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!value.is_boolean()) return wrong("true or false");
            out = value.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            read(value, raw, path, options, error);
            if (error->empty()) out = static_cast<T>(raw);
        } else if constexpr (std::is_integral_v<T>) {
            if (!value.is_number()) return wrong("a number");
            double number;
            if (options.numbers == JsonNumbers::Float32) {
                number = static_cast<double>(static_cast<float>(value.get<double>()));
            } else if (value.is_number_unsigned()) {
                auto u = value.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    *error = path.text() + ": " + std::to_string(u) + " is out of range";
                else
                    out = static_cast<T>(u);
                return;
            } else if (value.is_number_integer()) {
                auto i = value.get<std::int64_t>();
                if constexpr (std::is_unsigned_v<T>) {
                    if (i < 0 || static_cast<std::uint64_t>(i) > std::numeric_limits<T>::max()) {
                        *error = path.text() + ": " + std::to_string(i) + " is out of range";
                        return;
                    }
                } else if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                           i > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                    *error = path.text() + ": " + std::to_string(i) + " is out of range";
                    return;
                }
                out = static_cast<T>(i);
                return;
            } else {
                number = value.get<double>();
            }
            number = std::trunc(number);
            // Compare in double: both limits of every type up to 32 bits are exact there.
            if (!(number >= static_cast<double>(std::numeric_limits<T>::min()) &&
                  number <= static_cast<double>(std::numeric_limits<T>::max()) && number < 9.2e18 &&
                  number > -9.2e18)) {
                *error = path.text() + ": " + value.dump() + " is out of range";
                return;
            }
            out = static_cast<T>(number);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!value.is_number()) return wrong("a number");
            T number = static_cast<T>(value.get<double>());
            if (!std::isfinite(number)) {
                *error = path.text() + ": " + value.dump() + " is out of range";
                return;
            }
            out = number;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!value.is_string()) return wrong("a text");
            out = value.get<std::string>();
        } else if constexpr (std::is_same_v<T, Json>) {
            out = value;
        } else if constexpr (IsVector<T>::value) {
            if (!value.is_array()) return wrong("a list");
            out.clear();
            out.reserve(value.size());
            for (std::size_t i = 0; i < value.size(); ++i) {
                typename T::value_type element{};
                Path child{&path, Path::Index, nullptr, nullptr, i};
                read(value[i], element, child, options, error);
                if (!error->empty()) return;
                out.push_back(std::move(element));
            }
        } else if constexpr (IsStringMap<T>::value) {
            if (!value.is_object()) return wrong("an object");
            out.clear();
            for (auto it = value.begin(); it != value.end(); ++it) {
                typename T::mapped_type element{};
                Path child{&path, Path::Key, nullptr, &it.key()};
                read(it.value(), element, child, options, error);
                if (!error->empty()) return;
                out.emplace(it.key(), std::move(element));
            }
        } else {
            static_assert(IsRecord<T>::value, "field type has no JSON form; declare it with ARDENFALL_RECORD");
            if (!value.is_object()) return wrong("an object");
            Reader nested(value, path, options, error);
            visitRecordFields(nested, out);
        }
    }

private:
    const Json& object_;
    const Path* path_;
    RecordReadOptions options_;
    std::string* error_;
};

}  // namespace record_detail

template <class T>
Json recordToJson(const T& record) {
    return record_detail::write(record);
}

template <class T>
std::string recordToText(const T& record) {
    return dumpJson(recordToJson(record));
}

// Reads into an existing record: fields the JSON lacks keep their current values. On
// an error the record may be partly updated; use recordFromJson for all-or-nothing.
template <class T>
Status readRecordInto(const Json& json, T& record, RecordReadOptions options = {}) {
    std::string error;
    record_detail::Path root{nullptr, record_detail::Path::Root, record_detail::typeName<T>()};
    record_detail::Reader::read(json, record, root, options, &error);
    if (!error.empty()) return fail(error);
    return {};
}

template <class T>
Result<T> recordFromJson(const Json& json, RecordReadOptions options = {}) {
    T record{};
    if (Status s = readRecordInto(json, record, options); !s.ok()) return fail(s.error());
    return record;
}

template <class T>
Result<T> recordFromText(std::string_view text, RecordReadOptions options = {}) {
    Result<Json> json = parseJson(text, options.numbers);
    if (!json.ok()) return fail(std::string(record_detail::typeName<T>()) + ": " + json.error());
    return recordFromJson<T>(json.value(), options);
}

}  // namespace platform

#define ARDENFALL_RECORD_FIELD_(name) visitor.field(#name, record.name);

// Declares the JSON fields of a record, once, right after its definition and in its
// namespace. Up to 63 fields.
#define ARDENFALL_RECORD(Type, ...)                                                             \
    [[maybe_unused]] inline const char* recordTypeName(const Type*) { return #Type; }           \
    template <class Visitor>                                                                    \
    void visitRecordFields(Visitor& visitor, Type& record) {                                    \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ARDENFALL_RECORD_FIELD_, __VA_ARGS__))         \
    }                                                                                           \
    template <class Visitor>                                                                    \
    void visitRecordFields(Visitor& visitor, const Type& record) {                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ARDENFALL_RECORD_FIELD_, __VA_ARGS__))         \
    }
