#include "platform/io/prefs.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/io/json_record.h"
#include "platform/io/save_store.h"

namespace tl {

namespace fs = std::filesystem;

Prefs::Prefs(fs::path data_dir, const SaveStore* saves) {
    if (data_dir.empty()) return;
    file_ = data_dir / kFileName;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file_, ec)) && !(saves && saves->backup(kFileName))) return;  // fresh
    // The values that fit, from the file itself, for when it has no good saved copy.
    std::map<std::string, int32_t> partial;
    from_file_ = load_saved_file(data_dir, kFileName, kMaxFileBytes, saves, [&](const std::string& text) {
        const nlohmann::json object = json_detail::parse_object(text, kFileName);
        std::map<std::string, int32_t> values;
        std::string problem;
        for (const auto& [key, value] : object.items()) {
            long long n = 0;
            const std::string why = json_detail::read_int(value, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max(), n);
            if (why.empty()) {
                values[key] = static_cast<int32_t>(n);
            } else if (problem.empty()) {
                problem = "\"" + key + "\" " + why;
            }
        }
        // A file that holds anything else is not one the game wrote: its saved copy is better.
        if (!problem.empty()) {
            if (partial.empty()) partial = std::move(values);
            throw JsonError(kFileName, problem);
        }
        values_ = std::move(values);
    });
    // One bad entry should not cost the others.
    if (!from_file_ && !partial.empty()) {
        values_ = std::move(partial);
        from_file_ = true;
    }
}

int32_t Prefs::get(const std::string& key, int32_t fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void Prefs::set(const std::string& key, int32_t value) {
    const auto [it, added] = values_.try_emplace(key, value);
    if (!added) {
        if (it->second == value) return;
        it->second = value;
    }
    changed_ = true;
}

std::string Prefs::text() const {
    // Written by hand in one pass: the keys are already sorted, and a JSON library's object
    // would cost a search per key.
    std::string out = "{";
    const char* sep = "\n";
    for (const auto& [key, value] : values_) {
        out += sep;
        out += "  ";
        out += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out += ": ";
        out += std::to_string(value);
        sep = ",\n";
    }
    out += values_.empty() ? "}\n" : "\n}\n";
    return out;
}

void Prefs::dump_state(nlohmann::json& out) const {
    nlohmann::json& prefs = out["prefs"] = nlohmann::json::object();
    for (const auto& [key, value] : values_) prefs[key] = value;
}

}  // namespace tl
