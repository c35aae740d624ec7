/*
 * Derives a light's direction and a shadow's ground height from the object tree at each call,
 * caching nothing.
 */
#include "platform/render/light.h"

#include "platform/core/object.h"

namespace tl {

Vec3 DirectionalLight::direction() const { return object().forward(); }

float BlobShadow::ground_height() const {
    if (!relative_) return ground_;
    const Object* root = &object();
    while (root->parent()) root = root->parent();
    return root->position().y + ground_;
}

}  // namespace tl
