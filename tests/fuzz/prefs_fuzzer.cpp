// Fuzzes the preference store's reading and the save journal's decoding: any prefs.json
// must give a store (maybe empty) whose own text reads back the same, and any journal text
// must decode to files that encode back to the very same text, or be refused.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/io/prefs.h"
#include "platform/io/save_store.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = fs::temp_directory_path() / ("touchline-fuzz-prefs-" + std::to_string(::getpid()));
    tl::Engine engine;  // takes the store's log lines
    const std::string text(reinterpret_cast<const char*>(data), size);

    if (const auto files = tl::SaveStore::decode(text)) {
        if (tl::SaveStore::encode(*files) != text) __builtin_trap();
    }

    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.json", std::ios::binary) << text;
    tl::Prefs prefs(dir);
    const std::string written = prefs.text();
    std::ofstream(dir / "prefs.json", std::ios::binary | std::ios::trunc) << written;
    tl::Prefs again(dir);
    if (again.values() != prefs.values()) __builtin_trap();
    return 0;
}
