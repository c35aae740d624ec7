#pragma once
// The backdrop with a hole where a step points: one screen-wide shade (a child of the
// step's ring object, so it draws in the ring's place, under the finger and the words)
// whose hole takes the shape of what the step lights, rounded like it, with a soft
// edge, and a gold ring drawn round what the step is about, clear of its label. While
// it shows it stands in for the panel's backdrop, whose colour (its alpha changes
// between steps) it takes; the hole shows what it lights as bright as the game draws it,
// so a pop-up the step talks about keeps its colours.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/rect_transform.h"
#include "platform/ui/image.h"

namespace tl {
class Texture2D;
}

// A rounded box on the screen (lower-left origin, screen pixels).
struct SpotShape {
    tl::Rect box;
    float radius = 0;
    bool operator==(const SpotShape& o) const {
        return box.x == o.box.x && box.y == o.box.y && box.w == o.box.w && box.h == o.box.h && radius == o.radius;
    }
};

class TutorialSpotlight : public tl::ComponentT<TutorialSpotlight> {
public:
    // What stays bright (paths from the scene root); none: what the ring goes round.
    std::vector<std::string> lit;
    // What the ring goes round; empty, or not on screen: a circle of `diameter` round the
    // ring object's middle.
    std::string ringed;
    float diameter = 250;

    void on_enable() override;
    void late_update() override { Follow(); }
    void on_disable() override;

    // The shape of an object as the player sees it: its rectangle with the labels that
    // stick out of it (a button's caption below it), rounded as its picture is.
    static SpotShape ShapeOf(const tl::Object& object);
    // The shade's alpha (0 to 1, before the backdrop's own) and the ring's cover at a
    // screen point, for holes and a ring of those shapes; exposed for tests.
    struct Cover {
        float shade, ring;
    };
    static Cover CoverAt(tl::Vec2 p, const std::vector<SpotShape>& holes, const SpotShape& ring);

private:
    tl::Ref<tl::Image> backdrop;
    tl::Ref<tl::RawImage> shade;
    std::shared_ptr<tl::Texture2D> picture;
    // What the picture was last drawn for: redrawn only when it changes.
    std::vector<SpotShape> drawnHoles;
    SpotShape drawnRing;
    tl::Color drawnColor{};
    tl::Rect drawnArea{};
    // The texels (columns x0 to x1, rows row0 to row1, top-down) the holes and the ring
    // were last worked out in.
    struct Span {
        int x0 = 0, x1 = 0, row0 = 0, row1 = 0;
    };
    Span drawnNear;

    void Follow();
    void Paint(const std::vector<SpotShape>& holes, const SpotShape& ring, const tl::Color& color, const tl::Rect& screen);
};
