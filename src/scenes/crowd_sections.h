#pragma once
// The fans of a stand, gathered in sections along its length. One mesh for a whole stand
// would be drawn whole whenever any of it shows, and a stand runs past both edges of the
// view; as sections, the ones the camera does not see are left out.
#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace tl {
class Object;
}

class CrowdSections {
public:
    // A stand `length` long along x, centred on 0, in `count` sections.
    CrowdSections(float length, int count);
    // The section of a fan seated at `x`.
    tl::MeshBuilder& at(float x);
    // One child of `stand` per section that holds a fan, drawn in `material`.
    void add_to(tl::Object& stand, const tl::Material& material);

private:
    float length_;
    std::vector<tl::MeshBuilder> sections_;
    std::vector<bool> used_;
};
