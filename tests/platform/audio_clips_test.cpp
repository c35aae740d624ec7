// Sound clips by path, one-shot playback and the record of what was played, headless and
// on a real (dummy-driver) mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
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
#include "platform/io/resource_list.h"
#include "platform/io/resources.h"
#include "clip_measure.h"
#include "sound/loudness.h"
#include "support/ci.h"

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
    const auto& log = rt.engine().log().lines();
    ASSERT_EQ(log.size(), lines + 2) << "each is reported, once";
    EXPECT_NE(log[lines].find("Sounds/Nothing: no such sound in "), std::string::npos) << log[lines];
    EXPECT_NE(log[lines + 1].find("Broken.wav: not a sound file"), std::string::npos) << log[lines + 1];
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
    if (!fs::exists(assets / "Sounds")) TL_SKIP_UNLESS_CI("the sound generator has not written " << (assets / "Sounds"));
    Runtime rt({});
    std::vector<std::string> names;
    for (const std::string& path : read_resource_list(assets / kResourceListFile))
        if (is_sound_path(path)) names.push_back(path);
    EXPECT_GE(names.size(), 20u) << "the list names the game's clips";
    for (const std::string& n : names) {
        auto clip = rt.get<Resources>().get<AudioClip>(n);
        ASSERT_TRUE(clip) << n;
        EXPECT_GT(clip->length(), 0.02f) << n;
        EXPECT_LT(clip->length(), 4.0f) << n;
    }
}

// The loudness meter the mix is levelled with reads the broadcast references: a full-scale
// 997 Hz tone is -3.01 LUFS, a tenth of a second of it counts for a quarter of a 400 ms
// window, and the K-weighting takes 14 dB off a 20 Hz rumble and lifts the highs by 3.4 dB.
TEST(AudioGame, TheLoudnessMeterReadsItsReferences) {
    auto tone = [](double hz, double seconds, double amplitude = 1) {
        std::vector<float> s(static_cast<size_t>(seconds * 44100));
        for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / 44100));
        return s;
    };
    const struct {
        const char* what;
        std::vector<float> samples;
        double lufs, within;
    } cases[] = {
        {"997 Hz, full scale", tone(997, 1), -3.01, 0.05},
        {"997 Hz at -20 dB", tone(997, 1, 0.1), -23.01, 0.05},
        {"997 Hz for 0.1 s", tone(997, 0.1), -3.01 - 6.02, 0.1},
        {"20 Hz, full scale", tone(20, 1), -3.01 - 14.0, 0.5},
        {"8 kHz, full scale", tone(8000, 1), -3.01 + 3.35, 0.3},
        {"silence", std::vector<float>(44100, 0.0f), loudness::kSilence, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(loudness::loudest_window(c.samples, 44100), c.lufs, c.within) << c.what;
}

// The generated clips as a phone or laptop speaker plays them. Each has its length, and
// a body in the band such speakers reproduce: at most `low` of its energy below 250 Hz,
// at least `mid` from 300 Hz to 4 kHz. Every clip stays below full scale, is heard from
// its first moment, and the loudest 400 ms of every clip (K-weighted) lie within 6 dB
// of each other's: no whistle drowns the taps around it.
TEST(AudioGame, TheMixSuitsSmallSpeakers) {
    const fs::path sounds = fs::path(TOUCHLINE_DEFAULT_ASSET_DIR) / "Sounds";
    if (!fs::exists(sounds)) TL_SKIP_UNLESS_CI("the sound generator has not written " << sounds);
    struct Limits {
        const char* name;
        double seconds, low, mid;
    };
    const Limits clips[] = {
        {"BreakOut", 0.9, 0.5, 0.3},
        {"BridgeGold", 1.5, 0.2, 0.5},
        {"Failed", 2.2, 0.6, 0.3},  // a trombone's low notes; their harmonics carry it
        {"GoldFlight", 0.8, 0.2, 0.15},
        {"PrizeChest", 1.8, 0.2, 0.5},
        {"Upgrade", 1.1, 0.2, 0.5},
        {"ReachFinishCircle", 1.0, 0.2, 0.5},
        {"TubeCollect", 0.35, 0.2, 0.5},
        {"VictoryPanelMovingCoin", 0.45, 0.2, 0.3},
        {"VictoryPanelOpen", 1.8, 0.2, 0.5},
        {"BallBounce", 0.3, 0.35, 0.5},
        {"BallFly", 0.65, 0.2, 0.5},
        {"MiniSus", 1.1, 0.35, 0.4},
        {"GoalSound", 2.5, 0.2, 0.5},
        {"FaulSound", 1.2, 0.2, 0.5},
        {"MatchStart", 1.5, 0.2, 0.5},
        {"CardSwipe", 0.3, 0.2, 0.05},  // a papery swish lives above 4 kHz
        {"TrainingCard", 0.75, 0.2, 0.5},
        {"CardPop", 0.16, 0.2, 0.5},
        {"ButtonSound", 0.1, 0.2, 0.5},
        {"TransitionSound", 0.9, 0.35, 0.3},
    };
    double quietest = 0, loudest = -100;
    std::printf("%-24s %5s %6s %6s %6s %5s %5s %5s\n", "clip", "s", "peak", "rms", "LUFS", "lead", "<250", "mid");
    for (const Limits& clip : clips) {
        SCOPED_TRACE(clip.name);
        const clip_measure::Pcm pcm = clip_measure::read_wav(sounds / (std::string(clip.name) + ".wav"));
        const clip_measure::Figures f = clip_measure::measure(pcm);
        const double lufs = loudness::loudest_window(pcm.samples, pcm.rate);
        std::printf("%-24s %5.2f %6.1f %6.1f %6.1f %5.2f %4.0f%% %4.0f%%\n", clip.name, f.seconds, f.peak_db, f.rms_db, lufs,
                    f.lead_in, 100 * f.below_250, 100 * f.band_300_4k);
        EXPECT_NEAR(f.seconds, clip.seconds, 0.02);
        EXPECT_LE(f.peak_db, -0.5) << "clipped";
        EXPECT_LE(f.lead_in, 0.25) << "starts with a silence";
        EXPECT_LE(f.below_250, clip.low) << "its energy sits where small speakers play nothing";
        EXPECT_GE(f.band_300_4k, clip.mid) << "too little in the band small speakers play";
        quietest = std::min(quietest, lufs);
        loudest = std::max(loudest, lufs);
    }
    EXPECT_LE(loudest - quietest, 6.0) << "one clip drowns another";
    EXPECT_GE(quietest, -26.0) << "the whole mix is too quiet";
}
