// gen_art OUT_DIR SOURCE_ASSETS PNG_DIR: draws every picture of the game into OUT_DIR in
// the game's own form, and as PNGs to look at into PNG_DIR. The portraits follow the roster
// of SOURCE_ASSETS/Scriptables/LevelAsset.json; what is drawn must be what
// SOURCE_ASSETS/Resources.txt lists.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "../common/resource_check.h"
#include "art.h"
#include "text.h"

namespace art {

// Returns a copy made under the lock, so the caller can read it while jobs are still saving.
std::vector<std::string> Output::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

void Output::save(const Canvas& c, const std::string& path) {
    // The game's form for the game, a PNG of the same pixels for people (and the desktop's icon).
    const std::vector<uint8_t> rgba = c.rgba8();
    c.save_png(png_dir_ + "/" + path + ".png", rgba);
    c.save_pixels(dir_ + "/" + path + ".pixels", rgba);
    std::lock_guard lock(mutex_);
    written_.push_back(path);
}

void Output::save_png_only(const Canvas& c, const std::string& path) { c.save_png(png_dir_ + "/" + path + ".png", c.rgba8()); }

void Output::save_border(const std::string& path, int left, int bottom, int right, int top) {
    const nlohmann::json side = {{"border", {left, bottom, right, top}}};
    const std::string file = dir_ + "/" + path + ".json";
    // A file stream does not create folders, and this may run before anything else is written
    // there.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << side.dump(2) << "\n";
}

void Output::save_text(const std::string& file, const std::string& text) {
    const std::string path = dir_ + "/" + file;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

}  // namespace art

namespace {

std::vector<art::RosterEntry> read_roster(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("gen_art: cannot open " + file.string());
    nlohmann::json level;
    try {
        level = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error("gen_art: " + file.string() + ": " + e.what());
    }
    std::vector<art::RosterEntry> roster;
    // A missing key or a value of the wrong type throws from the JSON library and ends the run
    // through the handler in main. The position is not checked against a range here.
    for (const auto& card : level.at("allCards"))
        roster.push_back({card.at("cardName").get<std::string>(), card.at("playPos").get<int>()});
    return roster;
}

// Pictures an older build wrote that this one does not (a renamed picture, or the PNGs
// that once stood beside the game's own form) go, so that the asset folder holds what
// the list names and nothing else.
void remove_stale_pictures(const std::filesystem::path& dir, const std::vector<std::string>& written) {
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const auto ext = entry.path().extension();
        if (ext != ".pixels" && ext != ".png") continue;
        const std::string path = entry.path().lexically_relative(dir).replace_extension().generic_string();
        if (ext == ".png" || std::find(written.begin(), written.end(), path) == written.end())
            stale.push_back(entry.path());
    }
    for (const auto& file : stale) std::filesystem::remove(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: gen_art OUT_DIR SOURCE_ASSETS PNG_DIR\n");
        return 2;
    }
    try {
        const auto roster = read_roster(std::filesystem::path(argv[2]) / "Scriptables/LevelAsset.json");
        art::Output out(argv[1], argv[3]);
        art::Font::bold();  // fail early, before any thread starts, if the face is missing

        std::vector<art::Job> jobs;
        art::add_pitch(jobs);  // the largest picture first, so it overlaps with the rest
        art::add_portraits(jobs, roster);
        art::add_badges(jobs);
        art::add_interface(jobs);
        art::add_icons(jobs);
        art::add_items(jobs);
        art::add_app_icon(jobs);

        std::atomic<size_t> next{0};
        std::exception_ptr failure;
        std::mutex failure_mutex;
        auto worker = [&] {
            for (size_t i; (i = next++) < jobs.size();) {
                try {
                    jobs[i](out);
                } catch (...) {
                    std::lock_guard lock(failure_mutex);
                    if (!failure) failure = std::current_exception();
                }
            }
        };
        const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < count; ++t) threads.emplace_back(worker);
        for (auto& t : threads) t.join();
        if (failure) std::rethrow_exception(failure);
        tools::check_against_list(argv[2], out.written(), false, "gen_art");
        remove_stale_pictures(argv[1], out.written());
        std::printf("gen_art: %zu pictures\n", out.written().size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
