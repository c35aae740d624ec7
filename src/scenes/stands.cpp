#include "scenes/stands.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh.h"
#include "scenes/ui_kit.h"

namespace {

constexpr float kTierHeight = 1.1f, kTierDepth = 1.4f, kSeatGap = 0.72f;

// A fan's body seen from the pitch: wider at the shoulders than at the waist, with no
// back and no underside (nobody sees them).
tl::Mesh torso(float waist, float shoulders, float height, float depth) {
    tl::Mesh m;
    const float d = depth * 0.5f;
    auto quad = [&m](tl::Vec3 a, tl::Vec3 b, tl::Vec3 c, tl::Vec3 e) {
        const tl::Vec3 n = glm::normalize(glm::cross(b - a, e - a));
        const auto base = static_cast<uint32_t>(m.vertices.size());
        for (const tl::Vec3& p : {a, b, c, e}) {
            tl::Vertex v;
            v.position = p;
            v.normal = n;
            m.vertices.push_back(v);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    const tl::Vec3 bl(-waist, 0, d), br(waist, 0, d), tl_(-shoulders, height, d), tr(shoulders, height, d);
    const tl::Vec3 bbl(-waist, 0, -d), bbr(waist, 0, -d), btl(-shoulders, height, -d), btr(shoulders, height, -d);
    quad(bl, br, tr, tl_);     // front
    quad(br, bbr, btr, tr);    // right
    quad(bbl, bl, tl_, btl);   // left
    quad(tl_, tr, btr, btl);   // shoulders
    return m;
}

// One section of a stand, `length` long and centred on its origin; `ends` closes either
// side with a wall.
std::shared_ptr<const tl::Mesh> stand_section(float length, int tiers, float base, tl::Random& random, bool left_end,
                                              bool right_end) {
    const tl::Color shirts[7] = {kit::colors::red,  kit::colors::blue,  kit::colors::gold, kit::colors::cream,
                                 kit::colors::green, kit::colors::ink,  tl::Color::rgb(0xff8a1f)};
    const tl::Color skins[5] = {tl::Color::rgb(0xf3cfb1), tl::Color::rgb(0xe8b48f), tl::Color::rgb(0xc48552),
                                tl::Color::rgb(0x8a5430), tl::Color::rgb(0x5c3620)};
    const tl::Color hairs[4] = {tl::Color::rgb(0x2a1b12), tl::Color::rgb(0x4b2c1a), tl::Color::rgb(0xb8793a),
                                tl::Color::rgb(0x1c1714)};
    // The pitch never sees a back (-z), nor an underside.
    const tl::Vec3 back(0, 0, -1), down(0, -1, 0);
    const tl::Mesh step = tl::shapes::box_without({length, kTierHeight, kTierDepth}, {back, down});
    const tl::Mesh seats = tl::shapes::box_without({length, 0.16f, 0.55f}, {back, down});
    const tl::Mesh body = torso(0.15f, 0.21f, 0.5f, 0.26f);
    // Heads by skin and hair (the fifth: none), the crown painted.
    std::vector<tl::Mesh> heads;
    for (const tl::Color& skin : skins) {
        for (int h = 0; h < 5; ++h) {
            tl::Mesh head = tl::shapes::sphere(0.125f, 5, 3);
            for (tl::Vertex& v : head.vertices) {
                const tl::Color c = h < 4 && v.position.y > 0.05f ? hairs[h] : skin;
                v.color = tl::Vec4(c.r, c.g, c.b, 1);
            }
            heads.push_back(std::move(head));
        }
    }
    const tl::Mesh arm = tl::shapes::box_without({0.08f, 0.38f, 0.08f}, {back});
    tl::MeshBuilder b;
    for (int tier = 0; tier < tiers; ++tier) {
        const float y = base + kTierHeight * static_cast<float>(tier), z = -kTierDepth * static_cast<float>(tier);
        b.add(step, tl::place({0, y - kTierHeight * 0.5f, z}), tl::Color::rgb(0x5b6474));
        b.add(seats, tl::place({0, y + 0.06f, z + 0.3f}), tl::Color::rgb(0x2a4f8f));
        for (float x = -length * 0.5f + 0.5f; x < length * 0.5f; x += kSeatGap) {
            if (random.range(0, 10) < 2) continue;  // an empty seat
            const tl::Color shirt = shirts[random.range(0, 7)];
            const float lean = random.range(-8.0f, 8.0f), tall = random.range(0.92f, 1.08f);
            const tl::Vec3 at(x + random.range(-0.06f, 0.06f), y + 0.1f, z + 0.2f);
            b.add(body, tl::place(at, {0, 0, lean}, tl::Vec3(1, tall, 1)), shirt);
            const tl::Vec3 top = at + tl::Vec3(-std::sin(glm::radians(lean)) * 0.5f * tall, 0.5f * tall, 0);
            // A head, its crown in the colour of his hair on most of them.
            const int hair = random.range(0, 10) < 7 ? random.range(0, 4) : 4;
            b.add(heads[static_cast<size_t>(random.range(0, 5) * 5 + hair)], tl::place(top + tl::Vec3(0, 0.16f, 0)));
            // Some are on their feet with their arms up.
            if (random.range(0, 10) < 2) {
                for (float side : {-1.0f, 1.0f})
                    b.add(arm, tl::place(top + tl::Vec3(side * 0.22f, 0.12f, 0), {0, 0, side * -20.0f}), shirt);
            }
        }
    }
    // The back wall behind the top tier, the ends, and the roof resting on the wall,
    // tilted up a little towards the pitch and reaching out over the front rows.
    const float top = base + kTierHeight * static_cast<float>(tiers) + 1.6f;
    const float back_z = -kTierDepth * static_cast<float>(tiers) + kTierDepth * 0.5f - 0.2f;
    const tl::Color wall = tl::Color::rgb(0x434a58);
    b.add(tl::shapes::box_without({length, top, 0.4f}, {back, down}), tl::place({0, top * 0.5f, back_z}), wall);
    for (float side : {-1.0f, 1.0f})
        if (side < 0 ? left_end : right_end)
            b.add(tl::shapes::box_without({0.4f, top, -back_z + 0.9f}, {back, down}),
                  tl::place({side * (length * 0.5f + 0.2f), top * 0.5f, back_z * 0.5f + 0.45f}), wall);
    // The roof, a little longer than the section at the stand's ends only.
    const float reach = -back_z + 1.2f;
    const float over_left = left_end ? 0.6f : 0, over_right = right_end ? 0.6f : 0;
    const float roof_length = length + over_left + over_right, roof_x = (over_right - over_left) * 0.5f;
    // Its underside is lit as if it faced the pitch (lit from below only by the grass it
    // would be a dark slab over the crowd), grey, and darker towards the back wall.
    tl::Mesh roof = tl::shapes::box({roof_length, 0.35f, reach});
    for (tl::Vertex& v : roof.vertices)
        if (v.normal.y < -0.5f) {
            v.normal = glm::normalize(tl::Vec3(0, 0.35f, 1));
            const float shade = 0.42f + 0.3f * (v.position.z / reach + 0.5f);
            v.color = tl::Vec4(shade, shade, shade * 1.04f, 1);
        }
    b.add(roof, tl::place({roof_x, top + 0.25f, back_z + reach * 0.5f - 0.2f}, {-4, 0, 0}), tl::Color::rgb(0xe8ecf2));
    b.add(tl::shapes::box_without({roof_length, 0.55f, 0.14f}, {back}),
          tl::place({roof_x, top + 0.55f, back_z + reach - 0.15f}), kit::colors::blue);
    return b.share();
}

}  // namespace

void add_stand(tl::Engine& engine, tl::Object& parent, const char* name, const tl::Material& material, float length,
               int tiers, float base, uint64_t seed, tl::Vec3 position, tl::Vec3 euler) {
    tl::Object& stand = engine.create_object(name, &parent);
    stand.set_local_position(position);
    stand.set_local_euler(euler);
    tl::Random random(seed);
    constexpr int kSections = 5;
    const float part = length / kSections;
    for (int i = 0; i < kSections; ++i) {
        tl::Object& section = engine.create_object("Section", &stand);
        section.set_local_position({-length * 0.5f + part * (static_cast<float>(i) + 0.5f), 0, 0});
        section.add_component<tl::MeshRenderer>(stand_section(part, tiers, base, random, i == 0, i == kSections - 1), material);
    }
}
