// The three full-screen blockers: they swallow the pointer while blocking, keep no count,
// start every scene passing, and the card blocker's go-back button closes the popup.
#include <algorithm>
#include <string>

#include "core/football_input_blocker_panel.h"
#include "core/input_blocker_panel.h"
#include "core/transition_input_blocker.h"
#include "game_fixture.h"
#include "match/match_panel.h"
#include "platform/audio/audio.h"
#include "training/player.h"
#include "training/training_card.h"

namespace {

// Each function reads the blocker's instance when called, so the same table still works after a
// scene load has replaced the blockers.
struct Blocker {
    const char* name;
    void (*start)();
    void (*stop)();
    bool (*blocking)();
};

const Blocker kBlockers[] = {
    {"transition", [] { TransitionInputBlocker::instance->StartBlock(); },
     [] { TransitionInputBlocker::instance->StopBlock(); },
     [] { return TransitionInputBlocker::instance->blockImage().pointer_target(); }},
    {"card", [] { InputBlockerPanel::instance->StartBlock(); }, [] { InputBlockerPanel::instance->StopBlock(); },
     [] { return InputBlockerPanel::instance->blockImage().pointer_target(); }},
    {"training", [] { FootballInputBlockerPanel::instance->StartBlock(); },
     [] { FootballInputBlockerPanel::instance->StopBlock(); },
     [] { return FootballInputBlockerPanel::instance->blockImage().pointer_target(); }},
};

class Blockers : public GameTest {
protected:
    // Counts every CardPop played so far, so tests compare it with an earlier count.
    long card_pops() {
        const auto& played = rt->get<tl::Audio>().played();
        return std::count_if(played.begin(), played.end(),
                             [](const tl::PlayedClip& p) { return p.clip.ends_with("/CardPop"); });
    }
};

}  // namespace

TEST_F(Blockers, TheyKeepNoCountAndEverySceneStartsWithThemPassing) {
    start();
    for (const Blocker& b : kBlockers) {
        SCOPED_TRACE(b.name);
        EXPECT_FALSE(b.blocking()) << "passing at the start";
        b.start();
        b.start();
        EXPECT_TRUE(b.blocking());
        b.stop();
        EXPECT_FALSE(b.blocking()) << "one stop undoes any number of starts";
        // Left blocking on purpose, so that the scene load below has something to clear.
        b.start();
    }
    rt->engine().load_scene(0);
    frames(3);
    for (const Blocker& b : kBlockers) EXPECT_FALSE(b.blocking()) << b.name << " after a scene load";
}

TEST_F(Blockers, ABlockingScreenSwallowsTheTapThatWouldOpenAPanel) {
    start_past_welcome();
    TransitionInputBlocker::instance->StartBlock();
    tap(centre("Canvas/UIMain/SidePanelsParent/MatchButton"));
    // Long enough for a panel to open, so a late opening would be caught too.
    seconds(0.6f);
    EXPECT_FALSE(MatchPanel::instance->open());

    TransitionInputBlocker::instance->StopBlock();
    tap(centre("Canvas/UIMain/SidePanelsParent/MatchButton"));
    EXPECT_TRUE(MatchPanel::instance->open());
    // Opening the panel starts this same blocker, which lets go once the panel has grown.
    EXPECT_TRUE(TransitionInputBlocker::instance->blockImage().pointer_target()) << "while the panel grows";
    seconds(0.6f);
    EXPECT_FALSE(TransitionInputBlocker::instance->blockImage().pointer_target());
}

// The go-back button works opposite to the blocker: usable while it passes, dead while it blocks.
// The test opens the popup with a real tap, then drives the blocker directly.
TEST_F(Blockers, TheGoBackButtonClosesAnOpenPopupAndKeepsItsStateWhenTheBlockerStops) {
    start_past_welcome();
    InputBlockerPanel& blocker = *InputBlockerPanel::instance;
    TrainingCard& popup = *Player::instance->trainingCard;

    // With no popup open the go-back does nothing.
    const long pops = card_pops();
    // Called directly rather than by a tap, so the missing popup is the only reason for nothing to
    // happen.
    blocker.CloseTrainCardUI();
    EXPECT_FALSE(popup.isOpen);
    EXPECT_EQ(card_pops(), pops);

    tap(centre("Canvas/UIMain/Field/Positions/Slot[9]/Card"));
    EXPECT_FALSE(blocker.goBackBut->interactable()) << "a card press blocks";
    EXPECT_TRUE(blocker.blockImage().pointer_target());
    seconds(0.8f);
    ASSERT_TRUE(popup.isOpen);
    EXPECT_TRUE(blocker.goBackBut->interactable()) << "once the popup has grown";

    // Stopping and starting the blocker must leave the popup itself open, or the close below would
    // have nothing to close and play no sound.
    blocker.StopBlock();
    EXPECT_TRUE(blocker.goBackBut->interactable());
    EXPECT_FALSE(blocker.blockImage().pointer_target());
    blocker.StartBlock();
    EXPECT_FALSE(blocker.goBackBut->interactable());
    EXPECT_TRUE(blocker.blockImage().pointer_target());

    // The blocker is blocking at this point, which disables the button but not the call behind it.
    blocker.CloseTrainCardUI();
    EXPECT_FALSE(popup.isOpen);
    // The first count was taken before the popup opened, so a difference of one also shows that
    // opening it played no CardPop.
    EXPECT_EQ(card_pops(), pops + 1);
    seconds(0.6f);
    EXPECT_FALSE(blocker.blockImage().pointer_target()) << "released once the popup has closed";
}
