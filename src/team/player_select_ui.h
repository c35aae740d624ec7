#pragma once
// The player list popup: one row per owned player, four sort orders, and a prompt that
// asks whether to train with the tapped row's player.
#include <memory>
#include <string>
#include <vector>

#include "core/card_data.h"
#include "platform/core/component.h"
#include "platform/core/rect_transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

class PlayerBar;

class PlayerSelectUI : public tl::ComponentT<PlayerSelectUI> {
public:
    static thread_local tl::Ref<PlayerSelectUI> instance;
    std::vector<tl::Ref<PlayerBar>> barsInPanel;
    tl::Ref<PlayerBar> lastInteractedBar;

    void on_create() override;
    void CreateSelectPanel();
    void AddToPanel(const std::shared_ptr<CardData>& cardData);
    void UpdatePanel();
    void SortList(int index);
    void PlaySound();
    void OpenCloseUI();
    void OpenTrainPrompt(PlayerBar& playerBar);
    void TrainAccepted();
    void CloseTrainPrompt();

    // Orders rows for a sort mode (0 position, 1 name, 2 rating, 3 experience), unlocked
    // rows first, stable. False for a mode outside 0..3 (nothing changes).
    static bool OrderRows(std::vector<tl::Ref<PlayerBar>>& rows, int mode);
    // Names in the user's locale's alphabetical order.
    static bool NameBefore(const std::string& a, const std::string& b);
    bool open() const { return isOpen; }
    int sortMode() const { return lastSelectedSort; }
    const std::string& promptMessage() const { return promptText->text(); }

private:
    void Block();
    void Unblock();
    // The tab of the sort in use stands out (filled), the others are pale.
    void ShowSortTabs();
    tl::Ref<tl::ScrollRect> scrollRect;
    tl::Ref<tl::Text> promptText;
    tl::Ref<tl::RectTransform> promptRect;
    tl::Ref<tl::RectTransform> mainRect;
    tl::Ref<tl::Image> promptBgBlackImg;
    tl::Ref<tl::Image> bgBlackImg;
    tl::Tween promptOpenTween;
    tl::Tween openTween;
    std::vector<tl::Ref<tl::Object>> promptButtons;
    struct SortTab {
        tl::Ref<tl::Image> body;
        tl::Ref<tl::Text> caption;
    };
    std::vector<SortTab> sortTabs;  // the list box's child 2: one per sort mode
    tl::Color sortTabColor;
    int lastSelectedSort = 0;
    bool isOpen = false;
};
