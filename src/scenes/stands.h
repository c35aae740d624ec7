#pragma once
// The stands of the stadiums (the training field's and the match's): tiers of seats
// rising away from the pitch, a crowd of fans on them, a back wall, end walls, and a
// roof that rests on the back wall and reaches out over the front rows.
#include <cstdint>

#include "platform/core/math.h"

namespace tl {
class Engine;
class Object;
struct Material;
}  // namespace tl

// A stand under `parent`, named `name`: `length` along its x, the pitch on its +z side,
// the tiers rising towards -z from its origin, the first tier's seats `base` above the
// ground. It is built in sections along its length, one mesh each, so that the part a
// camera does not see is not drawn.
void add_stand(tl::Engine& engine, tl::Object& parent, const char* name, const tl::Material& material, float length,
               int tiers, float base, uint64_t seed, tl::Vec3 position, tl::Vec3 euler);
