#pragma once
// How a surface takes the light. Every renderer holds its own copy, so tinting one
// object's material (a player's skin reddening) touches no other object.
//
// Shading: Pixel lights every pixel (round, close things: players, balls); Vertex lights
// the corners and blends between them, far cheaper on big flat or distant surfaces (the
// pitch, the stands); Unlit shows the colour as it is.
#include <string>

#include "platform/core/math.h"

namespace tl {

enum class Shading { Pixel, Vertex, Unlit };

struct Material {
    std::string name;
    Color color = Color::white();      // multiplies the mesh's vertex colours
    Color emission = Color::black();   // glow added whatever the light
    float specular = 0.2f;             // strength of the highlight
    float shininess = 24;              // tightness of the highlight
    float rim = 0.15f;                 // soft light on the silhouette, for a friendly look
    Shading shading = Shading::Pixel;
    bool transparent = false;          // blended by alpha, drawn after the solid surfaces
};

}  // namespace tl
