#pragma once
// The preference store: small lasting integers by key (switches, counters, the coin
// balance). Changes are kept in memory and written to prefs.json with the next save of the
// game, in the same transaction as the records (see save_store.h), so that coins and wins
// on disk always match the squad they were earned with. The file is read when the store
// starts. A runtime without a data folder (most tests) keeps its preferences in memory only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/service.h"

namespace tl {

class SaveStore;

class Prefs : public Service {
public:
    static constexpr const char* kFileName = "prefs.json";
    // A store of small integers; a file much larger than this is not ours.
    static constexpr size_t kMaxFileBytes = 256 * 1024;

    // Reads data_dir/prefs.json if it exists. A file that cannot be read or parsed is kept
    // aside as prefs.json.bad and replaced by its copy from the last save (one log line);
    // without a copy the store starts with the values it could use.
    explicit Prefs(std::filesystem::path data_dir, const SaveStore* saves = nullptr);

    bool has(const std::string& key) const { return values_.contains(key); }
    int32_t get(const std::string& key, int32_t fallback = 0) const;
    // Stores the value in memory; the next save writes it.
    void set(const std::string& key, int32_t value);

    // Every key, sorted, so that files and dumps come out the same in every run.
    const std::map<std::string, int32_t>& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }
    // True when the values came from prefs.json or its saved copy; false on a fresh folder
    // and when the file was lost.
    bool from_file() const { return from_file_; }

    // The file's text: one flat object, keys sorted, two-space indent.
    std::string text() const;
    // Whether a value changed since the last save took the text.
    bool changed() const { return changed_; }
    void mark_saved() { changed_ = false; }

    // "prefs": every key and its value.
    void dump_state(nlohmann::json& out) const override;

private:
    std::filesystem::path file_;  // empty: memory only
    std::map<std::string, int32_t> values_;
    bool from_file_ = false;
    bool changed_ = false;
};

}  // namespace tl
