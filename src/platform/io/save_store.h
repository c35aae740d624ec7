#pragma once
// Saves: every file of one save is written as one transaction, so that the data folder
// always holds one completed save, whatever moment a crash or power cut picks.
//
// A save first writes the complete new content of all its files into one journal,
// "save.journal", flushed to disk and renamed into place: that rename is the commit. Then
// the files whose content changed are put in place, each flushed before its rename, the
// folder is flushed once more, and the journal is renamed to "save.backup", the copy of
// the last completed save. At the next start a journal that is still there is finished
// (rolled forward); a save cut short before its commit left only temporary files, which
// are removed. A damaged file is restored from the backup by its loader (see
// restore_from_backup).
//
// Writing happens on a writer thread that touches nothing but its own copy of the files:
// the main thread hands over the texts and goes on. The newest save wins (a save still
// waiting is replaced by a newer one), and the writer finishes the last one before the
// store goes away. Three flushes a save: the journal, and the folder twice (see write()).
//
// A journal or backup may only name the files of a save (the save set the game gives):
// one that names anything else was not written by the game and is refused whole.
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/service.h"

namespace tl {

class Prefs;

// The text of every file of a save, by file name (names of the data folder, no paths).
using SaveFiles = std::map<std::string, std::string>;
// Whether a name is one of the files a save holds. Without one, any plain name that is not
// the store's own (journal, backup, temporary or kept-aside files) is.
using SaveSet = std::function<bool(const std::string& name)>;

class SaveStore : public Service {
public:
    static constexpr const char* kJournal = "save.journal";
    static constexpr const char* kBackup = "save.backup";

    // Brings `dir` to one completed save (see above) and reads the backup. An empty `dir`
    // saves nothing. `background`: saves are written by a writer thread; else at once.
    SaveStore(std::filesystem::path dir, bool background, SaveSet save_set = {});
    ~SaveStore() override;
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    bool saves() const { return !dir_.empty(); }
    const std::filesystem::path& dir() const { return dir_; }

    // The preference store joins every save (its changes are written with the records).
    void set_prefs(Prefs* prefs) { prefs_ = prefs; }

    // Saves these files, joined with the preference store and with the files of earlier
    // saves that this one does not name. Main thread; returns once the texts are handed over.
    void save(const SaveFiles& files);
    // A save of the preference store alone, when it changed since the last save.
    void save_if_prefs_changed();
    // Waits until every save handed over is written or has failed.
    void flush();

    // Why the last save failed (one line), or empty when it succeeded. Updated at the start
    // of each frame and by flush().
    const std::string& failure() const { return failure_; }
    // How many saves this run has made (without a writer, each is written when counted).
    // The browser build copies the folder into the browser's storage whenever it grows.
    unsigned count() const { return count_; }
    // The outcome of keeping the folder where it lives beyond this run (the browser's
    // storage): a failure, or empty once it keeps it again; read like a save's outcome.
    void report_kept(const std::string& failure) { publish(failure); }

    // The text this run last saved for `name`, if it saved one. A scene that loads right
    // after a save reads this, not the file, which the writer may not have replaced yet.
    std::optional<std::string> saved(const std::string& name) const;
    // The text `name` had in the last completed save, when the backup holds it.
    std::optional<std::string> backup(const std::string& name) const;

    void frame_begin() override;

    // The journal's form, exposed for tests and the fuzzer: parse gives nothing for a text
    // that is damaged in any way.
    static std::string encode(const SaveFiles& files);
    static std::optional<SaveFiles> decode(const std::string& text);
    // A journal's text around `listing` (what follows its first line) with a checksum that
    // holds, whatever the listing says: the fuzzer's way past the checksum.
    static std::string seal(std::string_view listing);

private:
    bool in_save_set(const std::string& name) const;
    // The journal or the backup, if it is whole and names only files of the save set;
    // anything else there is kept aside with one log line.
    std::optional<SaveFiles> read_save(const std::string& name);
    void recover();
    void write(const SaveFiles& files);  // the transaction; throws IoError
    void writer_loop();
    void publish(const std::string& failure);
    void take_status();

    std::filesystem::path dir_;
    SaveSet save_set_;
    Prefs* prefs_ = nullptr;
    SaveFiles current_;  // main thread: the newest save, every file
    SaveFiles backup_;   // main thread: the backup read at start
    bool saved_ = false; // main thread: this run has saved
    unsigned count_ = 0; // main thread: saves made
    std::string failure_;

    // Between the main thread and the writer.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<SaveFiles> pending_;
    bool busy_ = false;
    bool stop_ = false;
    std::string status_;   // the writer's last outcome
    unsigned status_seq_ = 0;
    unsigned taken_seq_ = 0;

    // Writer only (or the main thread when there is no writer).
    SaveFiles in_place_;  // what the folder's files are known to hold
    std::thread writer_;
};

// Loads one file of the data folder for `parse` (this run's newest save of it, when there
// is one), which throws std::exception when the text
// does not fit. A file that is missing, unreadable, too large or refused is kept aside as
// NAME.bad (numbered when that is taken) and replaced by its copy from the last completed
// save, when there is one; one log line tells which, ending with `without_copy` (what the
// caller does instead) when there is none. Returns true when `parse` accepted the file or
// its backup copy.
bool load_saved_file(const std::filesystem::path& dir, const std::string& name, size_t max_bytes,
                     const SaveStore* store, const std::function<void(const std::string& text)>& parse,
                     std::string_view without_copy = {});

}  // namespace tl
