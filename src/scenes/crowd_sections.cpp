/*
 * Sorts fans into equal stretches of a stand by their x, then makes one mesh object per stretch in
 * use. Sections are marked by at, so add_to must come after the fans are placed.
 */
#include "scenes/crowd_sections.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"

CrowdSections::CrowdSections(float length, int count)
    : length_(length), sections_(static_cast<size_t>(count)), used_(static_cast<size_t>(count), false) {}

tl::MeshBuilder& CrowdSections::at(float x) {
    const int n = static_cast<int>(sections_.size());
    // With length 100 and 10 sections, x = 0 gives 5, and x = 50 gives 10, clamped to 9, the last.
    const int i = std::clamp(static_cast<int>(std::floor((x / length_ + 0.5f) * static_cast<float>(n))), 0, n - 1);
    used_[static_cast<size_t>(i)] = true;
    return sections_[static_cast<size_t>(i)];
}

void CrowdSections::add_to(tl::Object& stand, const tl::Material& material) {
    for (size_t i = 0; i < sections_.size(); ++i) {
        if (!used_[i]) continue;
        tl::Object& o = stand.engine().create_object("Crowd", &stand);
        o.add_component<tl::MeshRenderer>(sections_[i].share(), material);
    }
}
