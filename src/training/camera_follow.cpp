/*
 * Late in each frame, steps the object towards target plus offset; without a target or in
 * FinishState2 it holds still.
 */
#include "training/camera_follow.h"

#include <algorithm>

#include "core/level_manager.h"
#include "platform/core/object.h"

void CameraFollow::late_update() {
    if (!target || LevelManager::gamestate == GameState::FinishState2) return;
    const tl::Vec3 p = object().position();
    object().set_position(p + (target->position() + offset - p) * std::clamp(smoothSpeed, 0.0f, 1.0f));
}
