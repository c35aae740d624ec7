/*
 * Renders a model offscreen through a camera on this component's own object, into a texture twice
 * the shown size each way. Creation gives the camera that texture, the matte and a culling mask
 * built from the layer numbers, which set_render_layer writes on the renderers to be seen.
 */
#include "platform/render/model_view.h"

#include <vector>

#include "platform/core/object.h"
#include "platform/gpu/texture.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"

namespace tl {

ModelView::ModelView(int width, int height, int layer, Color matte)
    : width_(width),
      height_(height),
      layer_(layer),
      matte_(matte),
      texture_(Texture2D::render_target(width * kSupersample, height * kSupersample, true)) {}

ModelView::ModelView(const ModelView& other)
    : ComponentT<ModelView>(other),
      width_(other.width_),
      height_(other.height_),
      layer_(other.layer_),
      also_(other.also_),
      matte_(other.matte_),
      texture_(Texture2D::render_target(other.width_ * kSupersample, other.height_ * kSupersample, true)) {}

void ModelView::on_create() {
    auto* camera = object().get_component<Camera>();
    if (!camera) camera = &object().add_component<Camera>();
    camera->set_target_texture(texture_);
    camera->set_background(matte_);
    // Layer 3 alone gives mask 8, and with layer 5 added 40. A negative layer leaves the camera's
    // mask as it is.
    if (layer_ >= 0) camera->set_culling_mask((1u << (layer_ & 31)) | also_);
}

// The bit is kept in also_, which copies take over, so a copy's on_create builds the same mask.
void ModelView::also_draw(int layer) {
    also_ |= 1u << (layer & 31);
    if (auto* camera = object().get_component<Camera>(); camera && layer_ >= 0)
        camera->set_culling_mask((1u << (layer_ & 31)) | also_);
}

void ModelView::show_in(RawImage& image) const { image.set_texture(texture_); }

void set_render_layer(Object& root, int layer) {
    std::vector<MeshRenderer*> renderers;
    root.get_components_in_children(renderers, true);
    for (MeshRenderer* r : renderers) r->set_layer(layer);
}

}  // namespace tl
