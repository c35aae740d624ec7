#include "platform/io/json_record.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tl::json_detail {

namespace {

// A value as it stood in the file, cut short when long.
std::string quote(const nlohmann::json& value) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string not_a(const char* wanted, const nlohmann::json& value) {
    const std::string what = value.is_null() ? "null" : std::string(value.type_name()) + " " + quote(value);
    return std::string("should be ") + wanted + ", not " + what;
}

}  // namespace

std::string read_bool(const nlohmann::json& value, bool& out) {
    if (!value.is_boolean()) return not_a("true or false", value);
    out = value.get<bool>();
    return {};
}

std::string read_int(const nlohmann::json& value, long long min, unsigned long long max, long long& out) {
    const auto range = [&] { return "is out of range: " + quote(value); };
    if (value.is_number_unsigned()) {
        const auto n = value.get<unsigned long long>();
        if (n > max) return range();
        out = static_cast<long long>(n);
        return {};
    }
    if (value.is_number_integer()) {
        const auto n = value.get<long long>();
        if (n < min || (n >= 0 && static_cast<unsigned long long>(n) > max)) return range();
        out = n;
        return {};
    }
    // 3.0 is a whole number even when a writer spelt it as a float.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (d != std::floor(d)) return not_a("a whole number", value);
        if (d < static_cast<double>(min) || d > static_cast<double>(max)) return range();
        out = static_cast<long long>(d);
        return {};
    }
    return not_a("a whole number", value);
}

std::string read_float(const nlohmann::json& value, double& out) {
    if (!value.is_number()) return not_a("a number", value);
    out = value.get<double>();
    return {};
}

std::string read_string(const nlohmann::json& value, bool nullable, std::optional<std::string>& out) {
    if (nullable && value.is_null()) {
        out.reset();
        return {};
    }
    if (!value.is_string()) return not_a(nullable ? "a string or null" : "a string", value);
    out = value.get<std::string>();
    return {};
}

// How deeply arrays and objects nest, counted before parsing: the parser and the error
// messages recurse, so a deep enough text would overflow the stack.
size_t nesting_depth(std::string_view text, size_t stop_above) {
    size_t depth = 0, deepest = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > stop_above) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

nlohmann::json parse_object(std::string_view text, std::string_view source) {
    if (nesting_depth(text, kMaxDepth) > kMaxDepth)
        throw JsonError(source, "not valid JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels");
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(text);
    } catch (const nlohmann::json::out_of_range&) {
        // A number too large for any type (1e999).
        throw JsonError(source, std::string("not valid JSON: a number is out of range"));
    } catch (const nlohmann::json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 1, ..." reads better without the tag.
        std::string what = e.what();
        if (const auto tag_end = what.find("] "); what.starts_with("[json.exception") && tag_end != std::string::npos)
            what.erase(0, tag_end + 2);
        throw JsonError(source, "not valid JSON: " + what);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(source, std::string("not valid JSON: ") + e.what());
    }
    if (!value.is_object()) throw JsonError(source, std::string("should hold a JSON object, not ") + value.type_name());
    return value;
}

std::string dump(const nlohmann::ordered_json& value) {
    // Names come from play and from files; a stray byte must not stop a save.
    return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace tl::json_detail
