/*
 * Drives the shop through the singletons of the running scene, so the helpers need a started game.
 * A slot number leads to a ShopCard, and its savedIndex leads on to the roster entry on offer.
 * Opening goes through real taps, followed by 0.6 s of game time for the popup to open.
 */
#pragma once
// The game with a handle on its shop: the offers, the clicks that open and buy, and the
// button sounds heard so far.
#include <algorithm>
#include <string>

#include "core/level_manager.h"
#include "game_fixture.h"
#include "platform/audio/audio.h"
#include "platform/core/service.h"
#include "shop/new_shop_panel.h"
#include "shop/shop_card.h"
#include "team/side_panels_parent.h"

class ShopTest : public GameTest {
protected:
    NewShopPanel& shop() { return *NewShopPanel::instance; }
    ShopCard& offer(int slot) { return *shop().cardsInShop.at(static_cast<size_t>(slot)); }
    CardData& offered(int slot) { return *LevelManager::instance->allCards->at(static_cast<size_t>(offer(slot).savedIndex)); }

    void tap_on(const tl::Object& o) { tap(centre(o)); }
    void open_shop() {
        tap_on(SidePanelsParent::instance->shopBut->object());
        seconds(0.6f);
    }
    void open_prompt(int slot) {
        tap_on(offer(slot).object());
        seconds(0.6f);
    }
    const tl::Object& accept_button() { return shop().button->object(); }

    // The count covers the whole list of played clips, so compare it before and after a tap.
    int button_sounds() {
        const auto& played = tl::service<tl::Audio>().played();
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [](const tl::PlayedClip& c) { return c.clip == "Sounds/ButtonSound"; }));
    }
    // A body at a scale between 0 and 1 is neither shown nor hidden.
    bool shown(const tl::RectTransform& body) { return body.object().local_scale().x == 1.0f; }
    bool hidden(const tl::RectTransform& body) { return body.object().local_scale().x == 0.0f; }
};
