// Fuzzes a start that finds a save journal, past its checksum: the input is the journal's
// listing, which is sealed with a checksum that holds, so every later check is reached.
// The journal must decode to files that encode back to the very same text, or be refused;
// at the start it is put in place only when every file it names belongs to a save, and
// otherwise refused whole: no other name appears in the folder, and nothing outside the
// folder changes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/saved_records.h"
#include "platform/core/engine.h"
#include "platform/io/files.h"
#include "platform/io/save_store.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path root = fs::temp_directory_path() / ("touchline-fuzz-journal-" + std::to_string(::getpid()));
    const fs::path dir = root / "data";
    const fs::path outside = root / "outside.txt";
    tl::Engine engine;  // takes the store's log lines
    const std::string text = tl::SaveStore::seal(std::string(reinterpret_cast<const char*>(data), size));
    const std::optional<tl::SaveFiles> files = tl::SaveStore::decode(text);
    if (files && tl::SaveStore::encode(*files) != text) __builtin_trap();
    bool whole = files.has_value();
    if (files)
        for (const auto& [name, content] : *files) whole = whole && IsSavedFileName(name);

    fs::remove_all(root);
    fs::create_directories(dir);
    std::ofstream(outside, std::ios::binary) << "theirs";
    fs::create_symlink(outside, dir / "link");
    std::ofstream(dir / tl::SaveStore::kJournal, std::ios::binary) << text;
    tl::SaveStore store(dir, false, IsSavedFileName);

    std::set<std::string> expected = {"link"};
    if (whole) {
        expected.insert(tl::SaveStore::kBackup);
        for (const auto& [name, content] : *files) {
            expected.insert(name);
            if (tl::read_own_file(dir / name, content.size()) != content) __builtin_trap();
            if (store.backup(name) != content) __builtin_trap();
        }
    } else {
        expected.insert(std::string(tl::SaveStore::kJournal) + ".bad");
    }
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) found.insert(entry.path().filename().string());
    if (found != expected) __builtin_trap();
    if (tl::read_text_file(outside) != "theirs") __builtin_trap();
    return 0;
}
