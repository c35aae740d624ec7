/*
 * Puts a tutorial part on its target's centre plus an offset, looking the path up afresh on each
 * call.
 */
#include "tutorial/tutorial_target.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/rect_transform.h"

void TutorialTarget::Place() {
    const tl::Object* target = tl::engine().find_path(path);
    if (!target || !target->active_in_hierarchy()) return;
    const tl::RectTransform* rect = target->rect();
    const tl::Vec2 centre = rect ? rect->world_rect().center() : tl::Vec2(target->position());
    const tl::Vec3 here = object().position();
    // The object keeps its own z.
    object().set_position({centre.x + offset.x, centre.y + offset.y, here.z});
}
