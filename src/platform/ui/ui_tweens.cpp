/*
 * Wraps the generic tweens for UI components. Getters and setters hold a Ref and check it at each
 * step, so a component that has gone is skipped, and each tween is bound to the component's
 * object.
 */
#include "platform/ui/ui_tweens.h"

#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tl {

Tween color_to(Graphic& graphic, const Color& end, float duration) {
    Ref<Graphic> g(graphic);
    return to([g] { return g ? g->color() : Color{}; }, [g](const Color& c) { if (g) g->set_color(c); }, end, duration)
        .bind(graphic.object());
}

Tween fade_to(Graphic& graphic, float alpha, float duration) {
    Ref<Graphic> g(graphic);
    return to([g] { return g ? g->alpha() : 0.0f; }, [g](float a) { if (g) g->set_alpha(a); }, alpha, duration)
        .bind(graphic.object());
}

Tween fill_to(Image& image, float amount, float duration) {
    Ref<Image> i(image);
    return to([i] { return i ? i->fill_amount() : 0.0f; }, [i](float f) { if (i) i->set_fill_amount(f); }, amount,
              duration)
        .bind(image.object());
}

Tween type_text(Text& label, const std::string& text, float duration) {
    Ref<Text> t(label);
    // Calls the overload that takes a callback; the shown part arrives as a view and is copied for
    // set_text.
    return type_text([t](std::string_view shown) { if (t) t->set_text(std::string(shown)); }, text, duration)
        .bind(label.object());
}

}  // namespace tl
