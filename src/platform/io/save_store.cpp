#include "platform/io/save_store.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/io/files.h"
#include "platform/io/json_record.h"
#include "platform/io/prefs.h"
#include "platform/io/save_faults.h"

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

void step() {
    if (touchline_save_step) touchline_save_step();
}

// Writes a temporary file and renames it into place, one step each. Only the journal is
// flushed to disk on its own: every other file can be written again from it.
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
    std::string listing = std::to_string(files.size()) + "\n";
    for (const auto& [name, content] : files) {
        listing += name + " " + std::to_string(content.size()) + "\n";
        listing += content;
        listing += "\n";
    }
    return seal(listing);
}

std::string SaveStore::seal(std::string_view listing) {
    std::string text(kMagic);
    text += listing;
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
        // As encode() writes them: no sign, no leading zero.
        if (stop == std::string_view::npos || stop == at || stop - at > 12 || (body[at] == '0' && stop - at > 1))
            return false;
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
        // Names come in the order encode() writes them, each once: a journal that repeats
        // one (which copy would count?) is not one the game wrote.
        if (!plain_name(name) || (!files.empty() && name <= files.rbegin()->first) || !number('\n', size) ||
            size > body.size() - at || body.size() - at - size < 1 || body[at + size] != '\n')
            return std::nullopt;
        files.emplace_hint(files.end(), name, std::string(body.substr(at, size)));
        at += size + 1;
    }
    if (at != body.size()) return std::nullopt;
    return files;
}

SaveStore::SaveStore(fs::path dir, bool background, SaveSet save_set)
    : dir_(std::move(dir)), save_set_(std::move(save_set)) {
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

bool SaveStore::in_save_set(const std::string& name) const {
    if (name == kJournal || name == kBackup || is_temp_file_name(name) || name.ends_with(".bad")) return false;
    return save_set_ ? save_set_(name) : plain_name(name);
}

std::optional<SaveFiles> SaveStore::read_save(const std::string& name) {
    const fs::path path = dir_ / name;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return std::nullopt;
    std::string why = "damaged";
    try {
        if (std::optional<SaveFiles> files = decode(read_own_file(path, kMaxJournalBytes))) {
            const auto stranger = std::find_if(files->begin(), files->end(),
                                               [&](const auto& file) { return !in_save_set(file.first); });
            if (stranger == files->end()) return files;
            // Whole and checked, yet not written by the game: none of it is trusted.
            std::string shown = stranger->first.substr(0, 40);
            if (shown.size() < stranger->first.size()) shown += "...";
            why = "it names \"" + shown + "\", which is no file of a save";
        }
    } catch (const IoError& e) {
        why = reason_of(e, path);
    }
    keep_aside(path, why);
    return std::nullopt;
}

void SaveStore::recover() {
    std::error_code ec;
    if (!fs::is_directory(dir_, ec)) return;  // a fresh folder: nothing saved yet
    try {
        // Temporary files are only left by a save or a write that was cut short (the folder's
        // lock keeps a second game, and its temporary files, out).
        bool uncommitted = false;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (!is_temp_file_name(name)) continue;
            uncommitted = uncommitted || name.starts_with(kJournal);
            fs::remove(entry.path(), ec);
        }
        if (uncommitted) log(std::string("a save cut short before its commit was discarded"));

        if (std::optional<SaveFiles> files = read_save(kJournal)) {
            try {
                for (const auto& [name, text] : *files) put_in_place(dir_ / name, text, false);
                sync_dir(dir_);
                rename_file(dir_ / kJournal, dir_ / kBackup);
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
        if (std::optional<SaveFiles> files = read_save(kBackup)) backup_ = std::move(*files);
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
    // The commit: the journal, complete and on disk, under its name. Three flushes make a
    // save durable: the journal's text, the folder (so the commit outlasts a power cut
    // before any file is replaced), and the folder again once the files are in place (so
    // that none of their renames is lost once the journal is retired). The files' own texts
    // need no flush: a file cut short by a power cut is unreadable, and its loader puts it
    // back from the backup, which is this journal.
    put_in_place(dir_ / kJournal, encode(files), true);
    sync_dir(dir_);

    bool replaced = false;
    for (const auto& [name, text] : files) {
        // A file known to hold this text is left alone, unless it has visibly changed since.
        const auto known = in_place_.find(name);
        if (known != in_place_.end() && known->second == text && fs::is_regular_file(fs::symlink_status(dir_ / name, ec)) &&
            fs::file_size(dir_ / name, ec) == text.size())
            continue;
        if (known != in_place_.end()) in_place_.erase(known);
        put_in_place(dir_ / name, text, false);
        in_place_[name] = text;
        replaced = true;
    }
    if (replaced) sync_dir(dir_);
    // The save is complete: its journal becomes the backup. This rename needs no flush of
    // its own: a journal found again at the next start is put in place again.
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
                     const std::function<void(const std::string& text)>& parse, std::string_view without_copy) {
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
        if (const std::optional<fs::path> bad = set_aside(path)) {
            line += "; kept aside as " + bad->filename().string();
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
    } else if (!without_copy.empty()) {
        line += "; " + std::string(without_copy);
    } else if (missing) {
        line += "; using the values the game holds";
    }
    log(line);
    return restored;
}

}  // namespace tl
