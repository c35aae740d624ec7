#pragma once
// What a partial redraw needs: the part of the screen whose pixels can differ between the
// picture on the window and the next one, and the shapes that touch it.
#include "platform/core/math.h"
#include "platform/core/rect_transform.h"
#include "platform/ui/mesh.h"

namespace tl {

class Texture2D;

// Where a shape is plain colour: the shared white texture and the point of it that is white.
struct WhitePoint {
    const Texture2D* texture = nullptr;
    Vec2 uv{0, 0};
};

// The screen rectangle that holds every pixel that can differ between two meshes of the
// same shapes (as they were, as they are): the shapes that changed, less what unchanged
// opaque shapes drawn after them hide (a held card over its blinking slot). An empty
// `area` means no change shows. False when the shapes are not the same ones, or too many
// changed to tell: then the frame is drawn whole.
bool visible_change(const UiMesh& before, const UiMesh& after, const WhitePoint& white, Rect& area);

// The shapes of `mesh` that touch `area` (screen pixels), with their own vertices, in
// the same order and batches: all that drawing only that area needs.
void shapes_within(const UiMesh& mesh, const Rect& area, UiMesh& out);

}  // namespace tl
