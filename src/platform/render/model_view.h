#pragma once
// A camera that shows a model inside the UI (a player's card popup): it draws into a
// texture of its own over a clear background, and a raw image shows that texture. With a
// layer, it draws only the renderers on that layer (see set_render_layer).
//
// The size is the one the picture is shown at, in screen pixels. The texture holds twice
// as many pixels each way and averages them down again after each drawing: edges come
// out smoothed. The matte is the background the model is drawn over; an opaque one (the
// colour of what the picture is shown on) keeps the smoothed edges true, since averaged
// see-through pixels would blend twice and fade.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tl {

class Object;
class RawImage;
class Texture2D;

class ModelView : public ComponentT<ModelView> {
public:
    bool visual() const override { return true; }
    ModelView() : ModelView(512, 512) {}
    static constexpr int kSupersample = 2;
    ModelView(int width, int height, int layer = -1, Color matte = Color::clear());
    // A copy draws into a texture of its own.
    ModelView(const ModelView& other);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    void show_in(RawImage& image) const;
    // Draws the renderers on one more layer too (a stage under the model).
    void also_draw(int layer);

    // Points the camera on this object (made if missing) at the texture.
    void on_create() override;

private:
    int width_, height_;
    int layer_;
    uint32_t also_ = 0;
    Color matte_;
    std::shared_ptr<Texture2D> texture_;
};

// Puts every mesh renderer at or below `root` on a layer.
void set_render_layer(Object& root, int layer);

}  // namespace tl
