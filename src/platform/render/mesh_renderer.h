#pragma once
// Drawing a mesh where its object stands, with the renderer's own material. A skinned
// renderer bends its mesh with a set of bone objects instead: each vertex follows the bone
// its index names, as the bones stood when the renderer was bound to them.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace tl {

class MeshRenderer : public ComponentT<MeshRenderer> {
public:
    bool visual() const override { return true; }
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, Material material)
        : mesh_(std::move(mesh)), material_(std::move(material)) {}

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void set_mesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); changed_in_view(); }

    // This object's own material; a change through edit_material draws the view again.
    Material& edit_material() {
        changed_in_view();
        return material_;
    }
    const Material& material() const { return material_; }
    void set_material(const Material& material) { material_ = material; changed_in_view(); }

    // A camera draws the renderers whose layer is in its culling mask.
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; changed_in_view(); }

private:
    std::shared_ptr<const Mesh> mesh_;
    Material material_;
    int layer_ = 0;
};

class SkinnedMeshRenderer : public ComponentT<SkinnedMeshRenderer, MeshRenderer> {
public:
    bool visual() const override { return true; }
    static constexpr int kMaxBones = 24;

    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(std::shared_ptr<const Mesh> mesh, Material material)
        : ComponentT<SkinnedMeshRenderer, MeshRenderer>() {
        set_mesh(std::move(mesh));
        set_material(std::move(material));
    }

    // The mesh is given in this object's space; bones are bound as they stand now.
    void bind(std::vector<Ref<Object>> bones);
    const std::vector<Ref<Object>>& bones() const { return bones_; }
    // For each bone: the mesh's space as the bone saw it at binding.
    const std::vector<Mat4>& inverse_bind() const { return inverse_bind_; }

private:
    std::vector<Ref<Object>> bones_;
    std::vector<Mat4> inverse_bind_;
};

}  // namespace tl
