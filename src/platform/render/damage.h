#pragma once
// What a partial redraw draws: the shapes that touch the part of the screen drawn again.
#include "platform/core/rect_transform.h"
#include "platform/ui/mesh.h"

namespace tl {

// The shapes of `mesh` that touch `area` (screen pixels), with their own vertices, in
// the same order and batches: all that drawing only that area needs.
void shapes_within(const UiMesh& mesh, const Rect& area, UiMesh& out);

}  // namespace tl
