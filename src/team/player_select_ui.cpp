/*
 * Builds and runs the list of players and the training prompt that goes with it. CreateSelectPanel
 * adds a row for each owned card, and each later opening refreshes the rows and repeats the last
 * sort. The prompt remembers the row it was opened for, and accepting hands the choice to that row
 * before both boxes are animated away. The box animations share one pattern: block input, kill the
 * previous tween, scale the box between 0 and 1, and unblock on completion.
 */
#include "platform/core/service.h"
#include "team/player_select_ui.h"

#include <algorithm>
#include <cctype>
#include <locale>

#include "audio/audio_manager.h"
#include "core/level_manager.h"
#include "core/transition_input_blocker.h"
#include "platform/core/math.h"
#include "platform/tween/tween.h"
#include "platform/ui/layout.h"
#include "team/card.h"
#include "team/player_bar.h"
#include "training/football_panel.h"
#include "training/player.h"

thread_local tl::Ref<PlayerSelectUI> PlayerSelectUI::instance;

// Everything is found by child index, so the object tree must keep its order: child 0 is the
// list's backdrop with the list box inside, child 1 the prompt's backdrop with the prompt box
// inside. The list box's third child, which holds the sort tabs, is optional.
void PlayerSelectUI::on_create() {
    instance = this;
    tl::Object& promptBg = *object().child(1);
    promptBgBlackImg = promptBg.get_component<tl::Image>();
    tl::Object& prompt = *promptBg.child(0);
    promptRect = prompt.rect();
    promptText = prompt.child(0)->get_component<tl::Text>();
    promptButtons.clear();
    // OpenTrainPrompt addresses these by index 0, 1 and 2, so the child order matters and at least
    // three are needed.
    for (tl::Object* b : prompt.child(1)->children()) promptButtons.push_back(b);
    tl::Object& listBg = *object().child(0);
    bgBlackImg = listBg.get_component<tl::Image>();
    tl::Object& list = *listBg.child(0);
    mainRect = list.rect();
    scrollRect = list.child(1)->get_component<tl::ScrollRect>();
    sortTabs.clear();
    if (list.child_count() > 2) {
        for (tl::Object* tab : list.child(2)->children()) {
            SortTab t{tab->get_component<tl::Image>(), nullptr};
            if (tab->child_count() > 0) t.caption = tab->child(0)->get_component<tl::Text>();
            // The full colour has to be read before ShowSortTabs repaints the tabs; with several
            // tabs, the last one that has an image decides it.
            if (t.body) sortTabColor = t.body->color();
            sortTabs.push_back(t);
        }
    }
    ShowSortTabs();
    bgBlackImg->set_enabled(false);
    promptBgBlackImg->set_enabled(false);
    mainRect->object().set_local_scale(tl::Vec3(0));
    promptRect->object().set_local_scale(tl::Vec3(0));
}

void PlayerSelectUI::Block() { TransitionInputBlocker::instance->blockImage().set_pointer_target(true); }
void PlayerSelectUI::Unblock() {
    if (TransitionInputBlocker::instance) TransitionInputBlocker::instance->StopBlock();
}

void PlayerSelectUI::CreateSelectPanel() {
    const std::vector<tl::Ref<Card>> cards = Player::instance->ownedCards;
    for (const auto& card : cards) AddToPanel(card->cardData);
    scrollRect->set_enabled(false);
}

void PlayerSelectUI::AddToPanel(const std::shared_ptr<CardData>& cardData) {
    tl::Object& content = scrollRect->content->object();
    // At the content's own place. While the list is closed its box is scaled to zero, and a
    // world position cannot be turned into a place under it; the local origin is that place.
    tl::Object& row = tl::engine().instantiate(*LevelManager::instance->playerBar, &content);
    row.set_local_position(tl::Vec3(0));
    row.set_local_rotation(tl::Quat(1, 0, 0, 0));
    PlayerBar& bar = *row.get_component<PlayerBar>();
    barsInPanel.push_back(bar);
    bar.SetCard(cardData);
}

void PlayerSelectUI::UpdatePanel() {
    // The rows are refilled first because the sort compares the rows' own fields, not the card
    // data behind them.
    for (auto& bar : barsInPanel) bar->SetCard(bar->savedData);
    SortList(lastSelectedSort);
}

bool PlayerSelectUI::NameBefore(const std::string& a, const std::string& b) {
    // The user's locale decides; without one (the plain C locale) letters compare as a
    // dictionary would: case only breaks ties.
    static const std::locale locale = [] {
        // std::locale("") throws when the environment names a locale the system lacks; the classic
        // one then stands in. Being static, the choice is made once, on the first comparison, and
        // kept.
        try {
            return std::locale("");
        } catch (const std::exception&) {
            return std::locale::classic();
        }
    }();
    if (locale.name() != "C" && locale.name() != "POSIX") {
        const auto& collate = std::use_facet<std::collate<char>>(locale);
        return collate.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()) < 0;
    }
    auto lower = [](const std::string& s) {
        std::string out = s;
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string la = lower(a), lb = lower(b);
    if (la != lb) return la < lb;
    // "anna" and "Anna" are equal once lowered; 'a' (97) is greater than 'A' (65), so "anna" comes
    // first. Identical names give false, as a sort's comparison must.
    return a > b;  // lower case before upper case, as dictionaries list them
}

bool PlayerSelectUI::OrderRows(std::vector<tl::Ref<PlayerBar>>& rows, int mode) {
    if (mode < 0 || mode > 3) return false;
    // Rows that tie keep the order they had: sorting by rating and then by position leaves each
    // position's unlocked rows in falling rating.
    std::stable_sort(rows.begin(), rows.end(), [mode](const tl::Ref<PlayerBar>& ra, const tl::Ref<PlayerBar>& rb) {
        const PlayerBar& a = *ra;
        const PlayerBar& b = *rb;
        // Checked before the mode, so a locked row with rating 90 still comes after an unlocked
        // one with 60.
        if (a.isLocked != b.isLocked) return !a.isLocked;
        switch (mode) {
            case 0: return a.position < b.position;
            case 1: return NameBefore(a.cardName, b.cardName);
            case 2: return a.overall > b.overall;
            default: return a.expRatio > b.expRatio;
        }
    });
    return true;
}

void PlayerSelectUI::SortList(int index) {
    // The mode is remembered even when OrderRows refuses it; the rows then keep their order, and
    // the layout and tabs are refreshed all the same.
    lastSelectedSort = index;
    std::vector<tl::Ref<PlayerBar>> ordered = barsInPanel;
    if (OrderRows(ordered, index)) {
        barsInPanel = ordered;
        for (size_t i = 0; i < barsInPanel.size(); ++i) {
            barsInPanel[i]->object().set_sibling_index(static_cast<int>(i));
            // The card data carries its row number, so it has to be rewritten whenever the order
            // changes.
            barsInPanel[i]->savedData->indexInSelectUI = static_cast<int>(i);
        }
    }
    tl::rebuild_layout(*scrollRect->content);
    ShowSortTabs();
}

void PlayerSelectUI::ShowSortTabs() {
    const tl::Color pale = tl::lerp(sortTabColor, tl::Color::white(), 0.8f);
    for (size_t i = 0; i < sortTabs.size(); ++i) {
        const bool on = static_cast<int>(i) == lastSelectedSort;
        if (sortTabs[i].body) sortTabs[i].body->set_color(on ? sortTabColor : pale);
        if (sortTabs[i].caption) sortTabs[i].caption->set_color(on ? tl::Color::white() : sortTabColor);
    }
}

void PlayerSelectUI::PlaySound() { AudioManager::Play(AudioClipName::ButtonSound); }

// A toggle: isOpen flips at once, not when the animation ends, so open() already reports the new
// state during the half second of scaling.
void PlayerSelectUI::OpenCloseUI() {
    Block();
    tl::Ref<PlayerSelectUI> self = this;
    if (isOpen) {
        isOpen = false;
        bgBlackImg->set_enabled(false);
        openTween.kill();
        openTween = tl::scale_to(mainRect->object(), tl::Vec3(0), 0.5f)
                        .ease(tl::Ease::InOutCirc)
                        .on_complete([self] {
                            if (!self) return;
                            self->scrollRect->set_enabled(false);
                            self->Unblock();
                        });
    } else {
        isOpen = true;
        bgBlackImg->set_enabled(true);
        scrollRect->set_enabled(true);
        openTween.kill();
        openTween = tl::scale_to(mainRect->object(), tl::Vec3(1), 0.5f)
                        .ease(tl::Ease::InOutCirc)
                        .on_complete([self] {
                            if (!self) return;
                            self->scrollRect->set_vertical_normalized_position(1);
                            self->Unblock();
                        });
        UpdatePanel();
    }
    AudioManager::Play(AudioClipName::ButtonSound);
}

void PlayerSelectUI::OpenTrainPrompt(PlayerBar& playerBar) {
    lastInteractedBar = playerBar;
    Block();
    const auto& roster = *LevelManager::instance->allCards;
    // Only a training in progress counts: on the squad screen nobody is being trained.
    const int training =
        FootballPanel::instance && FootballPanel::instance->InUse() ? FootballPanel::instance->savedIndex : -1;
    // The index is checked against both ends of the roster before use, so -1 or an index past the
    // end counts as not training. The match is by shared CardData object, not by name, so two
    // players with the same name are not confused.
    const bool alreadyTraining = training >= 0 && training < static_cast<int>(roster.size()) &&
                                 roster[static_cast<size_t>(training)] == playerBar.savedData;
    const std::string& name = playerBar.savedData->cardName;
    if (alreadyTraining) {
        promptButtons[0]->set_active(false);
        promptButtons[1]->set_active(true);
        promptButtons[2]->set_active(false);
        promptText->set_text("You are already training with <color=green><b>" + name + "</b></color>");
    } else {
        promptButtons[0]->set_active(true);
        promptButtons[1]->set_active(false);
        promptButtons[2]->set_active(true);
        promptText->set_text("Do you want to train with <color=green><b>" + name + "</b></color> ?");
    }
    promptOpenTween.kill();
    promptBgBlackImg->set_enabled(true);
    tl::Ref<PlayerSelectUI> self = this;
    promptOpenTween = tl::scale_to(promptRect->object(), tl::Vec3(1), 0.5f)
                          .ease(tl::Ease::InOutCirc)
                          .on_complete([self] {
                              if (self) self->Unblock();
                          });
    AudioManager::Play(AudioClipName::ButtonSound);
}

void PlayerSelectUI::CloseTrainPrompt() {
    Block();
    promptOpenTween.kill();
    promptBgBlackImg->set_enabled(false);
    AudioManager::Play(AudioClipName::ButtonSound);
    tl::Ref<PlayerSelectUI> self = this;
    promptOpenTween = tl::scale_to(promptRect->object(), tl::Vec3(0), 0.5f)
                          .ease(tl::Ease::InOutCirc)
                          .on_complete([self] {
                              if (self) self->Unblock();
                          });
}

// Needs the list to be open, since OpenCloseUI toggles and would open a closed one. The row
// changes the training first; if that row is gone, the change is skipped and the prompt closes
// anyway.
void PlayerSelectUI::TrainAccepted() {
    if (lastInteractedBar) lastInteractedBar->ChangeTraining();
    CloseTrainPrompt();
    OpenCloseUI();
}
