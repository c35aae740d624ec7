// The tactics panel: its slide, and the list that snaps to seven stops.
#include "team/tactics_panel.h"
#include "team_fixture.h"

namespace {

constexpr const char* kScroll = "Canvas/UIMain/TacticsPanel/Frame/Scroll";

// The stops and their half-widths as the panel works them out.
float stop(int i) { return (1.0f / 6.0f) * static_cast<float>(i); }
float half() { return (1.0f / 6.0f) * 0.5f; }
bool within(float v, int i) { return v > stop(i) - half() && v < stop(i) + half(); }

}  // namespace

class TacticsTest : public TeamTest {
protected:
    void SetUp() override {
        start_past_welcome();
        TacticsPanel::instance->OpenCloseUI();
        seconds(1.05f);
        scroll = find(kScroll)->get_component<tl::ScrollRect>();
        items = &scroll->content->object();
        ASSERT_GE(items->child_count(), 7);
    }
    float value() const { return scroll->horizontal_normalized_position(); }
    float item_scale(int i) const { return items->child(i)->local_scale().x; }

    tl::ScrollRect* scroll = nullptr;
    tl::Object* items = nullptr;
};

TEST_F(TacticsTest, ReleasedNearAStopTheListGlidesThereAndThatItemGrows) {
    EXPECT_EQ(TacticsPanel::instance->rectTransform->offset_min(), tl::Vec2(0, 0));
    // Held anywhere, the panel notes where the list stands; let go, it glides.
    down(centre("Canvas/UIMain/TacticsPanel/Frame/Title"));
    scroll->set_horizontal_normalized_position(0.40f);
    frames(1);
    EXPECT_FLOAT_EQ(TacticsPanel::instance->scrollPosition(), value());
    up();
    float last = value();
    for (int i = 0; i < 60; ++i) {
        frames(1);
        EXPECT_LE(value(), last) << "straight toward the stop, frame " << i;
        last = value();
    }
    EXPECT_NEAR(value(), 2.0f / 6.0f, 1e-3f);
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(item_scale(i), i == 2 ? 1.0f : 0.7f, 0.01f) << i;
    EXPECT_EQ(items->child(2)->local_scale().z, 0);
}

TEST_F(TacticsTest, ReleasedOnABoundaryTheListStaysAndEveryItemShrinks) {
    // 0.25 lies between the stops 1/6 and 2/6, on both half-intervals' open ends (and,
    // unlike most boundaries, is the same number worked out from either side).
    scroll->set_horizontal_normalized_position(0.25f);
    TacticsPanel::instance->Snap(true);
    const float at = TacticsPanel::instance->scrollPosition();
    ASSERT_FALSE(within(at, 2) || within(at, 3)) << "not on the boundary: " << at;
    for (int i = 0; i < 60; ++i) TacticsPanel::instance->Snap(false);
    EXPECT_EQ(value(), at);
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(item_scale(i), 0.7f, 0.01f) << i;
}

TEST_F(TacticsTest, SnappingWaitsForTheReleaseAndStopsWhenThePanelCloses) {
    down(centre("Canvas/UIMain/TacticsPanel/Frame/Title"));
    scroll->set_horizontal_normalized_position(0.9f);
    frames(10);
    EXPECT_FLOAT_EQ(value(), 0.9f) << "no glide while the pointer is held";
    up();
    TacticsPanel::instance->OpenCloseUI();
    seconds(1.05f);
    EXPECT_EQ(TacticsPanel::instance->rectTransform->offset_min(), tl::Vec2(0, -TacticsPanel::instance->top));
    scroll->set_horizontal_normalized_position(0.9f);
    frames(10);
    EXPECT_FLOAT_EQ(value(), 0.9f) << "a closed panel leaves its list alone";
}

// The board changes no formation, and says so under the tiles, clear of them.
TEST_F(TacticsTest, TheBoardSaysItIsOnlyAPreviewClearOfTheTiles) {
    tl::Object* note = find("Canvas/UIMain/TacticsPanel/Frame/Note");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->active_in_hierarchy());
    EXPECT_NE(note->get_component<tl::Text>()->text().find("Preview"), std::string::npos);
    const tl::Rect below = note->rect()->world_rect();
    const tl::Rect frame = find("Canvas/UIMain/TacticsPanel/Frame")->rect()->world_rect();
    EXPECT_GE(below.y, frame.y);
    for (int i = 0; i < 7; ++i) {
        const tl::Rect tile = items->child(i)->rect()->world_rect();
        EXPECT_GE(tile.y, below.y + below.h) << "tile " << i << " covers the note";
    }
}
