#include "platform/io/prefs.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/io/files.h"
#include "platform/io/json_record.h"

namespace tl {

namespace fs = std::filesystem;

Prefs::Prefs(fs::path data_dir) {
    if (data_dir.empty()) return;
    file_ = data_dir / "prefs.json";
    read();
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
    write();
}

void Prefs::read() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::string problem;
    try {
        const nlohmann::json object = json_detail::parse_object(read_text_file(file_), file_.filename().string());
        // Keep every value that fits; one bad entry should not cost the others.
        for (const auto& [key, value] : object.items()) {
            long long n = 0;
            const std::string why = json_detail::read_int(value, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max(), n);
            if (why.empty()) {
                values_[key] = static_cast<int32_t>(n);
            } else if (problem.empty()) {
                problem = "\"" + key + "\" " + why;
            }
        }
    } catch (const JsonError& e) {
        problem = e.detail();
    } catch (const IoError&) {
        problem = "the file cannot be opened";
    }
    if (!problem.empty()) keep_aside(file_, problem);
}

void Prefs::write() const {
    if (file_.empty()) return;
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values_) object[key] = value;
    try {
        write_file_atomic(file_, json_detail::dump(object) + "\n");
    } catch (const IoError& e) {
        log(std::string("preferences not saved: ") + e.what());
    }
}

void Prefs::dump_state(nlohmann::json& out) const {
    nlohmann::json& prefs = out["prefs"] = nlohmann::json::object();
    for (const auto& [key, value] : values_) prefs[key] = value;
}

}  // namespace tl
