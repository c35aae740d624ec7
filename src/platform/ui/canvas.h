#pragma once
// The root of a UI tree. A canvas on a root object covers the logical screen: its world
// units are screen pixels with the origin at the lower left and y up, whatever its scale.
// Its rectangle measures screen / scale factor canvas units, centred on the screen, with
// the scale factor as its local scale; a CanvasScaler on the same object picks the factor.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tl {

class Engine;
class Object;

class Canvas : public ComponentT<Canvas> {
public:
    bool visual() const override { return true; }
    // Canvases draw in ascending sort order (equal orders: the older first).
    int sort_order() const { return sort_order_; }
    void set_sort_order(int order);
    float scale_factor() const { return scale_factor_; }
    // Sizes and scales the root rectangle for a screen of this size (done every frame and
    // whenever the scaler changes).
    void fit_to_screen(Vec2 screen);
    // Refits every canvas of the engine and rebuilds every layout at once.
    static void force_update_canvases(Engine& engine);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

private:
    int sort_order_ = 0;
    float scale_factor_ = 1;
};

// Picks the canvas scale factor. With ScaleWithScreenSize the factor blends the width
// and height ratios of the screen to the reference resolution in log space:
//   factor = 2 ^ lerp(log2(screen.w / ref.w), log2(screen.h / ref.h), match)
// so match 0 fits the reference width, 1 its height and 0.5 splits the difference.
// ConstantPixelSize keeps the factor given.
class CanvasScaler : public ComponentT<CanvasScaler> {
public:
    bool visual() const override { return true; }
    enum class Mode { ConstantPixelSize, ScaleWithScreenSize };
    Mode mode = Mode::ScaleWithScreenSize;
    float match = 0.5f;
    float constant_scale = 1;

    Vec2 reference_resolution() const { return reference_; }
    // Takes effect at once on the canvas of this object.
    void set_reference_resolution(Vec2 r);
    float scale_for(Vec2 screen) const;

private:
    Vec2 reference_{1080, 1920};
};

// A root object with a rectangle, a canvas and a scaler, fitted to the screen at once.
Object& create_canvas(Engine& engine, std::string name, Vec2 reference_resolution = {1080, 1920},
                      float match = 0.5f);
// A child object with a rectangle (every UI object has one).
Object& create_ui_object(Object& parent, std::string name);

}  // namespace tl
