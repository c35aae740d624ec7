#pragma once
// Records as JSON files. A record lists its fields by name, in the order they are written:
//
//   struct Score {
//       int points = 0;
//       std::optional<std::string> owner;  // null in the file while unset
//       static constexpr auto json_fields() {
//           return std::tuple{tl::field("points", &Score::points), tl::field("owner", &Score::owner)};
//       }
//   };
//
// Dumping writes exactly those fields, in that order, two spaces per level, "name": value.
// Loading fills a record that already exists: members the record lacks are ignored, fields
// the text leaves out keep their value, and a value that does not fit its field's type
// stops the load with a JsonError (fields handled before it are already set).
//
// Field types: bool, integers, floating point, enums (written as their integer, read
// without a range check: the record's owner knows its values), std::string (null in a file
// leaves it as it is) and std::optional<std::string>.
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/io/files.h"

namespace tl {

// Text that is not JSON, not an object, or holds a value of the wrong type. what() reads
// "SOURCE: DETAIL"; detail() is the reason alone.
class JsonError : public std::runtime_error {
public:
    JsonError(std::string_view source, std::string detail)
        : std::runtime_error(std::string(source) + ": " + detail), detail_(std::move(detail)) {}
    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};

template <class C, class M>
struct Field {
    const char* name;
    M C::*member;
};

template <class C, class M>
constexpr Field<C, M> field(const char* name, M C::*member) {
    return {name, member};
}

template <class T>
concept JsonRecord = requires { T::json_fields(); };

namespace json_detail {

template <class>
inline constexpr bool kUnsupported = false;

// Why `value` does not fit an M, or empty when it was stored.
std::string read_bool(const nlohmann::json& value, bool& out);
std::string read_int(const nlohmann::json& value, long long min, unsigned long long max, long long& out);
std::string read_float(const nlohmann::json& value, double& out);
std::string read_string(const nlohmann::json& value, bool nullable, std::optional<std::string>& out);
// Records are flat; a text that nests deeper than this is refused before parsing.
inline constexpr size_t kMaxDepth = 32;
nlohmann::json parse_object(std::string_view text, std::string_view source);
std::string dump(const nlohmann::ordered_json& value);

template <class M>
nlohmann::ordered_json write_value(const M& value) {
    if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
        return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    } else if constexpr (std::is_enum_v<M>) {
        return static_cast<std::underlying_type_t<M>>(value);
    } else if constexpr (std::is_arithmetic_v<M>) {
        return value;
    } else {
        static_assert(kUnsupported<M>, "this field type has no JSON form");
    }
}

template <class M>
std::string read_value(const nlohmann::json& value, M& out) {
    if constexpr (std::is_same_v<M, bool>) {
        return read_bool(value, out);
    } else if constexpr (std::is_same_v<M, std::string> || std::is_same_v<M, std::optional<std::string>>) {
        std::optional<std::string> text;
        std::string why = read_string(value, true, text);
        if (why.empty()) {
            if constexpr (std::is_same_v<M, std::string>) {
                // null is a text not set yet: the field keeps the value it holds.
                if (text) out = std::move(*text);
            } else {
                out = std::move(text);
            }
        }
        return why;
    } else if constexpr (std::is_enum_v<M> || std::is_integral_v<M>) {
        using I = typename std::conditional_t<std::is_enum_v<M>, std::underlying_type<M>, std::type_identity<M>>::type;
        long long n = 0;
        std::string why = read_int(value, static_cast<long long>(std::numeric_limits<I>::min()),
                                   static_cast<unsigned long long>(std::numeric_limits<I>::max()), n);
        if (why.empty()) out = static_cast<M>(n);
        return why;
    } else if constexpr (std::is_floating_point_v<M>) {
        double d = 0;
        std::string why = read_float(value, d);
        if (why.empty()) out = static_cast<M>(d);
        return why;
    } else {
        static_assert(kUnsupported<M>, "this field type has no JSON form");
    }
}

}  // namespace json_detail

// The record as a JSON object with its fields in declared order.
template <JsonRecord T>
nlohmann::ordered_json to_json(const T& record) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    std::apply([&](const auto&... f) { ((out[f.name] = json_detail::write_value(record.*(f.member))), ...); },
               T::json_fields());
    return out;
}

// The record as indented text (no trailing newline).
template <JsonRecord T>
std::string dump_record(const T& record) {
    return json_detail::dump(to_json(record));
}

// Fills `record` from JSON text; `source` names the text in errors (a file name).
template <JsonRecord T>
void load_record(T& record, std::string_view text, std::string_view source) {
    const nlohmann::json object = json_detail::parse_object(text, source);
    std::apply(
        [&](const auto&... f) {
            auto one = [&](const auto& fld) {
                const auto it = object.find(fld.name);
                if (it == object.end()) return;
                if (std::string why = json_detail::read_value(*it, record.*(fld.member)); !why.empty())
                    throw JsonError(source, "member \"" + std::string(fld.name) + "\" " + why);
            };
            (one(f), ...);
        },
        T::json_fields());
}

// Reads the whole file and fills `record` from it. Throws IoError when the file cannot be
// read, JsonError when its text does not fit (named by the file's name).
template <JsonRecord T>
void load_record_file(T& record, const std::filesystem::path& path) {
    load_record(record, read_text_file(path), path.filename().string());
}

// Replaces the file with the record's text, atomically.
template <JsonRecord T>
void dump_record_file(const T& record, const std::filesystem::path& path) {
    write_file_atomic(path, dump_record(record));
}

}  // namespace tl
