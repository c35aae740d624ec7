#pragma once
// The preference store: small lasting integers by key (switches, counters, the coin
// balance). Every change is written to prefs.json in the data folder at once, atomically;
// the file is read when the store starts. A runtime without a data folder (most tests)
// keeps its preferences in memory only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/service.h"

namespace tl {

class Prefs : public Service {
public:
    // Reads data_dir/prefs.json if it exists. A file that cannot be read or parsed is kept
    // aside as prefs.json.bad (one log line) and the store starts with what it could use.
    explicit Prefs(std::filesystem::path data_dir);

    bool has(const std::string& key) const { return values_.contains(key); }
    int32_t get(const std::string& key, int32_t fallback = 0) const;
    // Stores the value and rewrites the file when it changed. A failed write is logged and
    // the value stays in memory; the file keeps what it held.
    void set(const std::string& key, int32_t value);

    // Every key, sorted, so that files and dumps come out the same in every run.
    const std::map<std::string, int32_t>& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

    // "prefs": every key and its value.
    void dump_state(nlohmann::json& out) const override;

private:
    void read();
    void write() const;

    std::filesystem::path file_;  // empty: memory only
    std::map<std::string, int32_t> values_;
};

}  // namespace tl
