#pragma once
// The management screen under test: the real game, past its first-run welcome, with
// helpers to reach the cards, the slots and the hand, to rebuild the squad from saved
// records, and to count the sounds played.
#include <functional>
#include <string>
#include <vector>

#include "core/card_data.h"
#include "core/level_manager.h"
#include "game_fixture.h"
#include "platform/audio/audio.h"
#include "team/card.h"
#include "team/card_panel.h"
#include "team/positions.h"
#include "team/positions_mom.h"
#include "team/team_score_panel.h"
#include "training/player.h"
#include "training/training_card.h"

class TeamTest : public GameTest {
protected:
    using Roster = std::vector<std::shared_ptr<CardData>>;

    // Plays past the welcome once (which completes the first run and saves), lets `edit`
    // change the records, saves them by quitting, and starts again from those files.
    void start_with(const std::function<void(Roster&)>& edit, uint64_t seed = 1) {
        start_past_welcome(seed);
        edit(roster());
        quit();
        start(seed);
    }
    // Every roster player owned: the first eleven on their slots, the other fifteen in
    // the hand (enough for the hand to scroll).
    void start_with_full_hand() {
        start_with([](Roster& r) {
            for (auto& c : r) c->isOwnedByPlayer = true;
        });
    }

    // A first start on a screen of another size.
    void start_on_screen(tl::Vec2 size) {
        rt.reset();
        tl::RuntimeOptions options;
        options.data_dir = dir.path();
        options.width = static_cast<int>(size.x);
        options.height = static_cast<int>(size.y);
        rt = std::make_unique<tl::Runtime>(options);
        register_game(*rt);
        rt->engine().load_scene_now(0);
        frames(2);
    }

    static Roster& roster() { return *LevelManager::instance->allCards; }
    static CardData& record(int i) { return *roster().at(static_cast<size_t>(i)); }
    static std::string slot_path(int i) { return "Canvas/UIMain/Field/Positions/Slot[" + std::to_string(i) + "]"; }
    static Positions& slot(int i) { return *PositionsMom::instance->allPositions.at(static_cast<size_t>(i)); }
    // The card standing on a slot, or null.
    static Card* card_on(int i) {
        tl::Object& s = slot(i).object();
        return s.child_count() > 0 ? s.child(0)->get_component<Card>() : nullptr;
    }
    static CardPanel& hand() { return *CardPanel::instance; }
    static TrainingCard& popup() { return *Player::instance->trainingCard; }
    // The hand's card showing roster entry i, or null.
    static Card* hand_card(int i) {
        for (auto& c : hand().cardsInContent)
            if (c && c->cardData->indexInManager == i) return c.get();
        return nullptr;
    }
    static bool in_hand(const Card& c) { return c.object().parent() == &hand().scrollRect->content->object(); }

    tl::Vec2 centre_of(const Card& c) { return centre(c.object()); }

    // Opens the hand with its side button and waits for the slide to end.
    void open_hand() {
        tap(centre("Canvas/UIMain/SidePanelsParent/BenchButton"));
        seconds(0.6f);
        ASSERT_TRUE(hand().isOpen);
    }

    // Sounds: remember where the record stands, then count a clip played since then.
    size_t sound_mark() { return rt->get<tl::Audio>().played().size(); }
    int played_since(size_t mark, const std::string& clip) {
        const auto& played = rt->get<tl::Audio>().played();
        int n = 0;
        for (size_t i = mark; i < played.size(); ++i) n += played[i].clip == "Sounds/" + clip;
        return n;
    }

    // Holds the pointer down at a point for whole frames.
    void hold_at(tl::Vec2 p, float secs) {
        const int steps = std::max(1, static_cast<int>(secs * 60));
        for (int i = 0; i < steps; ++i) move(p);
    }
    // A drag by the pointer: a glide to `to` that starts at once (a hand card must move
    // before its hold delay ends), a rest there until the card has caught up with the
    // pointer, the release.
    void drag_card(tl::Vec2 from, tl::Vec2 to) {
        down(from);
        glide(from, to, 0.4f);
        hold_at(to, 0.8f);
        up();
    }
    // With the pointer already down: an even move to b over the given seconds.
    void glide(tl::Vec2 a, tl::Vec2 b, float secs) {
        const int steps = std::max(1, static_cast<int>(secs * 60));
        for (int i = 1; i <= steps; ++i) move(a + (b - a) * (static_cast<float>(i) / steps));
    }
};
