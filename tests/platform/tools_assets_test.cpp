// The generated pictures and sounds in the build's asset folder, checked as the game will
// read them: every clip of the game's list is a clean 44.1 kHz 16-bit mono WAV, and the
// pictures the game asks for by path are RGBA PNGs whose 9-slice borders fit them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kAssets = TOUCHLINE_DEFAULT_ASSET_DIR;

std::vector<uint8_t> read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t be32(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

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
            for (uint32_t i = 0; i + 1 < len; i += 2) w.samples.push_back(static_cast<int16_t>(le16(body + i)));
        }
        at += 8 + len + (len & 1);
    }
    return w;
}

const char* const kClips[] = {"BreakOut",    "BridgeGold", "Failed",     "GoldFlight", "PrizeChest",
                              "Upgrade",     "ReachFinishCircle",        "TubeCollect",
                              "VictoryPanelMovingCoin",    "VictoryPanelOpen",       "BallBounce",
                              "BallFly",     "MiniSus",    "GoalSound",  "FaulSound",  "MatchStart",
                              "CardSwipe",   "TrainingCard",             "CardPop",    "ButtonSound",
                              "TransitionSound"};

TEST(GeneratedSounds, EveryClipIsAShortCleanMonoWav) {
    std::map<std::vector<int16_t>, std::string> seen;
    for (const char* name : kClips) {
        SCOPED_TRACE(name);
        const Wav w = read_wav(kAssets / "Sounds" / (std::string(name) + ".wav"));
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

struct Png {
    uint32_t width = 0, height = 0;
    int bit_depth = 0, colour_type = -1;
};

Png read_png_header(const std::filesystem::path& p) {
    const auto b = read_bytes(p);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Png png;
    if (b.size() < 29 || !std::equal(signature, signature + 8, b.begin()) || std::string(b.begin() + 12, b.begin() + 16) != "IHDR")
        return png;
    png.width = be32(&b[16]);
    png.height = be32(&b[20]);
    png.bit_depth = b[24];
    png.colour_type = b[25];
    return png;
}

TEST(GeneratedPictures, EveryPictureTheGameNamesIsAnRgbaPng) {
    std::ifstream level_file(kAssets / "Scriptables/LevelAsset.json");
    ASSERT_TRUE(level_file) << "no level asset in " << kAssets;
    const auto level = nlohmann::json::parse(level_file);
    std::vector<std::string> paths = {"Other/On_Sprite", "Other/Off_Sprite", "UI/Coin", "UI/Pitch", "UI/Finger",
                                      "UI/Ring", "UI/Lock"};
    for (const auto& p : level.at("cardSprites")) paths.push_back(p.get<std::string>());
    for (const auto& p : level.at("posSprite")) paths.push_back(p.get<std::string>());
    ASSERT_EQ(level.at("cardSprites").size(), level.at("allCards").size());

    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        const Png png = read_png_header(kAssets / (path + ".png"));
        EXPECT_EQ(png.colour_type, 6) << "not an RGBA PNG";
        EXPECT_EQ(png.bit_depth, 8);
        EXPECT_GE(png.width, 64u);
        EXPECT_GE(png.height, 64u);
    }
}

TEST(GeneratedPictures, NineSliceBordersFitTheirPictures) {
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets / "UI")) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        auto picture = entry.path();
        picture.replace_extension(".png");
        const Png png = read_png_header(picture);
        ASSERT_EQ(png.colour_type, 6) << "side file without its picture";
        std::ifstream in(entry.path());
        const auto border = nlohmann::json::parse(in).at("border");
        ASSERT_EQ(border.size(), 4u);
        const int left = border[0], bottom = border[1], right = border[2], top = border[3];
        EXPECT_GT(left + right, 0);
        EXPECT_LE(left + right, static_cast<int>(png.width));
        EXPECT_LE(bottom + top, static_cast<int>(png.height));
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no 9-slice pictures found";
}

}  // namespace
