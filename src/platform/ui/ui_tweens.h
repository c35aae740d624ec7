#pragma once
// Value animations of UI graphics, bound to the graphic's object (they stop, without
// completing, when it is destroyed): colour and alpha of images and labels, the fill of
// an image, and a label typing its rich text out letter by letter.
#include <string>

#include "platform/tween/tween.h"

namespace tl {

class Graphic;
class Image;
class Text;

Tween color_to(Graphic& graphic, const Color& end, float duration);
// The alpha alone; the colour's other channels stay as they are at every step.
Tween fade_to(Graphic& graphic, float alpha, float duration);
Tween fill_to(Image& image, float amount, float duration);
// Shows `text` growing from nothing over `duration`; tags are never cut.
Tween type_text(Text& label, const std::string& text, float duration);

}  // namespace tl
