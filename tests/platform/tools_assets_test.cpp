// The generated pictures and sounds in the build's asset folder, checked as the game will
// read them: every clip of the game's list is a clean 44.1 kHz 16-bit mono WAV, every
// picture of it is there in the game's form, 9-slice borders fit their pictures, and the
// folder holds nothing the list leaves out.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/io/resource_list.h"

namespace {

// Checks the generated assets as raw files, with small readers of its own instead of the game's
// loaders. Bytes read whole from disk go to a WAV or a PNG reader, and both give back a
// default-filled struct when the file is absent or has the wrong signature. A bad file therefore
// shows up in the tests' own expectations, under the name of the clip or picture being traced. The
// picture list is partly fixed and partly taken from the level asset, so it follows the game's
// data.
const std::filesystem::path kAssets = TOUCHLINE_DEFAULT_ASSET_DIR;

// A file that cannot be opened gives an empty vector, which the readers' size checks turn away
// before they index into it.
std::vector<uint8_t> read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct Wav {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

Wav read_wav(const std::filesystem::path& p) {
    const auto b = read_bytes(p);
    Wav w;
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return w;
    // Chunks may come in any order and unknown ones are stepped over. A chunk that claims more
    // bytes than the file has ends the walk, so a truncated data chunk leaves the samples empty.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        const uint32_t len = le32(&b[at + 4]);
        const uint8_t* body = &b[at + 8];
        if (at + 8 + len > b.size()) break;
        if (id == "fmt ") {
            w.format = le16(body);
            w.channels = le16(body + 2);
            w.rate = le32(body + 4);
            w.bits = le16(body + 14);
        } else if (id == "data") {
            // Takes whole 16-bit samples only: a length of 5 gives two samples and drops the last
            // byte.
            for (uint32_t i = 0; i + 1 < len; i += 2) w.samples.push_back(static_cast<int16_t>(le16(body + i)));
        }
        // RIFF pads chunks of odd length to an even one, so a chunk of 5 bytes moves the position
        // on by 8 + 5 + 1 = 14.
        at += 8 + len + (len & 1);
    }
    return w;
}

// The game's list of its pictures and sounds, split.
std::vector<std::string> listed(bool sounds) {
    std::vector<std::string> out;
    for (const std::string& path : tl::read_resource_list(kAssets / tl::kResourceListFile))
        if (tl::is_sound_path(path) == sounds) out.push_back(path);
    return out;
}

TEST(GeneratedSounds, EveryClipIsAShortCleanMonoWav) {
    std::map<std::vector<int16_t>, std::string> seen;
    const std::vector<std::string> clips = listed(true);
    EXPECT_GE(clips.size(), 20u) << "the list names the game's clips";
    for (const std::string& name : clips) {
        SCOPED_TRACE(name);
        const Wav w = read_wav(kAssets / (name + ".wav"));
        ASSERT_FALSE(w.samples.empty()) << "missing or unreadable";
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 44100u);
        EXPECT_EQ(w.bits, 16);
        const double seconds = static_cast<double>(w.samples.size()) / 44100.0;
        EXPECT_GE(seconds, 0.1);
        EXPECT_LE(seconds, 2.5);
        int peak = 0;
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // Something to hear (how loud, the mix's own test says), and never at the rails
        // (a clipped clip crackles).
        EXPECT_GT(peak, 32767 / 10);
        EXPECT_LT(peak, 32767 * 95 / 100);
        // Faded in and out: no click when the clip starts or stops.
        EXPECT_LT(std::abs(static_cast<int>(w.samples.front())), 200);
        EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 200);
        const auto [it, fresh] = seen.emplace(w.samples, name);
        EXPECT_TRUE(fresh) << "the same sound as " << it->second;
    }
}

struct Picture {
    uint32_t width = 0, height = 0;
};

// The size in the header of a picture of the game's form ("TLPX", width, height, ...).
Picture read_picture_header(const std::filesystem::path& p) {
    const auto b = read_bytes(p);
    Picture picture;
    if (b.size() < 16 || std::string(b.begin(), b.begin() + 4) != "TLPX") return picture;
    picture.width = le32(&b[4]);
    picture.height = le32(&b[8]);
    return picture;
}

// The list names every picture the level asset names, and each is there in the game's form;
// the folder holds no picture or sound the list leaves out.
TEST(GeneratedPictures, TheListNamesEveryPictureAndSoundAndEachIsThere) {
    std::ifstream level_file(kAssets / "Scriptables/LevelAsset.json");
    ASSERT_TRUE(level_file) << "no level asset in " << kAssets;
    const auto level = nlohmann::json::parse(level_file);
    ASSERT_EQ(level.at("cardSprites").size(), level.at("allCards").size());
    const std::vector<std::string> pictures = listed(false);
    std::set<std::string> all(pictures.begin(), pictures.end());
    for (const auto& p : level.at("cardSprites")) EXPECT_TRUE(all.count(p.get<std::string>())) << p;
    for (const auto& p : level.at("posSprite")) EXPECT_TRUE(all.count(p.get<std::string>())) << p;

    for (const auto& path : pictures) {
        SCOPED_TRACE(path);
        const Picture picture = read_picture_header(kAssets / (path + ".pixels"));
        EXPECT_GE(picture.width, 16u);
        EXPECT_GE(picture.height, 16u);
    }
    for (const std::string& clip : listed(true)) all.insert(clip);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets)) {
        const auto ext = entry.path().extension();
        if (ext != ".pixels" && ext != ".wav") continue;
        const std::string path = entry.path().lexically_relative(kAssets).replace_extension().generic_string();
        EXPECT_TRUE(all.count(path)) << path << " is in the asset folder but not in the list";
    }
}

TEST(GeneratedPictures, NineSliceBordersFitTheirPictures) {
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets / "UI")) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        auto file = entry.path();
        file.replace_extension(".pixels");
        const Picture picture = read_picture_header(file);
        ASSERT_GT(picture.width, 0u) << "side file without its picture";
        std::ifstream in(entry.path());
        const auto border = nlohmann::json::parse(in).at("border");
        ASSERT_EQ(border.size(), 4u);
        const int left = border[0], bottom = border[1], right = border[2], top = border[3];
        EXPECT_GT(left + right, 0);
        EXPECT_LE(left + right, static_cast<int>(picture.width));
        EXPECT_LE(bottom + top, static_cast<int>(picture.height));
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no 9-slice pictures found";
}

}  // namespace
