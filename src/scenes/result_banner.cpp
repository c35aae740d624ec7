/*
 * Builds the hidden banner for the end of a match: a white card with a coloured band for the
 * result and, beneath it, either the coins won or a line saying there were none. Texts and the win
 * colour set here are only starting values on the parts that MatchResultBanner sits above.
 */
#include "scenes/result_banner.h"

#include "core/match_result_banner.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "scenes/ui_kit.h"

tl::Object& build_result_banner(tl::Engine& engine) {
    using kit::colors::paper;
    tl::Object& root = tl::create_canvas(engine, "ResultBanner");
    root.get_component<tl::Canvas>()->set_sort_order(100);
    // Above the cover's spinning badge, and over the pitch's upper half once the squad shows.
    tl::Object& card = kit::place(root, "Card", {0.5f, 0.5f}, {0, 470}, {940, 430});
    card.rect()->set_pivot({0.5f, 0.5f});
    kit::panel(card, paper, 44).set_pointer_target(false);

    // The 186 inset keeps the band clear of the coin row, which starts 40 up and is 120 tall, so
    // ends at 160.
    tl::Object& band = kit::fill(card, "Band", 26, 186, 26, 26);
    kit::panel(band, MatchResultBanner::kWinColor, 30, false).set_pointer_target(false);
    tl::Object& caption = kit::fill(band, "Caption", 20, 136, 20, 14);
    kit::label(caption, "FULL TIME", 38, tl::Color(1, 1, 1, 0.8f), tl::TextAnchor::MiddleCenter, true);
    tl::Object& result = kit::fill(band, "Result", 20, 20, 20, 64);
    kit::label(result, "", 78, paper, tl::TextAnchor::MiddleCenter, true);

    // The coin and the amount; the banner centres the pair as the amount counts up.
    tl::Object& coins = kit::place(card, "Coins", {0.5f, 0}, {0, 40}, {760, 120});
    coins.rect()->set_pivot({0.5f, 0});
    tl::Object& coin = kit::place(coins, "Coin", {0.5f, 0.5f}, {0, 0}, {110, 110});
    kit::image(coin, "UI/Coin").preserve_aspect = true;
    tl::Object& amount = kit::place(coins, "Amount", {0.5f, 0.5f}, {0, 0}, {400, 120});
    // Pivoted on its left edge, so a longer number grows to the right, away from the coin.
    amount.rect()->set_pivot({0, 0.5f});
    kit::label(amount, "+0", 84, kit::colors::ink, tl::TextAnchor::MiddleLeft, true);

    // Takes the same rectangle as Coins, so showing one calls for hiding the other.
    tl::Object& none = kit::place(card, "NoCoins", {0.5f, 0}, {0, 40}, {760, 120});
    none.rect()->set_pivot({0.5f, 0});
    kit::label(none, "NO COINS THIS TIME", 52, kit::colors::muted, tl::TextAnchor::MiddleCenter, true);

    // Added once the parts exist and while the root is still active; the tree is switched off
    // afterwards.
    root.add_component<MatchResultBanner>();
    root.set_active(false);
    return root;
}
