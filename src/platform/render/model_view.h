#pragma once
// A camera that shows a model inside the UI (a player's card popup): it draws into a
// texture of its own over a clear background, and a raw image shows that texture. With a
// layer, it draws only the renderers on that layer (see set_render_layer).
#include <memory>

#include "platform/core/component.h"

namespace tl {

class Object;
class RawImage;
class Texture2D;

class ModelView : public ComponentT<ModelView> {
public:
    ModelView() : ModelView(512, 512) {}
    ModelView(int width, int height, int layer = -1);
    // A copy draws into a texture of its own.
    ModelView(const ModelView& other);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    void show_in(RawImage& image) const;

    // Points the camera on this object (made if missing) at the texture.
    void on_create() override;

private:
    int width_, height_;
    int layer_;
    std::shared_ptr<Texture2D> texture_;
};

// Puts every mesh renderer at or below `root` on a layer.
void set_render_layer(Object& root, int layer);

}  // namespace tl
