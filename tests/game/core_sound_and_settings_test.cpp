// Sound effects at the volume of the sound switch, the settings popup's switches, the
// screen scaler's reference resolutions, the level label and the frame-time readout.
#include <cmath>
#include <string>

#include "audio/audio_manager.h"
#include "audio/game_audio_source.h"
#include "core/game_manager.h"
#include "game_fixture.h"
#include "platform/audio/audio.h"
#include "platform/io/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "settings/performans_incele.h"
#include "settings/ui_scaler.h"

namespace {

// Runs the game as a player and as direct calls, then reads the outcome from the live engine: the
// clips the audio service has recorded, the sprites on the switches and the text of the labels.
// The helpers reach all of it through the fixture's runtime, so a test has to start the game
// before it uses them. The sound table and the first audio source are static and are compared
// across a scene reload. The table test for the scaler needs no game and calls its function
// directly.
class SoundAndSettings : public GameTest {
protected:
    // Started clips are appended, so the last entry belongs to the latest Play call.
    const tl::PlayedClip& last_clip() {
        const auto& played = rt->get<tl::Audio>().played();
        EXPECT_FALSE(played.empty());
        return played.back();
    }
    std::shared_ptr<tl::Sprite> sprite(const std::string& path) { return rt->get<tl::Resources>().get<tl::Sprite>(path); }
    // A missing object yields "(none)", so the comparison fails with a readable text instead of
    // following a null pointer.
    std::string text_of(const std::string& path) {
        tl::Object* o = find(path);
        return o ? o->get_component<tl::Text>()->text() : "(none)";
    }
};

}  // namespace

TEST_F(SoundAndSettings, TheSoundSwitchSetsTheVolumeOfEveryLaterSoundWhichStillPlays) {
    start_past_welcome();
    const std::string switchPath = "Canvas/UIMain/SettingsPanel/Popup/Body/Sound/Switch";
    tap(centre("Canvas/UIMain/TopBar/Settings"));
    ASSERT_TRUE(find("Canvas/UIMain/SettingsPanel/Popup")->active_self());
    const tl::Image& picture = *find(switchPath)->get_component<tl::Image>();
    // Sprites are compared as shared pointers, by identity and not by picture, which relies on
    // Resources giving the same object for the same path.
    EXPECT_EQ(picture.sprite(), sprite("Other/On_Sprite"));

    tap(centre(switchPath));
    EXPECT_EQ(GameManager::Sound(), 0);
    EXPECT_EQ(picture.sprite(), sprite("Other/Off_Sprite"));
    // Counted after the tap, so a sound the tap itself may start is not among the three expected
    // below.
    const size_t before = rt->get<tl::Audio>().played().size();
    for (AudioClipName name : {AudioClipName::ButtonSound, AudioClipName::TransitionSound, AudioClipName::CardPop}) {
        AudioManager::Play(name);
        EXPECT_EQ(last_clip().clip, "Sounds/" + std::string(ToString(name)));
        EXPECT_EQ(last_clip().volume, 0.0f);
    }
    EXPECT_EQ(rt->get<tl::Audio>().played().size(), before + 3) << "every clip is still started";

    tap(centre(switchPath));
    EXPECT_EQ(GameManager::Sound(), 1);
    EXPECT_EQ(picture.sprite(), sprite("Other/On_Sprite"));
    AudioManager::Play(AudioClipName::GoalSound);
    EXPECT_EQ(last_clip().volume, 1.0f);

    // The vibration switch flips its own value and picture only.
    const std::string vibration = "Canvas/UIMain/SettingsPanel/Popup/Body/Vibration/Switch";
    tap(centre(vibration));
    EXPECT_EQ(GameManager::Vibration(), 0);
    EXPECT_EQ(GameManager::Sound(), 1);
    EXPECT_EQ(find(vibration)->get_component<tl::Image>()->sprite(), sprite("Other/Off_Sprite"));
}

TEST_F(SoundAndSettings, EveryClipLoadsOnceAndALaterSceneKeepsTheFirstAudioSource) {
    start();
    ASSERT_EQ(AudioManager::audioClips.size(), 21u);
    for (const auto& [name, clip] : AudioManager::audioClips) EXPECT_TRUE(clip) << ToString(name);
    // A copy of the whole table, not a reference; otherwise the comparison after the reload would
    // hold the table against itself.
    const auto clips = AudioManager::audioClips;
    const tl::Ref<GameAudioSource> first = GameAudioSource::instance;

    rt->engine().load_scene(0);  // the reloaded scene holds a GameAudioSource of its own
    // The requested load needs frames to take effect, and the new scene's source then has to give
    // way to the first one.
    frames(3);
    EXPECT_EQ(GameAudioSource::instance.get(), first.get());
    EXPECT_EQ(AudioManager::audioClips, clips) << "the same clips, not loaded again";

    AudioManager::ClearSound();
    // Clearing leaves a full table of valid clips. The clips are not compared with the earlier
    // copy, as only their presence matters here.
    EXPECT_EQ(AudioManager::audioClips.size(), 21u);
    for (const auto& [name, clip] : AudioManager::audioClips) EXPECT_TRUE(clip) << ToString(name);
}

// The shape is height divided by width, not long side by short side: 1920 x 1080 gives 0.56 and so
// lands in the first row, while 1080 x 1920 gives 1.78.
TEST(UIScalerTable, TheScreensShapePicksTheReferenceResolution) {
    struct Case {
        float w, h;
        bool chosen;
        tl::Vec2 reference;
    };
    // Pairs of cases sit on either side of a limit: 1.349 and 1.35, then 1.619 and 1.62. A limit
    // belongs to the row above it, so 1.62 already picks 1080 x 1920.
    const Case cases[] = {
        {1536, 2048, true, {1536, 2048}},  // 1.33
        {1000, 1349, true, {1536, 2048}},
        {1000, 1350, true, {1444, 2266}},  // exactly 1.35: the second row
        {1000, 1619, true, {1444, 2266}},
        {1000, 1620, true, {1080, 1920}},
        {1080, 1920, true, {1080, 1920}},  // 1.78
        {1000, 1800, true, {1125, 2436}},
        {1125, 2436, true, {1125, 2436}},  // 2.17
        {1000, 2200, false, {}},
        {720, 1600, false, {}},            // 2.22: the scene's own resolution stays
        {1920, 1080, true, {1536, 2048}},  // a landscape screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // The marker -1 is no real resolution, so it shows whether a refused shape left the output
        // untouched.
        tl::Vec2 out(-1);
        EXPECT_EQ(UIScaler::ReferenceFor(c.w, c.h, out), c.chosen);
        if (c.chosen) {
            EXPECT_EQ(out, c.reference);
        } else {
            EXPECT_EQ(out, tl::Vec2(-1));
        }
    }
}

TEST_F(SoundAndSettings, TheScreenHelpersShowTheScalerLevelVersionAndFrameTime) {
    start();
    // Set before the reload, so the label is read from a scene that started with level 4.
    GameManager::Level(4);
    rt->engine().load_scene(0);
    frames(3);
    auto* scaler = UIScaler::instance->object().get_component<tl::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->reference_resolution(), tl::Vec2(1080, 1920));
    EXPECT_EQ(text_of("Canvas/UIMain/TopBar/UpperPanel/Level"), "Lv. 4");
    EXPECT_EQ(text_of("Canvas/UIMain/SettingsPanel/Popup/Body/Version"), std::string("v") + TOUCHLINE_VERSION);

    auto* readout = UIScaler::instance->object().get_component<PerformansIncele>();
    ASSERT_NE(readout, nullptr);
    readout->set_enabled(true);
    // Two seconds of equal frames give the smoothed value time to settle at one sixtieth of a
    // second.
    frames(120);
    EXPECT_NEAR(readout->smoothed(), 1.0f / 60.0f, 1e-4f);
    // One sixtieth of a second is 16.67 ms, shown with one decimal; the rate is the inverse, so
    // 0.02 s reads as 50 fps.
    EXPECT_EQ(PerformansIncele::Label(readout->smoothed()), "16.7 ms (60 fps)");
    EXPECT_EQ(PerformansIncele::Label(0.02f), "20.0 ms (50 fps)");
}
