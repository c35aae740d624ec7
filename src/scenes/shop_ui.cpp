#include "scenes/shop_ui.h"

#include <memory>
#include <utility>

#include "platform/anim/animator.h"
#include "platform/anim/clip.h"
#include "platform/anim/controller.h"
#include "platform/core/engine.h"
#include "platform/core/service.h"
#include "platform/io/resources.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_view.h"
#include "platform/ui/outline.h"
#include "platform/ui/sprite.h"
#include "scenes/camera_gate.h"
#include "scenes/training_field.h"
#include "scenes/ui_kit.h"
#include "shop/new_shop_panel.h"
#include "shop/shop_card.h"

using namespace kit;
using kit::colors::ink;
using kit::colors::paper;

namespace {

constexpr tl::Vec2 kOfferSize{440, 590};  // one offer: the card face and its price tag
constexpr float kFaceHeight = 490;
constexpr tl::Vec2 kModelViewSize{480, 720};  // the celebrating player on the purchase screen
constexpr tl::Color kPurchaseDim(0.02f, 0.05f, 0.08f, 0.86f);
constexpr tl::Color kStage = tl::Color::rgb(0x183A56);  // the window the new signing celebrates in

// The camera that films the new signing for the purchase screen: the models' layer only,
// head to boots with his arms up and his jump, at the size the screen shows him, in a
// window of his own beside his card. It draws only while the screen is up.
void build_purchase_camera(tl::Engine& engine, tl::RawImage& shown_in, tl::Object& body) {
    tl::Object& camera = engine.create_object("PurchaseCamera");
    camera.set_position({0, 1.05f, 4.5f});
    camera.set_local_euler({0, 180, 0});
    auto& cam = camera.add_component<tl::Camera>();
    cam.set_field_of_view(36);
    cam.set_depth(-1);
    auto& view = camera.add_component<tl::ModelView>(static_cast<int>(kModelViewSize.x), static_cast<int>(kModelViewSize.y),
                                                     kModelLayer, kStage);
    view.show_in(shown_in);
    // He celebrates on a round stage, his shadow under him; only this camera sees it.
    view.also_draw(kStageLayer);
    tl::Object& floor = engine.create_object("PurchaseStage");
    tl::MeshBuilder disc;
    disc.add(tl::shapes::cylinder(0.52f, 0.06f, 28), tl::place({0, -0.032f, 0}), tl::Color::rgb(0x4a8cc0));
    disc.add(tl::shapes::cylinder(0.58f, 0.05f, 28), tl::place({0, -0.04f, 0}), colors::gold);
    tl::Material stage;
    stage.specular = 0.1f;
    stage.shading = tl::Shading::Vertex;
    floor.add_component<tl::MeshRenderer>(disc.share(), stage).set_layer(kStageLayer);
    tl::Ref<tl::Object> screen = body;
    camera.add_component<CameraGate>().when = [screen] {
        return screen && screen->active_in_hierarchy() && screen->lossy_scale().x > 0.01f;
    };
}

// The coin icon as the inline picture 0 of a label.
std::shared_ptr<tl::SpriteSet> coin_sprites() {
    auto set = std::make_shared<tl::SpriteSet>();
    set->sprites.push_back(tl::service<tl::Resources>().get<tl::Sprite>("UI/Coin"));
    return set;
}

// One offer. The face (child 0): background, name, rating range, badge, portrait; the
// price tag (child 1) with its amount at child 0; the sold-out mark (child 2).
void build_offer(tl::Object& parent, const char* name, tl::Vec2 anchor, PositionEnum position) {
    tl::Object& offer = place(parent, name, anchor, {0, 0}, kOfferSize);
    offer.rect()->set_pivot({0.5f, 0.5f});
    auto& catcher = offer.add_component<tl::Image>();
    catcher.set_color(tl::Color::clear());
    catcher.set_pointer_target(true);
    auto& buy = offer.add_component<tl::Button>();
    // A sold or sold-out offer shows its own look; the button only dims it a little.
    buy.disabled_tint = tl::Color(0.9f, 0.9f, 0.9f, 1);

    tl::Object& face = place(offer, "Face", {0.5f, 1}, {0, 0}, {kOfferSize.x, kFaceHeight});
    face.rect()->set_pivot({0.5f, 1});
    tl::Object& bg = fill(face, "Background");
    panel(bg, position_color(position), 34, true).set_pointer_target(false);
    tl::Object& player = place(face, "Name", {0.5f, 0}, {0, 26}, {kOfferSize.x - 30, 56});
    label(player, "", 40, paper, tl::TextAnchor::MiddleCenter, true);
    tl::Object& range = place(face, "Overall", {0, 1}, {24, -52}, {230, 60});
    range.rect()->set_pivot({0, 1});
    label(range, "", 50, paper, tl::TextAnchor::UpperLeft, true);
    tl::Object& badge = place(face, "Badge", {1, 1}, {-20, -16}, {92, 106});
    badge.rect()->set_pivot({1, 1});
    image(badge, "").preserve_aspect = true;
    tl::Object& pic = place(face, "Picture", {0.5f, 0}, {0, 88}, {300, 300});
    pic.rect()->set_pivot({0.5f, 0});
    image(pic, "").preserve_aspect = true;
    // What the range above is: the rating the player will have once signed.
    tl::Object& caption = place(face, "RatingCaption", {0, 1}, {26, -18}, {230, 34});
    caption.rect()->set_pivot({0, 1});
    label(caption, "RATING", 28, paper.with_alpha(0.85f), tl::TextAnchor::UpperLeft, true);

    tl::Object& price = place(offer, "Price", {0.5f, 0}, {0, 0}, {300, 86});
    price.rect()->set_pivot({0.5f, 0});
    panel(price, colors::night, 46, true).set_pointer_target(false);
    tl::Object& amount = place(price, "Amount", {1, 0.5f}, {-34, 0}, {180, 70});
    amount.rect()->set_pivot({1, 0.5f});
    label(amount, "", 50, colors::gold, tl::TextAnchor::MiddleRight, true);
    tl::Object& coin = place(price, "Coin", {0, 0.5f}, {16, 0}, {70, 70});
    coin.rect()->set_pivot({0, 0.5f});
    image(coin, "UI/Coin");

    tl::Object& sold_out = place(offer, "Unavailable", {0.5f, 1}, {0, 0}, {kOfferSize.x, kFaceHeight});
    sold_out.rect()->set_pivot({0.5f, 1});
    panel(sold_out, tl::Color(0.05f, 0.08f, 0.12f, 0.72f), 34, false).set_pointer_target(false);
    tl::Object& lock = place(sold_out, "Lock", {0.5f, 0.5f}, {0, 40}, {150, 150});
    image(lock, "UI/Lock").preserve_aspect = true;
    tl::Object& words = place(sold_out, "Caption", {0.5f, 0.5f}, {0, -80}, {400, 100});
    label(words, "ALL SIGNED", 46, paper, tl::TextAnchor::MiddleCenter, true);
    sold_out.set_active(false);

    tl::Ref<ShopCard> card = offer.add_component<ShopCard>();
    buy.add_on_click([card] {
        if (card) card->CardClicked();
    });
}

// The market: title, the coin balance, the four offers in a two-by-two grid, a close button.
// Returns the balance label.
tl::Text& build_market(tl::Object& shop) {
    tl::Object& body = place(shop, "Market", {0.5f, 0.5f}, {0, -50}, {1000, 1720});
    body.rect()->set_pivot({0.5f, 0.5f});
    panel(body, colors::cream, 56, true);

    tl::Object& header = place(body, "Header", {0.5f, 1}, {0, 0}, {1000, 230});
    header.rect()->set_pivot({0.5f, 1});
    panel(header, colors::orange, 56, false).set_pointer_target(false);
    // Squares the header's lower corners where it meets the body.
    tl::Object& seam = place(header, "Seam", {0.5f, 0}, {0, 0}, {1000, 60});
    seam.rect()->set_pivot({0.5f, 0});
    image(seam, "", colors::orange);
    tl::Object& bag = place(header, "Bag", {0, 0.5f}, {44, 20}, {120, 120});
    bag.rect()->set_pivot({0, 0.5f});
    image(bag, "Icons/Shop", paper).preserve_aspect = true;
    tl::Object& title = place(header, "Title", {0, 0.5f}, {186, 44}, {640, 80});
    title.rect()->set_pivot({0, 0.5f});
    label(title, "TRANSFER MARKET", 56, paper, tl::TextAnchor::MiddleLeft, true);
    tl::Object& subtitle = place(header, "Subtitle", {0, 0.5f}, {188, -22}, {640, 50});
    subtitle.rect()->set_pivot({0, 0.5f});
    label(subtitle, "One new player for every position", 36, paper.with_alpha(0.9f), tl::TextAnchor::MiddleLeft);
    tl::Object& close = place(header, "Close", {1, 1}, {-26, -26}, {96, 96});
    close.rect()->set_pivot({1, 1});
    icon_button(close, "Icons/Close", colors::red, [] { NewShopPanel::instance->OpenCloseUI(); });

    tl::Object& wallet = place(body, "Wallet", {0.5f, 1}, {0, -258}, {380, 92});
    wallet.rect()->set_pivot({0.5f, 1});
    panel(wallet, colors::night, 48, false).set_pointer_target(false);
    tl::Object& coin = place(wallet, "Coin", {0, 0.5f}, {12, 0}, {76, 76});
    coin.rect()->set_pivot({0, 0.5f});
    image(coin, "UI/Coin");
    tl::Object& amount = place(wallet, "Amount", {1, 0.5f}, {-36, 0}, {240, 76});
    amount.rect()->set_pivot({1, 0.5f});
    tl::Text& balance = label(amount, "0", 52, colors::gold, tl::TextAnchor::MiddleRight, true);

    // Slot i offers position i: strikers and midfielders above, defenders and keepers below.
    tl::Object& offers = fill(body, "Offers", 40, 96, 40, 376);
    const tl::Vec2 spots[4] = {{0.25f, 0.75f}, {0.75f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.25f}};
    const char* names[4] = {"Striker", "Midfielder", "Defender", "Goalkeeper"};
    for (int i = 0; i < 4; ++i) build_offer(offers, names[i], spots[i], static_cast<PositionEnum>(i));

    tl::Object& note = place(body, "Note", {0.5f, 0}, {0, 46}, {900, 50});
    label(note, "Prices rise with every win", 36, colors::muted, tl::TextAnchor::MiddleCenter);
    return balance;
}

// The buy prompt: the question (child 0, inline coin), a badge, accept and decline, and
// the word on coins that fall short. Returns the accept button and that word.
std::pair<tl::Button&, tl::Text&> build_prompt(tl::Object& shop) {
    tl::Object& prompt_bg = fill(shop, "BuyPrompt");
    backdrop(prompt_bg);
    tl::Object& prompt = place(prompt_bg, "Prompt", {0.5f, 0.5f}, {0, 0}, {900, 700});
    prompt.rect()->set_pivot({0.5f, 0.5f});
    // Dark, so that the name's bright green and the price's blue read clearly on it.
    panel(prompt, colors::night, 52, true);
    tl::Object& question = place(prompt, "Question", {0.5f, 0.5f}, {0, 80}, {780, 260});
    auto& text = label(question, "", 54, paper, tl::TextAnchor::MiddleCenter);
    text.set_wrap(true);
    text.set_sprite_set(coin_sprites());
    tl::Object& badge = place(prompt, "Badge", {0.5f, 1}, {0, 80}, {170, 170});
    badge.rect()->set_pivot({0.5f, 1});
    panel(badge, colors::orange, 85, true).set_pointer_target(false);
    tl::Object& bag = fill(badge, "Icon", 38, 38, 38, 38);
    image(bag, "Icons/Shop", paper).preserve_aspect = true;
    tl::Object& accept = place(prompt, "Accept", {0.5f, 0}, {-190, 60}, {340, 130});
    tl::Button& yes = button(accept, "BUY", colors::green, [] { NewShopPanel::instance->BuyAccepted(false); }, 56);
    tl::Object& decline = place(prompt, "Decline", {0.5f, 0}, {190, 60}, {340, 130});
    button(decline, "NO", colors::red, [] { NewShopPanel::instance->CloseBuyPrompt(); }, 56);
    tl::Object& short_of = place(prompt, "ShortOfCoins", {0.5f, 0}, {0, 212}, {800, 64});
    tl::Text& words = label(short_of, "", 40, tl::Color::rgb(0xFF7A63), tl::TextAnchor::MiddleCenter, true);
    words.set_sprite_set(coin_sprites());
    short_of.set_active(false);
    return {yes, words};
}

std::shared_ptr<tl::AnimatorController> purchase_controller() {
    using tl::ClipBuilder;
    const tl::Vec3 zero(0), one(1);
    // The new card spins in and settles; the ribbon and the stars pop after it.
    auto rotate = ClipBuilder("CardRotateAnim")
                      .euler("Body/Card", {{0, {0, 0, 0}}, {0.55f, {0, 540, 0}}, {1.1f, {0, 690, 0}}, {1.4f, {0, 720, 0}}})
                      .scale("Body/Card", {{0, tl::Vec3(0.5f)}, {0.45f, tl::Vec3(1.08f)}, {0.7f, one}})
                      .scale("Body/Title", {{0, zero}, {0.6f, zero}, {0.85f, tl::Vec3(1.15f)}, {1.05f, one}})
                      .scale("Body/Plate", {{0, zero}, {0.9f, zero}, {1.1f, tl::Vec3(1.2f)}, {1.25f, one}})
                      .scale("Body/Overall", {{0, zero}, {0.9f, zero}, {1.1f, tl::Vec3(1.2f)}, {1.25f, one}})
                      .scale("Body/Star", {{0, zero}, {1.0f, zero}, {1.2f, tl::Vec3(1.3f)}, {1.35f, one}})
                      .euler("Body/Star", {{0, {0, 0, -90}}, {1.35f, {0, 0, 0}}})
                      .scale("Body/Sparkle", {{0, zero}, {1.1f, zero}, {1.3f, one}})
                      .scale("Body/Sparkle[1]", {{0, zero}, {1.2f, zero}, {1.4f, one}})
                      .length(1.4f)
                      .build();
    // Then the stars keep twinkling while the screen is up.
    auto shine = ClipBuilder("CardShine")
                     .loop()
                     .scale("Body/Sparkle", {{0, one}, {0.5f, tl::Vec3(0.6f)}, {1.0f, one}})
                     .scale("Body/Sparkle[1]", {{0, tl::Vec3(0.6f)}, {0.5f, one}, {1.0f, tl::Vec3(0.6f)}})
                     .euler("Body/Star", {{0, {0, 0, -8}}, {0.5f, {0, 0, 8}}, {1.0f, {0, 0, -8}}})
                     .build();
    auto c = std::make_shared<tl::AnimatorController>();
    const int base = c->add_layer("Base");
    c->add_state(base, "Idle", nullptr);
    c->add_state(base, "CardRotateAnim", rotate);
    c->add_state(base, "CardShine", shine);
    c->add_transition(base, "CardRotateAnim", "CardShine").exit_at(1.0f);
    return c;
}

// The purchase screen: in its body the card (its portrait at child 0), the name (1), the
// ribbon (2), the caption (3), the rating plate (4) and rating (5), the star (6), two
// sparkles, and beside the card the new player himself (9). The body's own picture is
// the glow behind it all.
void build_purchase(tl::Object& shop) {
    tl::Object& purchase = fill(shop, "Purchase");
    backdrop(purchase).set_color(kPurchaseDim);
    tl::Object& body = place(purchase, "Body", {0.5f, 0.5f}, {0, 0}, {1000, 1400});
    body.rect()->set_pivot({0.5f, 0.5f});
    image(body, "UI/Glow", colors::gold.with_alpha(0.55f));

    tl::Object& card = place(body, "Card", {0.5f, 0.5f}, {-235, 90}, {440, 580});
    card.rect()->set_pivot({0.5f, 0.5f});
    auto& face = panel(card, colors::cream, 44, true);
    face.shadow.offset = {0, -14};
    face.shadow.softness = 26;
    // Framed in gold like the cards on the pitch.
    auto& frame = card.add_component<tl::Outline>();
    frame.color = colors::gold;
    frame.distance = {9, 9};
    tl::Object& pic = place(card, "Picture", {0.5f, 1}, {0, -70}, {360, 430});
    pic.rect()->set_pivot({0.5f, 1});
    image(pic, "").preserve_aspect = true;

    tl::Object& name = place(body, "Name", {0.5f, 0.5f}, {0, -390}, {900, 90});
    label(name, "", 72, paper, tl::TextAnchor::MiddleCenter, true);

    tl::Object& ribbon = place(body, "Title", {0.5f, 0.5f}, {0, 560}, {680, 140});
    panel(ribbon, colors::orange, 70, true).set_pointer_target(false);
    tl::Object& ribbon_text = fill(ribbon, "Label", 20, 10, 20, 10);
    label(ribbon_text, "NEW SIGNING!", 72, paper, tl::TextAnchor::MiddleCenter, true);

    tl::Object& caption = place(body, "Caption", {0.5f, 0.5f}, {0, -470}, {900, 60});
    label(caption, "He is waiting on your bench", 42, paper.with_alpha(0.8f), tl::TextAnchor::MiddleCenter);

    tl::Object& plate = place(body, "Plate", {0.5f, 0.5f}, {-440, 370}, {170, 170});
    panel(plate, colors::gold, 85, true).set_pointer_target(false);
    tl::Object& overall = place(body, "Overall", {0.5f, 0.5f}, {-440, 370}, {170, 120});
    label(overall, "", 84, ink, tl::TextAnchor::MiddleCenter, true);
    tl::Object& star = place(body, "Star", {0.5f, 0.5f}, {-430, -190}, {150, 150});
    image(star, "UI/Star").preserve_aspect = true;
    tl::Object& sparkle = place(body, "Sparkle", {0.5f, 0.5f}, {-20, 460}, {80, 80});
    image(sparkle, "UI/Star").preserve_aspect = true;
    tl::Object& sparkle2 = place(body, "Sparkle", {0.5f, 0.5f}, {-480, 190}, {60, 60});
    image(sparkle2, "UI/Star").preserve_aspect = true;

    // The new player himself, celebrating beside his card, as his own camera films him.
    tl::Object& view = place(body, "ModelView", {0.5f, 0.5f}, {250, 70}, kModelViewSize);
    view.rect()->set_pivot({0.5f, 0.5f});
    auto& raw = view.add_component<tl::RawImage>();
    raw.corner_radius = 44;
    raw.set_pointer_target(false);
    build_purchase_camera(shop.engine(), raw, body);

    // A tap anywhere ends the celebration early; unanswered, it ends by itself.
    tl::Object& hint = place(body, "TapHint", {0.5f, 0.5f}, {0, -590}, {900, 60});
    label(hint, "Tap to continue", 38, paper.with_alpha(0.6f), tl::TextAnchor::MiddleCenter);
    auto& skip = purchase.add_component<tl::Button>();
    skip.pressed_tint = skip.normal_tint;  // the whole screen is the button: no flash
    skip.add_on_click([] {
        if (NewShopPanel::instance) NewShopPanel::instance->PurchaseScreenTapped();
    });

    static const std::shared_ptr<tl::AnimatorController> controller = purchase_controller();
    purchase.add_component<tl::Animator>(controller);
}

}  // namespace

void build_shop(tl::Object& ui) {
    tl::Object& shop = fill(ui, "NewShopPanel");
    backdrop(shop);
    tl::Text& balance = build_market(shop);
    auto [accept, short_of_coins] = build_prompt(shop);
    build_purchase(shop);
    // Added last: the panel looks its parts up when it is created.
    auto& market = shop.add_component<NewShopPanel>();
    market.walletText = balance;
    market.button = accept;
    market.shortOfCoinsText = short_of_coins;
}
