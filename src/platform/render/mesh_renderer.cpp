/*
 * Captures each bone's pose relative to the mesh at binding, so bones must already stand in their
 * rest pose; empty handles get identity matrices.
 */
#include "platform/render/mesh_renderer.h"

#include <cassert>

#include "platform/core/object.h"

namespace tl {

void SkinnedMeshRenderer::bind(std::vector<Ref<Object>> bones) {
    assert(bones.size() <= kMaxBones && "too many bones for one skinned mesh");
    bones_ = std::move(bones);
    inverse_bind_.clear();
    const Mat4 mesh_space = object().world_matrix();
    for (const auto& b : bones_) inverse_bind_.push_back(b ? glm::inverse(b->world_matrix()) * mesh_space : Mat4(1));
}

}  // namespace tl
