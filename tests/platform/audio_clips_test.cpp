// Sound clips by path, one-shot playback and the record of what was played, headless and
// on a real (dummy-driver) mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/app/runtime.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/io/resources.h"

using namespace tl;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit PCM WAV of a short tone.
void write_wav(const fs::path& file, float seconds, int rate = 22050) {
    fs::create_directories(file.parent_path());
    const auto n = static_cast<uint32_t>(seconds * static_cast<float>(rate));
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + n * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(n * 2);
    for (uint32_t i = 0; i < n; ++i) {
        const auto s = static_cast<int16_t>(8000 * std::sin(6.2831853 * 660 * i / rate));
        out.write(reinterpret_cast<const char*>(&s), 2);
    }
}

class AudioTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("touchline-audio-" + std::to_string(GetParam()));
        fs::remove_all(dir);
        write_wav(dir / "Sounds" / "CardPop.wav", 0.25f);
        write_wav(dir / "Sounds" / "BallBounce.wav", 0.5f, 44100);
        fs::create_directories(dir / "Sounds");
        std::ofstream(dir / "Sounds" / "Broken.wav") << "not a sound";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

TEST_P(AudioTest, ClipsLoadByPathPlayOnceEachAndAreRecorded) {
    // The mixer case needs no sound card: SDL's dummy driver consumes the samples.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    RuntimeOptions options;
    options.headless = GetParam();
    options.asset_dir = dir;
    Runtime rt(options);
    rt.engine().register_scene(0, "S", [](Engine&, Scene&) {});
    rt.engine().load_scene_now(0);
    auto& audio = rt.get<Audio>();
    EXPECT_EQ(audio.device_open(), !GetParam());

    auto& res = rt.get<Resources>();
    auto pop = res.get<AudioClip>("Sounds/CardPop");
    auto bounce = res.get<AudioClip>("Sounds/BallBounce");
    ASSERT_TRUE(pop && bounce);
    EXPECT_EQ(pop->name(), "Sounds/CardPop");
    EXPECT_NEAR(pop->length(), 0.25f, 1e-3);
    EXPECT_NEAR(bounce->length(), 0.5f, 1e-3);
    EXPECT_EQ(res.get<AudioClip>("Sounds/CardPop"), pop) << "loaded once, then shared";
    EXPECT_EQ(pop->chunk() != nullptr, audio.device_open());

    auto& source = rt.engine().create_object("GameAudioSource").add_component<AudioSource>();
    rt.step_frame();
    // Clips started together overlap; more than the mixer's first set of channels too.
    for (int i = 0; i < 20; ++i) source.play_one_shot(bounce);
    source.play_one_shot(pop, 0.0f);
    rt.step_frame();
    source.play_one_shot(pop, 0.5f);

    // Missing or broken clips are null and play nothing.
    const size_t lines = rt.engine().log().lines().size();
    EXPECT_EQ(res.get<AudioClip>("Sounds/Nothing"), nullptr);
    EXPECT_EQ(res.get<AudioClip>("Sounds/Broken"), nullptr);
    EXPECT_EQ(rt.engine().log().lines().size(), lines + 1) << "a broken file is reported, a missing one is not";
    source.play_one_shot(res.get<AudioClip>("Sounds/Nothing"));
    source.object().set_active(false);
    source.play_one_shot(pop);

    nlohmann::json state;
    audio.dump_state(state);
    const auto& played = state["clipsPlayed"];
    ASSERT_EQ(played.size(), 22u);
    EXPECT_EQ(played[0], (nlohmann::json{{"clip", "Sounds/BallBounce"}, {"volume", 1}, {"frame", 1}}));
    EXPECT_EQ(played[20], (nlohmann::json{{"clip", "Sounds/CardPop"}, {"volume", 0}, {"frame", 1}}));
    EXPECT_EQ(played[21], (nlohmann::json{{"clip", "Sounds/CardPop"}, {"volume", 0.5}, {"frame", 2}}));
    EXPECT_EQ(state.dump().find("\"volume\":1.0"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(HeadlessAndMixer, AudioTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Headless" : "Mixer"; });

TEST(AudioGame, EveryClipOfTheGameLoads) {
    const fs::path assets = TOUCHLINE_DEFAULT_ASSET_DIR;
    if (!fs::exists(assets / "Sounds")) GTEST_SKIP() << "the sound generator has not written " << (assets / "Sounds");
    Runtime rt({});
    const char* names[] = {"BreakOut",        "BridgeGold",  "Failed",       "GoldFlight",
                           "PrizeChest",      "Upgrade",     "ReachFinishCircle", "TubeCollect",
                           "VictoryPanelMovingCoin", "VictoryPanelOpen", "BallBounce", "BallFly",
                           "MiniSus",         "GoalSound",   "FaulSound",    "MatchStart",
                           "CardSwipe",       "TrainingCard", "CardPop",     "ButtonSound",
                           "TransitionSound"};
    for (const char* n : names) {
        auto clip = rt.get<Resources>().get<AudioClip>(std::string("Sounds/") + n);
        ASSERT_TRUE(clip) << n;
        EXPECT_GT(clip->length(), 0.02f) << n;
        EXPECT_LT(clip->length(), 4.0f) << n;
    }
}
