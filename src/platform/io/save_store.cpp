#include "platform/io/save_store.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/io/files.h"
#include "platform/io/json_record.h"
#include "platform/io/prefs.h"

namespace tl {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "touchline save 1\n";
// A journal holds a few dozen small records; anything near this is not ours.
constexpr size_t kMaxJournalBytes = 64u << 20;

// FNV-1a: enough to tell a damaged journal from a whole one.
uint64_t checksum(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

bool plain_name(std::string_view name) {
    return !name.empty() && name.size() <= 255 && name[0] != '.' && name.find_first_of(std::string_view("/ \n\0", 4)) == std::string_view::npos;
}

// The kill tests stop the process at an exact step of a save: with
// TOUCHLINE_SAVE_KILL_STEP=N set, the N-th write or rename of the run's saves is where it
// dies, as a power cut or kill -9 would strike.
void step() {
    static const long kill_at = [] {
        const char* v = std::getenv("TOUCHLINE_SAVE_KILL_STEP");
        return v ? std::strtol(v, nullptr, 10) : 0L;
    }();
    static std::atomic<long> steps{0};
    if (kill_at > 0 && ++steps == kill_at) ::kill(::getpid(), SIGKILL);
}

// Writes a temporary file and renames it into place, one step each.
void put_in_place(const fs::path& path, const std::string& text, bool sync) {
    step();
    const fs::path temp = write_temp_file(path, text, sync);
    step();
    try {
        rename_file(temp, path);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
}

// The reason of an error without the path in front (log lines name the file already).
std::string reason_of(const std::exception& e, const fs::path& path) {
    if (const auto* json = dynamic_cast<const JsonError*>(&e)) return json->detail();
    std::string what = e.what();
    const std::string prefix = path.string() + ": ";
    if (what.starts_with(prefix)) what.erase(0, prefix.size());
    return what;
}

}  // namespace

std::string SaveStore::encode(const SaveFiles& files) {
    std::string text(kMagic);
    text += std::to_string(files.size()) + "\n";
    for (const auto& [name, content] : files) {
        text += name + " " + std::to_string(content.size()) + "\n";
        text += content;
        text += "\n";
    }
    char sum[32];
    std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(checksum(text)));
    text += "end ";
    text += sum;
    text += "\n";
    return text;
}

std::optional<SaveFiles> SaveStore::decode(const std::string& text) {
    const std::string_view all = text;
    // The checksum line: "end " + 16 hex digits + "\n".
    constexpr size_t kTail = 4 + 16 + 1;
    if (all.size() < kMagic.size() + kTail || !all.starts_with(kMagic)) return std::nullopt;
    const std::string_view body = all.substr(0, all.size() - kTail);
    const std::string_view tail = all.substr(all.size() - kTail);
    char sum[32];
    std::snprintf(sum, sizeof sum, "end %016llx\n", static_cast<unsigned long long>(checksum(body)));
    if (tail != sum) return std::nullopt;

    // Reads a decimal number up to `end`.
    size_t at = kMagic.size();
    auto number = [&](char end, size_t& out) {
        const size_t stop = body.find(end, at);
        if (stop == std::string_view::npos || stop == at || stop - at > 12) return false;
        out = 0;
        for (size_t i = at; i < stop; ++i) {
            if (body[i] < '0' || body[i] > '9') return false;
            out = out * 10 + static_cast<size_t>(body[i] - '0');
        }
        at = stop + 1;
        return true;
    };
    size_t count = 0;
    if (!number('\n', count) || count > 100000) return std::nullopt;
    SaveFiles files;
    for (size_t i = 0; i < count; ++i) {
        const size_t space = body.find(' ', at);
        if (space == std::string_view::npos) return std::nullopt;
        const std::string name(body.substr(at, space - at));
        at = space + 1;
        size_t size = 0;
        if (!plain_name(name) || !number('\n', size) || size > body.size() - at || body.size() - at - size < 1 ||
            body[at + size] != '\n')
            return std::nullopt;
        files[name] = std::string(body.substr(at, size));
        at += size + 1;
    }
    if (at != body.size()) return std::nullopt;
    return files;
}

SaveStore::SaveStore(fs::path dir, bool background) : dir_(std::move(dir)) {
    if (dir_.empty()) return;
    recover();
    if (background) writer_ = std::thread([this] { writer_loop(); });
}

SaveStore::~SaveStore() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

void SaveStore::recover() {
    std::error_code ec;
    if (!fs::is_directory(dir_, ec)) return;  // a fresh folder: nothing saved yet
    try {
        // Temporary files are only left by a save or a write that was cut short.
        bool uncommitted = false;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (!is_temp_file_name(name)) continue;
            uncommitted = uncommitted || name.starts_with(kJournal);
            fs::remove(entry.path(), ec);
        }
        if (uncommitted) log(std::string("a save cut short before its commit was discarded"));

        const fs::path journal = dir_ / kJournal;
        if (fs::exists(fs::symlink_status(journal, ec))) {
            std::optional<SaveFiles> files;
            try {
                files = decode(read_own_file(journal, kMaxJournalBytes));
            } catch (const IoError&) {
            }
            if (!files) {
                keep_aside(journal, "damaged");
            } else {
                try {
                    for (const auto& [name, text] : *files) put_in_place(dir_ / name, text, true);
                    sync_dir(dir_);
                    rename_file(journal, dir_ / kBackup);
                    log(std::string("a save cut short after its commit was completed from ") + kJournal);
                } catch (const IoError& e) {
                    // The folder cannot take it now (full, read-only): the files may be half old,
                    // half new, so the game loads the committed save itself, and its next save
                    // writes it out.
                    log(std::string("a save cut short after its commit could not be completed: ") + e.what());
                    backup_ = current_ = std::move(*files);
                    saved_ = true;
                    return;
                }
            }
        }

        const fs::path backup = dir_ / kBackup;
        if (fs::exists(fs::symlink_status(backup, ec))) {
            std::optional<SaveFiles> files;
            try {
                files = decode(read_own_file(backup, kMaxJournalBytes));
            } catch (const IoError&) {
            }
            if (files) {
                backup_ = std::move(*files);
            } else {
                keep_aside(backup, "damaged");
            }
        }
    } catch (const std::exception& e) {
        log(std::string("the last save could not be checked: ") + e.what());
    }
    // Files that already hold their backup text need not be written again.
    for (const auto& [name, text] : backup_) {
        try {
            if (read_own_file(dir_ / name, text.size()) == text) in_place_[name] = text;
        } catch (const IoError&) {
        }
    }
    current_ = backup_;
}

std::optional<std::string> SaveStore::backup(const std::string& name) const {
    const auto it = backup_.find(name);
    if (it == backup_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> SaveStore::saved(const std::string& name) const {
    if (!saved_) return std::nullopt;
    const auto it = current_.find(name);
    if (it == current_.end()) return std::nullopt;
    return it->second;
}

void SaveStore::save(const SaveFiles& files) {
    if (!saves()) return;
    saved_ = true;
    ++count_;
    for (const auto& [name, text] : files) current_[name] = text;
    if (prefs_) {
        current_[Prefs::kFileName] = prefs_->text();
        prefs_->mark_saved();
    }
    if (!writer_.joinable()) {
        std::string failure;
        try {
            write(current_);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        publish(failure);
        take_status();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        pending_ = current_;  // a save still waiting is replaced: the newest wins
    }
    wake_.notify_one();
}

void SaveStore::save_if_prefs_changed() {
    if (prefs_ && prefs_->changed()) save({});
}

void SaveStore::flush() {
    if (writer_.joinable()) {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return !pending_ && !busy_; });
    }
    take_status();
}

void SaveStore::frame_begin() { take_status(); }

void SaveStore::write(const SaveFiles& files) {
    std::error_code ec;
    if (!fs::is_directory(dir_, ec)) {
        // The folder has gone (or never was): make it again and write every file.
        in_place_.clear();
        ensure_dir(dir_);
    }
    // The commit: the journal, complete and on disk, under its name.
    put_in_place(dir_ / kJournal, encode(files), true);
    if (!sync_dir(dir_)) throw IoError(dir_.string() + ": cannot flush the folder to disk");

    for (const auto& [name, text] : files) {
        // A file known to hold this text is left alone, unless it has visibly changed since.
        const auto known = in_place_.find(name);
        if (known != in_place_.end() && known->second == text && fs::is_regular_file(fs::symlink_status(dir_ / name, ec)) &&
            fs::file_size(dir_ / name, ec) == text.size())
            continue;
        if (known != in_place_.end()) in_place_.erase(known);
        put_in_place(dir_ / name, text, true);
        in_place_[name] = text;
    }
    sync_dir(dir_);
    // The save is complete: its journal becomes the backup.
    step();
    rename_file(dir_ / kJournal, dir_ / kBackup);
    step();
}

void SaveStore::writer_loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return pending_ || stop_; });
        if (!pending_) return;
        const SaveFiles files = std::move(*pending_);
        pending_.reset();
        busy_ = true;
        lock.unlock();
        std::string failure;
        try {
            write(files);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        lock.lock();
        busy_ = false;
        status_ = failure;
        ++status_seq_;
        idle_.notify_all();
    }
}

void SaveStore::publish(const std::string& failure) {
    std::lock_guard lock(mutex_);
    status_ = failure;
    ++status_seq_;
}

void SaveStore::take_status() {
    std::string status;
    {
        std::lock_guard lock(mutex_);
        if (status_seq_ == taken_seq_) return;
        taken_seq_ = status_seq_;
        status = status_;
    }
    if (status == failure_) return;
    if (status.empty()) {
        log("progress saved again");
    } else {
        log("progress could not be saved: " + status);
    }
    failure_ = status;
}

bool load_saved_file(const fs::path& dir, const std::string& name, size_t max_bytes, const SaveStore* store,
                     const std::function<void(const std::string& text)>& parse) {
    if (const std::optional<std::string> text = store ? store->saved(name) : std::nullopt) {
        try {
            parse(*text);
            return true;
        } catch (const std::exception&) {
            // Saved by this run but refused now: the file and its backup decide below.
        }
    }
    const fs::path path = dir / name;
    std::error_code ec;
    const bool missing = !fs::exists(fs::symlink_status(path, ec));
    std::string reason;
    if (!missing) {
        try {
            parse(read_own_file(path, max_bytes));
            return true;
        } catch (const std::exception& e) {
            reason = reason_of(e, path);
        }
    }

    // The copy of the last completed save, if it is good.
    bool restored = false;
    if (const std::optional<std::string> copy = store ? store->backup(name) : std::nullopt) {
        try {
            parse(*copy);
            restored = true;
        } catch (const std::exception&) {
        }
    }
    std::string line = missing ? name + " is missing" : name + " could not be read (" + reason + ")";
    if (!missing) {
        fs::path bad = path;
        bad += ".bad";
        fs::remove_all(bad, ec);
        if (::rename(path.c_str(), bad.c_str()) == 0) {
            line += "; kept aside as " + bad.filename().string();
        } else {
            line += " nor kept aside";
        }
    }
    if (restored) {
        try {
            write_file_atomic(path, *store->backup(name));
            line += missing ? "; restored from the last save" : " and restored from the last save";
        } catch (const IoError& e) {
            line += "; its copy from the last save is in use (" + reason_of(e, path) + ")";
        }
    } else if (missing) {
        line += "; using the values the game holds";
    }
    log(line);
    return restored;
}

}  // namespace tl
