/*
 * Builds jointed footballers and footballs from code. A table of bones is the shared base: poses
 * keyed by bone become animation clips, and body parts lofted around the bones' rest places become
 * meshes whose vertices carry bone numbers. Building a model picks a look from a seed, lays any
 * given looks over it, creates the bone objects, then binds the skinned parts to them and adds the
 * animator. Registering makes the controller and ball mesh once and shares them among the models,
 * which it stores as templates. Bone order, names and rest offsets must agree across clips, meshes
 * and objects.
 */
#include "scenes/player_model.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/io/files.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/trail.h"
#include "scenes/ui_kit.h"

using namespace tl;

namespace {

// ----- the rig ------------------------------------------------------------------------

enum Bone { Hips, Spine, Chest, Neck, Head, ArmL, ForearmL, HandL, ArmR, ForearmR, HandR,
            // The values serve as indices into kBones and as the bone numbers written into mesh
            // vertices. Each thigh, shin and foot must stay consecutive, since ground_offset
            // reaches the shin and foot by adding 1 and 2 to the thigh.
            ThighL, ShinL, FootL, ThighR, ShinR, FootR, kBoneCount };

struct BoneDef {
    // Becomes both the object's name and a step in the clips' track paths, so the two stay in step
    // when it changes. The literal paths in player_limb_anchors do not follow along.
    const char* name;
    int parent;   // -1: the performer
    Vec3 offset;  // rest place in the parent's space
};

constexpr float kHipsHeight = 0.93f;
constexpr float kAnkleHeight = 0.10f;

// A parent must come before its children, because build_player_model creates the bones in one pass
// and looks up each parent by index. The mesh builders write many rest heights as plain numbers
// that match these sums, such as the elbow at 0.93 + 0.10 + 0.20 + 0.18 - 0.28 = 1.13 and the knee
// at 0.50, so moving a bone means moving those rings and joints as well.
const BoneDef kBones[kBoneCount] = {
    {"Hips", -1, {0, kHipsHeight, 0}},
    {"Spine", Hips, {0, 0.10f, 0}},
    {"Chest", Spine, {0, 0.20f, 0}},
    {"Neck", Chest, {0, 0.24f, 0}},
    {"Head", Neck, {0, 0.09f, 0}},
    {"ArmL", Chest, {-0.235f, 0.18f, 0}},
    {"ForearmL", ArmL, {0, -0.28f, 0}},
    {"HandL", ForearmL, {0, -0.25f, 0}},
    {"ArmR", Chest, {0.235f, 0.18f, 0}},
    {"ForearmR", ArmR, {0, -0.28f, 0}},
    {"HandR", ForearmR, {0, -0.25f, 0}},
    {"ThighL", Hips, {-0.1f, -0.03f, 0}},
    {"ShinL", ThighL, {0, -0.40f, 0}},
    {"FootL", ShinL, {0, -0.40f, 0}},
    {"ThighR", Hips, {0.1f, -0.03f, 0}},
    {"ShinR", ThighR, {0, -0.40f, 0}},
    {"FootR", ShinR, {0, -0.40f, 0}},
};

// Walks up to the root bone and joins the names on the way back, so ShinL gives
// "Hips/ThighL/ShinL". The path starts below the performer, which is the object that carries the
// Animator.
std::string bone_path(int b) {
    return kBones[b].parent < 0 ? kBones[b].name : bone_path(kBones[b].parent) + "/" + kBones[b].name;
}

// The bone's rest place in the performer's space.
Vec3 rest_position(int b) {
    // Plain sums of offsets are enough because no bone is turned at rest. ThighL comes to (-0.1,
    // 0.90, 0).
    return kBones[b].parent < 0 ? kBones[b].offset : rest_position(kBones[b].parent) + kBones[b].offset;
}

// Works both ways, left to right and right to left. A bone on the body's middle, such as Head or
// Hips, is its own mirror, so callers can pass it without a special case.
int mirror_bone(int b) {
    static constexpr int pairs[][2] = {{ArmL, ArmR}, {ForearmL, ForearmR}, {HandL, HandR},
                                       {ThighL, ThighR}, {ShinL, ShinR}, {FootL, FootR}};
    for (auto& p : pairs) {
        if (b == p[0]) return p[1];
        if (b == p[1]) return p[0];
    }
    return b;
}

// ----- poses and clips ----------------------------------------------------------------

// Euler angles (degrees) by bone; bones not named stand at rest.
using Pose = std::map<int, Vec3>;

// Replaces a bone's whole triple and does not add to it: laying {Spine, {1, 0, 0}} over kRelaxed
// turns its spine angle from 2 into 1. The base is taken by value, so the named poses stay
// unchanged.
Pose with(Pose base, const Pose& over) {
    for (const auto& [b, e] : over) base[b] = e;
    return base;
}

// Left and right swapped, as seen in a mirror across the body's middle.
Pose mirrored(const Pose& p) {
    Pose out;
    // A reflection across the plane x = 0 keeps turns about x and reverses those about y and z.
    // ArmL at {0, 0, -5} thus becomes ArmR at {0, 0, 5}, hanging just as far out on the other
    // side.
    for (const auto& [b, e] : p) out[mirror_bone(b)] = {e.x, -e.y, -e.z};
    return out;
}

// One moment of a clip. The hips' height comes from two parts that add up: the offset that plants
// the lower foot, if grounded, and the extra in hips. In the air or lying down, grounded is false
// and hips alone counts from the standing height of 0.93.
struct Key {
    float time;
    Pose pose;
    float hips = 0;         // height of the hips over where the pose puts them
    bool grounded = true;   // the lower foot stands on the ground
};

// How far the hips must drop (negative) or rise so that the lower ankle of the pose sits
// at its rest height.
float ground_offset(const Pose& p) {
    // A bone the pose leaves out counts as unturned, the same reading pose_clip gives it.
    auto rot = [&p](int b) {
        auto it = p.find(b);
        return it == p.end() ? Quat(1, 0, 0, 0) : quat_from_euler(it->second);
    };
    // Starts above what an ankle can reach, so the first leg always replaces it.
    float lowest = 1e9f;
    for (int thigh : {ThighL, ThighR}) {
        const int shin = thigh + 1, foot = thigh + 2;
        // Chains the turns from the hips down, with the hips bone as origin, so the result is the
        // ankle's height relative to the hips. The foot's own turn is left out because it pivots
        // at the ankle and cannot move it.
        const Vec3 ankle = rot(Hips) * (kBones[thigh].offset + rot(thigh) * (kBones[shin].offset + rot(shin) * kBones[foot].offset));
        lowest = std::min(lowest, ankle.y);
    }
    // At rest the ankle is 0.83 below the hips, and 0.10 - 0.93 + 0.83 gives 0. In kStand the bent
    // leg reaches only about 0.824 down, so the hips sink by about 0.006 to keep the foot on the
    // ground.
    return kAnkleHeight - kHipsHeight - lowest;
}

// A named event at a time in seconds from the clip's start.
struct Mark {
    float time;
    const char* name;
};

// Turns key poses into one rotation track per bone used, plus a height track for the hips. The
// keys must be in order of time and not empty, as the last one sets the clip's length. Clips meant
// for a layer over the body pass false for moves_hips, so that they leave the height of the hips
// to the base layer.
std::shared_ptr<const AnimationClip> pose_clip(const char* name, bool loop, const std::vector<Key>& keys,
                                               const std::vector<Mark>& marks = {}, bool moves_hips = true) {
    ClipBuilder clip(name);
    clip.loop(loop).length(keys.back().time);
    // Gathers the bones named in at least one key. A bone that no key names gets no track, which
    // keeps a leg or head clip from touching the rest of the body.
    std::map<int, bool> used;
    for (const Key& k : keys)
        for (const auto& [b, e] : k.pose) used[b] = true;
    for (const auto& [b, unused] : used) {
        std::vector<ClipKey> frames;
        for (const Key& k : keys) {
            auto it = k.pose.find(b);
            // A bone named in some keys but not in this one goes back to rest here instead of
            // holding its last angle. A pose that should keep an arm raised has to name that arm
            // again.
            frames.push_back({k.time, Vec4(it == k.pose.end() ? Vec3(0) : it->second, 0), Interp::Smooth});
        }
        clip.track(bone_path(b), "localEuler", ValueKind::Rotation, std::move(frames));
    }
    if (moves_hips) {
        std::vector<ClipKey> frames;
        for (const Key& k : keys) {
            // The track holds the hips' full local height, not a change to it. The breath key of
            // CardIdle names no leg bone, so its ground offset is 0 and it gives 0.93 + 0.006 =
            // 0.936.
            const float y = kHipsHeight + k.hips + (k.grounded ? ground_offset(k.pose) : 0.0f);
            frames.push_back({k.time, Vec4(0, y, 0, 0), Interp::Smooth});
        }
        clip.track(bone_path(Hips), "localPosition", ValueKind::Vec3, std::move(frames));
    }
    for (const Mark& m : marks) clip.event(m.time, m.name);
    return clip.build();
}

// The standing poses the others start from.
const Pose kRelaxed{{ArmL, {0, 0, -5}}, {ArmR, {0, 0, 5}}, {ForearmL, {-12, 0, 0}}, {ForearmR, {-12, 0, 0}},
                    {Spine, {2, 0, 0}},  {Head, {-2, 0, 0}}};
// Thigh, shin and foot angles add up to zero, -14 + 24 - 10, which keeps the sole level while the
// knee bends. The other planted poses with bent knees mostly follow the same sum, so change the
// three together.
const Pose kReady{{ThighL, {-14, 0, -3}}, {ThighR, {-14, 0, 3}}, {ShinL, {24, 0, 0}},  {ShinR, {24, 0, 0}},
                  {FootL, {-10, 0, 0}},   {FootR, {-10, 0, 0}},  {Spine, {10, 0, 0}},  {Chest, {2, 0, 0}},
                  {Head, {-10, 0, 0}},    {ArmL, {-10, 0, -20}}, {ArmR, {-10, 0, 20}}, {ForearmL, {-30, 0, 0}},
                  {ForearmR, {-30, 0, 0}}};
// The crouched stance from which the goalkeeper's saves start and to which they return; keeper_low
// deepens the same leg angles.
const Pose kKeeper{{ThighL, {-28, 0, -10}}, {ThighR, {-28, 0, 10}}, {ShinL, {45, 0, 0}},  {ShinR, {45, 0, 0}},
                   {FootL, {-17, 0, 0}},    {FootR, {-17, 0, 0}},   {Spine, {22, 0, 0}},  {Chest, {5, 0, 0}},
                   {Head, {-22, 0, 0}},     {ArmL, {-45, 0, -30}},  {ArmR, {-45, 0, 30}}, {ForearmL, {-35, 0, 0}},
                   {ForearmR, {-35, 0, 0}}};
// Built from kRelaxed while the program starts, so it must stay below it: constants in one source
// file are set up from top to bottom.
const Pose kStand = with(kRelaxed, {{ThighL, {-8, 0, 0}}, {ThighR, {-8, 0, 0}}, {ShinL, {14, 0, 0}},
                                    {ShinR, {14, 0, 0}}, {FootL, {-6, 0, 0}}, {FootR, {-6, 0, 0}}});

// Arms, chest and spine move a few degrees and the head turns 6 to one side, all within three
// seconds. A looping clip has to end on the pose it began with, or it jumps as it wraps round.
std::shared_ptr<const AnimationClip> card_idle() {
    const Pose breath = with(kRelaxed, {{Chest, {-4, 0, 0}}, {Spine, {1, 0, 0}}, {ArmL, {0, 0, -9}}, {ArmR, {0, 0, 9}},
                                        {Head, {-4, 6, 0}}, {ForearmL, {-15, 0, 0}}, {ForearmR, {-15, 0, 0}}});
    return pose_clip("CardIdle", true, {{0, kRelaxed}, {1.5f, breath, 0.006f}, {3.0f, kRelaxed}});
}

// The chest and spine rise and sink over bent legs that stay the same in each key, so the grounded
// hips hold one height and only the upper body heaves.
std::shared_ptr<const AnimationClip> tired() {
    const Pose bent{{ThighL, {-35, 0, -6}}, {ThighR, {-35, 0, 6}}, {ShinL, {45, 0, 0}},   {ShinR, {45, 0, 0}},
                    {FootL, {-10, 0, 0}},   {FootR, {-10, 0, 0}},  {Spine, {35, 0, 0}},   {Chest, {18, 0, 0}},
                    {Neck, {-10, 0, 0}},    {Head, {-30, 0, 0}},   {ArmL, {-60, 0, -12}}, {ArmR, {-60, 0, 12}},
                    {ForearmL, {-10, 0, 0}}, {ForearmR, {-10, 0, 0}}};
    const Pose heave = with(bent, {{Chest, {25, 0, 0}}, {Spine, {33, 0, 0}}, {Head, {-25, 0, 0}}});
    return pose_clip("Tired", true, {{0, bent}, {1.0f, heave}, {2.0f, bent}});
}

// Only the legs and spine differ between the two poses. The bob of the hips is not written down
// anywhere: it falls out of ground_offset as the knees bend further.
std::shared_ptr<const AnimationClip> midfield_idle() {
    const Pose low = with(kReady, {{ThighL, {-20, 0, -3}}, {ThighR, {-20, 0, 3}}, {ShinL, {34, 0, 0}},
                                   {ShinR, {34, 0, 0}}, {FootL, {-14, 0, 0}}, {FootR, {-14, 0, 0}}, {Spine, {12, 0, 0}}});
    return pose_clip("Midfield Idle", true, {{0, kReady}, {0.4f, low}, {0.8f, kReady}});
}

// A touch of the juggling ball with the right leg; the others mirror or move the head.
std::shared_ptr<const AnimationClip> touch(const char* name, bool knee, bool left) {
    // The same leg angles as in kReady, so a touch starts and ends where the Midfield Idle stance
    // has the leg. Just three bones are named, so the clip turns one leg and nothing else.
    const Pose rest{{ThighR, {-14, 0, 3}}, {ShinR, {24, 0, 0}}, {FootR, {-10, 0, 0}}};
    const Pose lift = knee ? Pose{{ThighR, {-50, 0, 4}}, {ShinR, {55, 0, 0}}, {FootR, {-5, 0, 0}}}
                           : Pose{{ThighR, {-30, 0, 3}}, {ShinR, {40, 0, 0}}, {FootR, {-5, 0, 0}}};
    // Shares its time, 0.5, with the event below, so that the ball is struck as the leg reaches
    // this pose. Move both together.
    const Pose hit = knee ? Pose{{ThighR, {-88, 0, 4}}, {ShinR, {80, 0, 0}}, {FootR, {5, 0, 0}}}
                          : Pose{{ThighR, {-55, 0, 4}}, {ShinR, {30, 0, 0}}, {FootR, {-12, 0, 0}}};
    // The poses are written for the right leg; the left leg's clip is their mirror image, which
    // also moves the tracks to the left-side bones.
    auto side = [left](const Pose& p) { return left ? mirrored(p) : p; };
    return pose_clip(name, false,
                     {{0, side(rest)}, {0.3f, side(lift)}, {0.5f, side(hit)}, {0.8f, side(rest)}},
                     {{0.5f, "UltimateBounceBall"}}, false);
}

std::shared_ptr<const AnimationClip> header(const char* name, bool left) {
    const Pose rest{{Head, {-10, 0, 0}}, {Neck, {0, 0, 0}}, {Spine, {10, 0, 0}}};
    const Pose look{{Head, {-30, 0, 0}}, {Neck, {-10, 0, 0}}, {Spine, {0, 0, 0}}};
    // The one pose here that turns about y and z, and so the only one that needs mirroring. The
    // other two have x angles alone and look the same from both sides.
    const Pose nod{{Head, {8, 12, -6}}, {Neck, {8, 0, 0}}, {Spine, {14, 0, 0}}};
    auto side = [left](const Pose& p) { return left ? mirrored(p) : p; };
    return pose_clip(name, false, {{0, rest}, {0.3f, look}, {0.5f, side(nod)}, {0.8f, rest}},
                     {{0.5f, "UltimateBounceBall"}}, false);
}

// A right-footed kick: the leg swings back, strikes at 0.5, follows through and settles into the
// stance it began with. The left leg carries the weight, and as the keys are grounded, the lower
// ankle sets the height of the hips.
std::shared_ptr<const AnimationClip> shoot() {
    const Pose back{{ThighR, {28, 0, 3}},   {ShinR, {75, 0, 0}},     {FootR, {15, 0, 0}},   {ThighL, {-18, 0, -3}},
                    {ShinL, {28, 0, 0}},    {FootL, {-10, 0, 0}},    {Spine, {-4, -18, 0}}, {Chest, {0, -8, 0}},
                    {ArmL, {-25, 0, -45}},  {ArmR, {25, 0, 30}},     {ForearmL, {-30, 0, 0}}, {ForearmR, {-20, 0, 0}},
                    {Head, {-5, 10, 0}}};
    const Pose strike{{ThighR, {-50, 0, 3}}, {ShinR, {8, 0, 0}},     {FootR, {25, 0, 0}},   {ThighL, {-20, 0, -3}},
                      {ShinL, {30, 0, 0}},   {FootL, {-10, 0, 0}},   {Spine, {12, 12, 0}},  {Chest, {4, 6, 0}},
                      {ArmL, {-35, 0, -55}}, {ArmR, {35, 0, 35}},    {ForearmL, {-25, 0, 0}}, {ForearmR, {-15, 0, 0}},
                      {Head, {5, 0, 0}}};
    const Pose follow{{ThighR, {-85, 0, 3}}, {ShinR, {18, 0, 0}},    {FootR, {20, 0, 0}},   {ThighL, {-15, 0, -3}},
                      {ShinL, {22, 0, 0}},   {FootL, {-7, 0, 0}},    {Spine, {8, 15, 0}},   {ArmL, {-20, 0, -40}},
                      {ArmR, {25, 0, 25}},   {ForearmL, {-20, 0, 0}}, {ForearmR, {-15, 0, 0}}};
    // Passes through a slightly bent right leg on the way back to kStand, so that the foot comes
    // down from the follow-through before the last step.
    const Pose settle = with(kStand, {{ThighR, {-15, 0, 0}}, {ShinR, {25, 0, 0}}, {FootR, {-10, 0, 0}}, {Spine, {4, 0, 0}}});
    return pose_clip("ShootAnim", false,
                     {{0, kStand}, {0.3f, back}, {0.5f, strike}, {0.75f, follow}, {1.1f, settle}, {1.5f, kStand}},
                     {{1.5f, "UltimateShootBall"}});
}

// A side-foot push: the y turns of the right thigh and foot open the leg outwards, where the shot
// swings it straight. Each pose builds on the one before, so a change to the first carries into
// the later ones wherever they do not name the bone.
std::shared_ptr<const AnimationClip> pass() {
    const Pose back{{ThighR, {18, 35, 3}}, {ShinR, {35, 0, 0}},   {FootR, {0, 20, 0}},  {ThighL, {-16, 0, -3}},
                    {ShinL, {26, 0, 0}},   {FootL, {-10, 0, 0}},  {Spine, {2, -10, 0}}, {ArmL, {-10, 0, -35}},
                    {ArmR, {10, 0, 30}},   {ForearmL, {-25, 0, 0}}, {ForearmR, {-20, 0, 0}}};
    const Pose push = with(back, {{ThighR, {-32, 40, 3}}, {ShinR, {12, 0, 0}}, {FootR, {0, 30, 0}}, {Spine, {8, 8, 0}},
                                  {ArmL, {-15, 0, -40}}, {ArmR, {15, 0, 30}}});
    const Pose after = with(push, {{ThighR, {-22, 25, 3}}, {ShinR, {14, 0, 0}}, {FootR, {0, 15, 0}}});
    return pose_clip("PassAnim", false, {{0, kStand}, {0.3f, back}, {0.5f, push}, {0.8f, after}, {1.4f, kStand}},
                     {{1.4f, "UltimatePassBall"}});
}

// The keeper's stance with the knees bent further; depth is in degrees at the thigh. The factors
// 1.6 and 0.6 keep the sole level: a depth of 6 gives -34, 54.6 and -20.6, which still add up to
// zero. The arms and spine do not change.
Pose keeper_low(float depth) {
    return with(kKeeper, {{ThighL, {-28 - depth, 0, -10}}, {ThighR, {-28 - depth, 0, 10}}, {ShinL, {45 + depth * 1.6f, 0, 0}},
                          {ShinR, {45 + depth * 1.6f, 0, 0}}, {FootL, {-17 - depth * 0.6f, 0, 0}},
                          {FootR, {-17 - depth * 0.6f, 0, 0}}});
}

std::shared_ptr<const AnimationClip> keeper_idle() {
    std::vector<Key> keys;
    // Nine keys 0.3 apart, upright on the even ones and lower on the odd, making four bobs in 2.4
    // seconds. The last index must be even, so that the loop ends upright where it began.
    for (int i = 0; i <= 8; ++i) keys.push_back({0.3f * static_cast<float>(i), keeper_low(i % 2 ? 6.0f : 0.0f)});
    return pose_clip("GK Idle", true, keys, {{0.8f, "UltimateSaveBall"}});
}

// A dive to the keeper's own left, which is the screen's right seen from the shooter.
std::shared_ptr<const AnimationClip> keeper_dive(const char* name, bool to_plus_x) {
    // The drop of the hips in the plain stance. The leap is measured from it, because its key is
    // not grounded and would otherwise start from the height of straight legs.
    const float g = ground_offset(kKeeper);
    // The poses are written for a fall towards -x and mirrored for +x. The z turn of the hips tips
    // the whole body, since the other bones all hang below that one.
    const Pose load = with(keeper_low(8), {{Hips, {0, 0, 10}}});
    const Pose stretch{{Hips, {0, 0, 75}},   {Spine, {0, 0, 5}},    {ArmL, {0, 0, -165}}, {ArmR, {0, 0, 160}},
                       {ThighL, {0, 0, -8}}, {ThighR, {0, 0, 20}},  {ShinL, {10, 0, 0}},  {ShinR, {25, 0, 0}},
                       {Head, {0, 0, -10}},  {ForearmL, {-5, 0, 0}}, {ForearmR, {-5, 0, 0}}};
    const Pose down = with(stretch, {{Hips, {0, 0, 88}}, {ThighR, {0, 0, 12}}, {ShinR, {30, 0, 0}}});
    const Pose rise{{Hips, {0, 0, 40}},     {Spine, {20, 0, 0}},   {ArmL, {0, 0, -60}},  {ArmR, {0, 0, 40}},
                    {ThighL, {-60, 0, -10}}, {ShinL, {90, 0, 0}},  {ThighR, {-30, 0, 10}}, {ShinR, {60, 0, 0}}};
    auto side = [to_plus_x](const Pose& p) { return to_plus_x ? mirrored(p) : p; };
    // From the leap on, the keys are not grounded and set the height outright: -0.76 puts the hips
    // at 0.93 - 0.76 = 0.17, lying on the ground. The two equal keys at 0.95 and 1.3 hold him
    // there, and "ReturnBack" follows at 1.35 as he starts to rise.
    return pose_clip(name, false,
                     {{0, kKeeper},
                      {0.15f, side(load), -0.04f},
                      {0.5f, side(stretch), g - 0.25f, false},
                      {0.95f, side(down), -0.76f, false},
                      {1.3f, side(down), -0.76f, false},
                      {1.6f, side(rise), -0.4f, false},
                      {1.8f, kKeeper}},
                     {{1.0f, "SpawnUnsaveableBalls"}, {1.35f, "ReturnBack"}});
}

// Sinks deep first, with thigh -55, shin 88.2 and foot -33.2, then stretches with the arms up. The
// two reach keys hold him in the air from 0.85 to 1.2 with the hips at 0.98; the key at 1.4 is
// grounded again, and "ReturnBack" comes just after it.
std::shared_ptr<const AnimationClip> keeper_jump_up() {
    const Pose deep = with(keeper_low(27), {{Spine, {30, 0, 0}}, {ArmL, {-20, 0, -25}}, {ArmR, {-20, 0, 25}}});
    const Pose reach{{ArmL, {-170, 0, -15}}, {ArmR, {-170, 0, 15}}, {ForearmL, {-10, 0, 0}}, {ForearmR, {-10, 0, 0}},
                     {ThighL, {-5, 0, -4}},  {ThighR, {-5, 0, 4}},   {ShinL, {10, 0, 0}},     {ShinR, {10, 0, 0}},
                     {FootL, {25, 0, 0}},    {FootR, {25, 0, 0}},    {Spine, {-5, 0, 0}},     {Head, {-20, 0, 0}}};
    return pose_clip("GK Jump Up", false,
                     {{0, kKeeper}, {0.55f, deep}, {0.85f, reach, 0.05f, false}, {1.2f, reach, 0.05f, false},
                      {1.4f, keeper_low(15)}, {1.6f, kKeeper}},
                     {{1.45f, "ReturnBack"}});
}

// Two equal keys hold the crouch from 0.25 to 0.8. The legs fold enough that ground_offset alone
// brings the hips far down, so no extra height is given.
std::shared_ptr<const AnimationClip> keeper_crouch() {
    const Pose low{{ThighL, {-70, 0, -12}}, {ThighR, {-70, 0, 12}}, {ShinL, {110, 0, 0}},   {ShinR, {110, 0, 0}},
                   {FootL, {-40, 0, 0}},    {FootR, {-40, 0, 0}},   {Spine, {45, 0, 0}},    {Chest, {10, 0, 0}},
                   {Head, {-35, 0, 0}},     {ArmL, {-75, 0, -10}},  {ArmR, {-75, 0, 10}},   {ForearmL, {-15, 0, 0}},
                   {ForearmR, {-15, 0, 0}}};
    return pose_clip("GK Crouch", false, {{0, kKeeper}, {0.25f, low}, {0.8f, low}, {1.2f, kKeeper}});
}

std::shared_ptr<const AnimationClip> keeper_walk(const char* name, bool to_plus_x) {
    // The legs spread and close by their z angles: one thigh moves out while the other moves in,
    // and the knee bends further in the keys between. The lean of the hips stays at -4 throughout,
    // so the second half of the step is not simply the first half mirrored. The clip steps on the
    // spot and does not move the player.
    const Pose a = with(kKeeper, {{ThighL, {-28, 0, -18}}, {ThighR, {-28, 0, 4}}, {Hips, {0, 0, -4}}});
    const Pose b = with(a, {{ThighL, {-38, 0, -14}}, {ShinL, {62, 0, 0}}});
    const Pose c = with(kKeeper, {{ThighL, {-28, 0, -4}}, {ThighR, {-28, 0, 18}}, {Hips, {0, 0, -4}}});
    const Pose d = with(c, {{ThighR, {-38, 0, 14}}, {ShinR, {62, 0, 0}}});
    auto side = [to_plus_x](const Pose& p) { return to_plus_x ? p : mirrored(p); };
    return pose_clip(name, true, {{0, side(a)}, {0.2f, side(b)}, {0.4f, side(c)}, {0.6f, side(d)}, {0.8f, side(a)}});
}

// A crouch, a jump, a landing and two pumps of the fists, looping from kRelaxed back to kRelaxed.
// Only the jump is not grounded, with its hips at 0.93 + 0.18 = 1.11; the landing pose is planted
// again by its own leg angles.
std::shared_ptr<const AnimationClip> victory() {
    const Pose crouch = with(kRelaxed, {{ThighL, {-35, 0, -4}}, {ThighR, {-35, 0, 4}}, {ShinL, {60, 0, 0}}, {ShinR, {60, 0, 0}},
                                        {FootL, {-25, 0, 0}}, {FootR, {-25, 0, 0}}, {Spine, {15, 0, 0}},
                                        {ArmL, {10, 0, -20}}, {ArmR, {10, 0, 20}}});
    const Pose up{{ArmL, {0, 0, -155}},     {ArmR, {0, 0, 155}},     {ForearmL, {-15, 0, 0}}, {ForearmR, {-15, 0, 0}},
                  {ThighL, {-10, 0, -4}},   {ThighR, {-10, 0, 4}},   {ShinL, {25, 0, 0}},     {ShinR, {25, 0, 0}},
                  {FootL, {25, 0, 0}},      {FootR, {25, 0, 0}},     {Spine, {-8, 0, 0}},     {Head, {-20, 0, 0}}};
    const Pose land = with(up, {{ThighL, {-25, 0, -4}}, {ThighR, {-25, 0, 4}}, {ShinL, {40, 0, 0}}, {ShinR, {40, 0, 0}},
                                {FootL, {-15, 0, 0}}, {FootR, {-15, 0, 0}}});
    const Pose pump = with(kStand, {{ArmL, {0, 0, -140}}, {ArmR, {0, 0, 140}}, {ForearmL, {-80, 0, 0}},
                                    {ForearmR, {-80, 0, 0}}, {Head, {-15, 0, 0}}});
    const Pose reach = with(pump, {{ArmL, {0, 0, -165}}, {ArmR, {0, 0, 165}}, {ForearmL, {-10, 0, 0}}, {ForearmR, {-10, 0, 0}}});
    return pose_clip("VictoryNew", true,
                     {{0, kRelaxed}, {0.25f, crouch}, {0.55f, up, 0.18f, false}, {0.85f, land},
                      {1.15f, pump}, {1.45f, reach}, {1.75f, pump}, {2.0f, kRelaxed}});
}

// ----- meshes -------------------------------------------------------------------------

// Segments round the parts: few enough for the software renderer to draw twenty players,
// enough to stay round at phone size.
constexpr int kRound = 10;  // head, torso, hips
// Also the default for limb, so changing it alters arms, legs, socks, gloves and sleeves together,
// as well as the eyes and several pieces of hair.
constexpr int kLimb = 7;    // arms, legs, boots
constexpr int kSmall = 6;   // eyes, ears, nose, thumbs

// Gives a place in the performer's space in the rest pose, which is the space in which the meshes
// are built.
Vec3 at(int bone, const Vec3& from_bone = Vec3(0)) { return rest_position(bone) + from_bone; }

// Everything that sets one model apart from another. look_for fills it, build_player_model then
// lays the given looks over it, and the mesh builders read from it.
struct Look {
    Color jersey, accent, shorts, socks, boots, skin, hair, gloves, eyes, brows, beard_colour;
    HairStyle style = HairStyle::Crop;
    BeardStyle beard = BeardStyle::None;
    bool headband = false;
    float build = 1;  // overall scale
};

// Scales the colour and keeps the alpha; factors below 1 darken.
Color shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
// Runs from a at t = 0 to b at t = 1, and keeps the alpha of a. The shaved haircut uses 0.62, so
// its colour lies nearer the hair than the skin.
Color blend(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

// What a model wears where its description says nothing: the kit of his position and a
// face picked by the seed.
Look look_for(int play_pos, uint64_t seed) {
    // The same seed gives the same face each time. The draws come in the order skin, hair,
    // haircut, build, so adding or moving one changes the players that existing seeds produce.
    Random r(seed * 7919 + 17);
    static constexpr unsigned kSkins[] = {0xf3cfb1, 0xe8b48f, 0xd19a6e, 0xa8714a, 0x7a4a2c, 0x5c3620};
    static constexpr unsigned kHair[] = {0x2a1a10, 0x1b1b1e, 0x5b3a22, 0x9a6a3a, 0xd6b06a, 0x7e2f16};
    Look l;
    l.jersey = jersey_color(play_pos);
    l.accent = Color::rgb(0xffffff);
    // Position 3 is the goalkeeper, the same test that later shows the gloves.
    l.shorts = play_pos == 3 ? Color::rgb(0x23262e) : Color::rgb(0xf4f5f7);
    l.socks = l.jersey;
    l.boots = Color::rgb(0x1e2126);
    l.gloves = Color::rgb(0xf7f7f2);
    l.skin = Color::rgb(kSkins[r.range(0, 6)]);
    l.hair = Color::rgb(kHair[r.range(0, 6)]);
    l.eyes = Color::rgb(0x6b4423);
    l.brows = shade(l.hair, 0.7f);
    l.beard_colour = l.hair;
    l.style = r.range(0, 2) == 1 ? HairStyle::Quiff : HairStyle::Crop;
    l.build = r.range(0.96f, 1.04f);
    return l;
}

// ----- building blocks ----------------------------------------------------------------

// Appends a part, keeping its vertices' own bones.
void append(Mesh& into, const Mesh& part) {
    // Must be read before the insert: the part's indices count from its own first vertex. With 100
    // vertices already present, the part's index 5 becomes 105.
    const auto base = static_cast<uint32_t>(into.vertices.size());
    into.vertices.insert(into.vertices.end(), part.vertices.begin(), part.vertices.end());
    for (uint32_t i : part.indices) into.indices.push_back(base + i);
}

// A rigid part on one bone, placed and painted.
void piece(Mesh& into, const Mesh& part, int bone, const Vec3& where, const Color& paint, const Vec3& scale = Vec3(1),
           const Vec3& euler = Vec3(0)) {
    // Bakes the placement, the colour and a single bone number into the vertices, so the part
    // needs no object or material of its own. The place is in the performer's rest space, not
    // relative to the bone.
    MeshBuilder b;
    b.add(part, place(where, euler, scale), paint, static_cast<float>(bone));
    append(into, b.build());
}

// The same part on a left-side bone and, mirrored, on its right-side twin.
void piece_pair(Mesh& into, const Mesh& part, int left_bone, const Vec3& left_at, const Color& paint,
                const Vec3& scale = Vec3(1), const Vec3& euler = Vec3(0)) {
    piece(into, part, left_bone, left_at, paint, scale, euler);
    // The place and the angles are mirrored but the part itself is not, so the part has to be
    // symmetrical from left to right, as spheres are. A middle bone such as Head mirrors to
    // itself, which puts both ears on the head.
    piece(into, part, mirror_bone(left_bone), {-left_at.x, left_at.y, left_at.z}, paint, scale, {euler.x, -euler.y, -euler.z});
}

// One cross-section of a lofted part, in the rest pose: its centre, its half widths
// across the two axes of the loft, how square it is (2 round, 4 nearly a rounded box),
// and the bone (or blended pair) that moves it.
struct Ring {
    Vec3 centre;
    Vec2 half;
    // Either a plain bone number or a blend packed by bone_pair. It is not a quantity to average
    // or compare.
    float bone;
    float square = 2;
};

// A smooth tube through its rings (a ring of no width closes an end to a point), the
// rings lying across `u` and `v`; normals from the surface itself.
Mesh loft(const std::vector<Ring>& rings, const Vec3& u, const Vec3& v, int segments, const Color& paint) {
    // Lays n vertices for each ring, sets the normals from neighbouring vertices, then joins each
    // ring to the next. No ends are added, so a tube stays open unless its first or last ring has
    // no width. All rings share one bone value around, so bending happens along the tube.
    Mesh m;
    const int n = segments;
    for (const Ring& r : rings) {
        for (int j = 0; j < n; ++j) {
            const float a = 2 * glm::pi<float>() * static_cast<float>(j) / static_cast<float>(n);
            const float c = std::cos(a), s = std::sin(a), e = 2 / r.square;
            // Raising sine and cosine to the power 2 / square swells the circle towards a box. At
            // 45 degrees both are 0.707: square 2 leaves that alone, while square 4 takes the root
            // and gives 0.841, pushing the corner out. The power works on absolute values and
            // copysign restores the sign, because a negative base with a fractional power gives no
            // number.
            const float cx = std::copysign(std::pow(std::abs(c), e), c), sy = std::copysign(std::pow(std::abs(s), e), s);
            Vertex vert;
            vert.position = r.centre + u * (r.half.x * cx) + v * (r.half.y * sy);
            vert.color = Vec4(paint.r, paint.g, paint.b, paint.a);
            vert.bone = r.bone;
            m.vertices.push_back(vert);
        }
    }
    const int count = static_cast<int>(rings.size());
    // Wraps around the ring, so j - 1 at the first vertex and j + 1 at the last reach the
    // neighbour across the seam. Adding n first keeps the remainder from going negative.
    auto index = [n](int ring, int j) { return static_cast<uint32_t>(ring * n + (j + n) % n); };
    const Vec3 along_axis = glm::normalize(glm::cross(u, v));
    for (int i = 0; i < count; ++i) {
        const Vec3 centre = rings[static_cast<size_t>(i)].centre;
        for (int j = 0; j < n; ++j) {
            Vertex& vert = m.vertices[index(i, j)];
            // The surface directions come from the vertices on either side, around the ring and
            // along the tube. The first and last ring have a neighbour on one side only, so the
            // clamps fall back to the ring itself there.
            const Vec3 around = m.vertices[index(i, j + 1)].position - m.vertices[index(i, j - 1)].position;
            const Vec3 along = m.vertices[index(std::min(i + 1, count - 1), j)].position -
                               m.vertices[index(std::max(i - 1, 0), j)].position;
            Vec3 normal = glm::cross(around, along);
            // On a ring of no width the vertices coincide, so there is no direction around it and
            // the cross product would be zero.
            if (glm::length(around) < 1e-6f) {
                // A closed end: it faces away from the rest of the part.
                normal = (i == 0 ? -1.0f : 1.0f) * along_axis *
                         glm::sign(glm::dot(along_axis, rings.back().centre - rings.front().centre));
            }
            // The cross product may point either way, depending on how u, v and the run of the
            // rings are turned. Comparing it with the way out from the ring's centre settles it;
            // closed ends skip this, as their vertices lie on the centre.
            if (glm::dot(normal, vert.position - centre) < 0 && glm::length(around) >= 1e-6f) normal = -normal;
            vert.normal = glm::length(normal) > 1e-9f ? glm::normalize(normal) : along_axis;
        }
    }
    // Joins each pair of neighbouring rings by a strip of quads of two triangles each, so a single
    // ring yields no surface.
    for (int i = 0; i + 1 < count; ++i) {
        for (int j = 0; j < n; ++j) {
            const uint32_t a = index(i, j), b = index(i, j + 1), c = index(i + 1, j), d = index(i + 1, j + 1);
            // Counter-clockwise seen from outside, whichever way the rings run.
            const Vec3 face = glm::cross(m.vertices[b].position - m.vertices[a].position,
                                         m.vertices[c].position - m.vertices[a].position);
            const Vec3 out = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
            if (glm::dot(face, out) >= 0) {
                m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
            } else {
                m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
            }
        }
    }
    return m;
}
const Vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// A limb hanging down its chain of bones, its rings blended across each joint so that
// it bends there like a limb, not a hinge. `rings` are (height, half width, half depth)
// from the top; `joints` the heights where the bone changes, in order, with the bones
// above and below each.
struct LimbRing {
    float y;
    float rx, rz;
};
// A place where one bone hands over to the next. The blend covers reach above and below y, so with
// the default the elbow at 1.13 bends between 1.18 and 1.08.
struct Joint {
    float y;
    int above, below;
    float reach = 0.05f;  // how far either side the bones blend
};
// Goes down the joints until one reaches the height, so they must be listed from the top. Above a
// joint's zone the current bone moves the ring alone; inside it the two are mixed; below it the
// lower bone takes over and the next joint is tried. With no joints, top_bone moves everything.
float blended_bone(float y, const std::vector<Joint>& joints, int top_bone) {
    int bone = top_bone;
    for (const Joint& j : joints) {
        if (y > j.y + j.reach) return static_cast<float>(bone);
        if (y >= j.y - j.reach) {
            // Runs from 0 at the top of the zone to 1 at its bottom, then is eased so that the
            // blend starts and ends gently. At the wrist, y = 0.9 with reach 0.025, a ring at 0.88
            // gives t = 0.9, eased to 0.972, so the hand moves it almost alone.
            const float t = (j.y + j.reach - y) / (2 * j.reach);
            return bone_pair(j.above, j.below, t * t * (3 - 2 * t));
        }
        bone = j.below;
    }
    return static_cast<float>(bone);
}
// The rings lie level across x and z around a vertical line, which suits the rest pose, where arms
// and legs hang straight down. A bone that stood at an angle at rest would not fit.
Mesh limb(float x, float z, const std::vector<LimbRing>& rings, const std::vector<Joint>& joints, int top_bone,
          const Color& paint, int segments = kLimb) {
    std::vector<Ring> out;
    for (const LimbRing& r : rings) out.push_back({{x, r.y, z}, {r.rx, r.rz}, blended_bone(r.y, joints, top_bone)});
    return loft(out, kX, kZ, segments, paint);
}
// A left limb and its mirror image on the right-side bones.
void limb_pair(Mesh& into, float x, float z, const std::vector<LimbRing>& rings, std::vector<Joint> joints, int top_bone,
               const Color& paint, int segments = kLimb) {
    append(into, limb(x, z, rings, joints, top_bone, paint, segments));
    // The joints come in by value so that they can be turned into the right side's here. Bones on
    // the body's middle stay as they are, which lets the legs of the shorts hang from Hips on both
    // sides.
    for (Joint& j : joints) j.above = mirror_bone(j.above), j.below = mirror_bone(j.below);
    append(into, limb(-x, z, rings, joints, mirror_bone(top_bone), paint, segments));
}

// Keeps the triangles whose every corner passes `keep`: a shell trimmed to a hairline.
template <class Keep>
Mesh trimmed(const Mesh& m, Keep keep) {
    Mesh out;
    // Maps each old vertex to its new place, or -1 while it has not been copied. Vertices shared
    // by several kept triangles are copied once, and those of dropped triangles not at all.
    std::vector<int64_t> moved(m.vertices.size(), -1);
    auto take = [&](uint32_t v) {
        if (moved[v] < 0) {
            moved[v] = static_cast<int64_t>(out.vertices.size());
            out.vertices.push_back(m.vertices[v]);
        }
        out.indices.push_back(static_cast<uint32_t>(moved[v]));
    };
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        // A triangle with one corner outside goes as a whole and is not cut, so the edge follows
        // the mesh's own triangles. A finer mesh gives a smoother edge.
        if (keep(m.vertices[a].position) && keep(m.vertices[b].position) && keep(m.vertices[c].position)) {
            take(a);
            take(b);
            take(c);
        }
    }
    return out;
}

// ----- the head -----------------------------------------------------------------------

// The skull: an egg a little taller than wide, its centre above the neck, and a rounder
// jaw in front below it. Distances on the face are measured on this shape.
const Vec3 kSkull(0, 0.15f, 0);  // from the head bone
// The skull is 0.145 in half width and, with the stretch of 1.07, about 0.155 in half height. The
// face, beard and haircuts are measured from these numbers, so they follow when the skull changes,
// apart from the offsets written out as plain numbers.
constexpr float kSkullR = 0.145f;
constexpr float kSkullTall = 1.07f;
const Vec3 kJaw(0, 0.085f, 0.028f);
constexpr float kJawR = 0.105f;

// How far in front the face's surface lies at (x, y) from the head bone.
float face_z(float x, float y) {
    // Solves the ellipsoid for its front surface. Outside the outline there is no surface and it
    // gives -1, far behind the face, so that the other shape wins. Outside both shapes the -1
    // comes through, so parts must be placed within the outline.
    auto ellipsoid = [](Vec3 c, Vec3 r, float x, float y) {
        const float dx = (x - c.x) / r.x, dy = (y - c.y) / r.y;
        const float k = 1 - dx * dx - dy * dy;
        return k > 0 ? c.z + r.z * std::sqrt(k) : -1.0f;
    };
    // The shape further forward is the visible one. At the nose, (0, 0.125), the skull lies at
    // 0.143 and the jaw at 0.122; at the mouth, (0, 0.072), the jaw leads with 0.132 against
    // 0.125.
    return std::max(ellipsoid(kSkull, {kSkullR, kSkullR * kSkullTall, kSkullR}, x, y),
                    ellipsoid(kJaw, {kJawR, kJawR * 0.85f, kJawR}, x, y));
}
// A point on the face at (x, y), `out` in front of its surface.
Vec3 on_face(float x, float y, float out = 0) { return at(Head, {x, y, face_z(x, y) + out}); }

Mesh head_and_neck(const Look& l) {
    Mesh m;
    const Mesh ball = shapes::sphere(1, kRound, 7);
    piece(m, ball, Head, at(Head, kSkull), l.skin, {kSkullR, kSkullR * kSkullTall, kSkullR});
    piece(m, ball, Head, at(Head, kJaw), l.skin, {kJawR, kJawR * 0.85f, kJawR});
    // Ears, and a nose a shade darker so that it reads from the front.
    const Mesh small = shapes::sphere(1, kSmall, 3);
    // Placed at the left and doubled; both ears belong to the head bone, which is its own mirror.
    piece_pair(m, small, Head, at(Head, {-0.143f, 0.14f, -0.005f}), shade(l.skin, 0.94f), {0.022f, 0.038f, 0.03f});
    // A negative distance sinks the part's centre below the skin, so that just the front of the
    // nose stands out.
    piece(m, small, Head, on_face(0, 0.125f, -0.012f), shade(l.skin, 0.93f), {0.021f, 0.027f, 0.026f});
    // The neck bends with the chest below it and the head above.
    append(m, limb(0, 0, {{1.62f, 0.062f, 0.06f}, {1.55f, 0.064f, 0.062f}, {1.47f, 0.068f, 0.066f}, {1.42f, 0.07f, 0.068f}},
                   {{1.58f, Head, Neck, 0.03f}, {1.48f, Neck, Chest, 0.04f}}, Head, l.skin));
    return m;
}

Mesh face(const Look& l) {
    Mesh m;
    const Mesh ball = shapes::sphere(1, kLimb, 3);
    // Big, friendly eyes: the white and a dark iris, as the portraits draw them.
    for (float side : {-1.0f, 1.0f}) {
        // The same numbers serve both sides, with side flipping the place and the tilt of the
        // brow.
        const float x = side * 0.052f;
        piece(m, ball, Head, on_face(x, 0.158f, -0.006f), Color::rgb(0xfbfbf7), {0.03f, 0.036f, 0.014f});
        // Sits 0.009 further out than the white, so the thin iris is not hidden inside it.
        piece(m, ball, Head, on_face(x, 0.154f, 0.003f), blend(l.eyes, Color::rgb(0x15100d), 0.35f), {0.018f, 0.021f, 0.006f});
        piece(m, shapes::box({1, 1, 1}), Head, on_face(x, 0.205f, -0.002f), l.brows, {0.056f, 0.014f, 0.016f},
              {0, 0, side * -6.0f});
    }
    const Color lip = Color::rgb(0x7a2e2a);
    // A full beard is 0.016 thick and has no gap for the mouth. Moving the lip out by 0.02 - 0.002
    // = 0.018 puts it in front of the beard.
    const float mouth_out = l.beard == BeardStyle::Full ? 0.02f : 0.0f;
    piece(m, shapes::box({1, 1, 1}), Head, on_face(0, 0.072f, mouth_out - 0.002f), lip, {0.058f, 0.013f, 0.012f});
    return m;
}

// The beard on the jaw: a shell over the lower face (thin for stubble), a goatee on the
// chin, a moustache over the lip.
Mesh beard(const Look& l) {
    Mesh m;
    if (l.beard == BeardStyle::None) return m;
    const Color c = l.beard_colour;
    const Mesh ball = shapes::sphere(1, kRound, 7);
    if (l.beard == BeardStyle::Full || l.beard == BeardStyle::Stubble) {
        // The shell is the jaw's own shape grown by this much, so it lies evenly over the skin. It
        // must be above zero, or the two surfaces would coincide.
        const float thick = l.beard == BeardStyle::Full ? 0.016f : 0.004f;
        MeshBuilder b;
        b.add(ball, place(at(Head, kJaw), Vec3(0), {kJawR + thick, (kJawR + thick) * 0.85f, kJawR + thick}), c, Head);
        const Vec3 jaw = at(Head, kJaw);
        // Below the cheekbones and in front of the ears, leaving a gap for the mouth.
        append(m, trimmed(b.build(), [&](const Vec3& p) {
                   const Vec3 d = p - jaw;
                   const bool mouth = std::abs(d.x) < 0.032f && d.y > -0.04f && d.y < 0.0f && d.z > 0.05f;
                   // Tested in the performer's rest space against the centre of the jaw. The gap
                   // for the mouth is cut for stubble only; the lip stands out in front of a full
                   // beard instead.
                   return d.y < 0.02f && d.z > -0.05f && !(l.beard == BeardStyle::Stubble && mouth);
               }));
    }
    if (l.beard == BeardStyle::Goatee)
        piece(m, ball, Head, on_face(0, 0.035f, -0.02f), c, {0.04f, 0.034f, 0.03f});
    if (l.beard == BeardStyle::Full || l.beard == BeardStyle::Moustache)
        piece(m, shapes::capsule(0.012f, 0.075f, kSmall, 2), Head, on_face(0, 0.088f, 0.008f), c, Vec3(1), {0, 0, 90});
    return m;
}

// The haircut, on the head bone. Every cut starts from a cap that covers the crown and
// the back of the head down to a hairline over the forehead, the temples and the nape;
// the showy cuts add their pieces to it.
Mesh hair(const Look& l) {
    Mesh m;
    const Color dark = shade(l.hair, 0.82f);
    const Mesh ball = shapes::sphere(1, kRound, 7);
    const Mesh lump = shapes::sphere(1, kLimb, 4);  // the pieces a cut adds
    const Vec3 skull = at(Head, kSkull);
    // A dome over the skull whose edge runs along the hairline: high over the forehead,
    // level with the tops of the ears at the temples, down to the nape behind.
    auto cap = [&](float grow, const Color& c, float forehead = 0.065f) {
        // Grows the skull's ellipsoid in proportion. A cut with a larger grow stands further off
        // the head, from 0.004 for shaved hair to 0.02 under the afro.
        const float r = kSkullR + grow, tall = r * kSkullTall;
        const Vec3 centre = skull + Vec3(0, 0.004f, -0.004f);
        constexpr int kAround = 14, kDown = 6;
        Mesh dome;
        for (int i = 0; i <= kDown; ++i) {
            for (int j = 0; j < kAround; ++j) {
                const float around = 2 * glm::pi<float>() * static_cast<float>(j) / kAround;
                const float front = std::cos(around);  // 1 over the forehead, -1 at the nape
                // The height of the hairline above the dome's centre: up to the forehead value in
                // front, 0 at the temples, down to -0.09 at the nape. The branch also keeps
                // negative values out of the fractional power, which would give no number.
                const float line = front > 0 ? forehead * std::pow(front, 0.8f) : 0.09f * front;
                // Turns the hairline's height into an angle from the crown and spreads the rings
                // evenly up to it. With grow 0.012, tall is 0.168: the dome ends at about 67
                // degrees over the forehead, 90 at the temples and 122 at the nape. The clamp
                // keeps acos within its range if a hairline lies beyond the dome.
                const float down = std::acos(std::clamp(line / tall, -1.0f, 1.0f)) * static_cast<float>(i) / kDown;
                const Vec3 dir(std::sin(down) * std::sin(around), std::cos(down), std::sin(down) * std::cos(around));
                Vertex v;
                v.position = centre + Vec3(dir.x * r, dir.y * tall, dir.z * r);
                // Dividing by the radii instead of multiplying gives the true normal of a
                // stretched sphere; the direction alone would lean wrongly wherever the dome is
                // taller than wide.
                v.normal = glm::normalize(Vec3(dir.x / r, dir.y / tall, dir.z / r));
                v.color = Vec4(c.r, c.g, c.b, c.a);
                v.bone = static_cast<float>(Head);
                dome.vertices.push_back(v);
            }
        }
        for (int i = 0; i < kDown; ++i) {
            for (int j = 0; j < kAround; ++j) {
                // Wraps around the ring so that the last column joins the first. The captured
                // numbers are constants, which is why the lambda needs no capture.
                const auto at_ = [](int ring, int k) { return static_cast<uint32_t>(ring * kAround + (k + kAround) % kAround); };
                const uint32_t a = at_(i, j), b = at_(i, j + 1), cc = at_(i + 1, j), d = at_(i + 1, j + 1);
                dome.indices.insert(dome.indices.end(), {a, cc, b, b, cc, d});
            }
        }
        append(m, dome);
    };
    // Takes places measured from the head bone, where cap works in the performer's space.
    auto add = [&](const Mesh& part, const Vec3& from_head, const Vec3& scale, const Color& c, const Vec3& euler = Vec3(0)) {
        piece(m, part, Head, at(Head, from_head), c, scale, euler);
    };
    switch (l.style) {
        case HairStyle::Bald: break;
        // Shaved: the colour the portrait shows through the skin.
        case HairStyle::Buzz: cap(0.004f, blend(l.skin, l.hair, 0.62f), 0.06f); break;
        case HairStyle::Crop: cap(0.012f, l.hair); break;
        case HairStyle::SidePart:
            cap(0.012f, l.hair);
            add(lump, {0.045f, 0.285f, 0.075f}, {0.095f, 0.035f, 0.07f}, l.hair, {-15, 0, -14});
            break;
        case HairStyle::Quiff:
            cap(0.012f, l.hair);
            // The quiff sweeps up and forward over the forehead.
            add(lump, {0, 0.29f, 0.085f}, {0.085f, 0.05f, 0.075f}, l.hair, {-30, 0, 0});
            add(lump, {0, 0.31f, 0.045f}, {0.075f, 0.04f, 0.06f}, dark, {-15, 0, 0});
            break;
        case HairStyle::Spiky: {
            cap(0.01f, l.hair);
            // Spikes standing out of the dome all over the crown, in rings round its top,
            // leaning out as the dome does; none low over the forehead.
            const Mesh spike = shapes::cone(0.036f, 0.13f, kSmall);
            // Each pair is a tilt from the crown in degrees and the number of spikes at that tilt:
            // one on top, six at 30 and nine at 56.
            const std::pair<float, int> rings[] = {{0.0f, 1}, {30.0f, 6}, {56.0f, 9}};
            int n = 0;
            for (const auto& [tilt, count] : rings) {
                for (int i = 0; i < count; ++i, ++n) {
                    // A ring with an odd count is turned by half a step, so its spikes do not line
                    // up with those of the ring above. For nine the angles are 20, 60, 100 and so
                    // on up to 340.
                    const float around = 360.0f * (static_cast<float>(i) + 0.5f * static_cast<float>(count % 2)) / static_cast<float>(count);
                    // Leaves the forehead free in the lowest ring. Of its nine spikes, those at 20
                    // and 340 degrees have a cosine of 0.94 and are skipped, while those at 60 and
                    // 300 with 0.5 stay, which leaves seven.
                    if (tilt > 40 && std::cos(glm::radians(around)) > 0.6f) continue;
                    const float t = glm::radians(tilt), a = glm::radians(around);
                    const Vec3 dir(std::sin(t) * std::sin(a), std::cos(t) * kSkullTall, std::sin(t) * std::cos(a));
                    // The two angles tip an upright cone by tilt towards the direction around: at
                    // 0 degrees it leans forward about x, at 90 degrees towards +x about z.
                    add(spike, kSkull + dir * (kSkullR + 0.04f), Vec3(1), n % 2 ? dark : l.hair,
                        {tilt * std::cos(a), 0, -tilt * std::sin(a)});
                }
            }
            break;
        }
        case HairStyle::Mohawk:
            cap(0.004f, blend(l.skin, l.hair, 0.35f), 0.06f);
            add(lump, {0, 0.285f, -0.01f}, {0.028f, 0.075f, 0.15f}, l.hair, {-12, 0, 0});
            break;
        case HairStyle::Afro:
            add(ball, {0, 0.2f, -0.03f}, {0.2f, 0.185f, 0.19f}, l.hair);
            cap(0.02f, l.hair, 0.055f);
            break;
        case HairStyle::Bun:
            cap(0.01f, l.hair);
            add(lump, {0, 0.325f, -0.035f}, Vec3(0.058f), dark);
            break;
        case HairStyle::Long: {
            cap(0.014f, l.hair, 0.07f);
            // It falls behind the head and over the ears to the jaw.
            add(ball, {0, 0.1f, -0.065f}, {0.16f, 0.2f, 0.1f}, l.hair);
            for (float side : {-1.0f, 1.0f})
                add(lump, {side * 0.128f, 0.09f, -0.01f}, {0.045f, 0.12f, 0.085f}, l.hair, {0, 0, side * 6});
            break;
        }
        case HairStyle::Curly:
            cap(0.012f, l.hair);
            for (int i = 0; i < 10; ++i) {
                // Ten lumps 36 degrees apart in a ring on the crown. The sine of three times the
                // angle raises and lowers them by 0.02, so the ring does not look level.
                const float a = glm::radians(36.0f * static_cast<float>(i));
                add(shapes::sphere(1, kSmall, 3), {0.1f * std::cos(a), 0.27f + 0.02f * std::sin(a * 3), -0.03f + 0.1f * std::sin(a)},
                    Vec3(0.05f), i % 2 ? dark : l.hair);
            }
            break;
    }
    if (l.headband)
        add(shapes::cylinder(kSkullR + 0.016f, 0.032f, kRound, false), {0, 0.215f, -0.01f}, Vec3(1), Color::rgb(0xf4f5f7),
            {-10, 0, 0});
    return m;
}

// ----- the body -----------------------------------------------------------------------

struct ModelMeshes {
    std::shared_ptr<const Mesh> jersey, shorts, socks, boots, hair, face, gloves, body, beard;
};

// The last step before a mesh is shared: it is handed on as const, so changes and the call to
// changed() have to come first.
std::shared_ptr<const Mesh> finished(Mesh m) {
    m.changed();
    return share(std::move(m));
}

// The jersey: a torso that bends at the waist and the chest, round shoulders on the arm
// bones that cover the joint however the arm turns, sleeves, and the trim.
Mesh jersey(const Look& l) {
    Mesh m;
    const std::vector<std::pair<float, Vec2>> torso = {
        {0.9f, {0.0f, 0.0f}},     {0.91f, {0.158f, 0.113f}}, {0.96f, {0.168f, 0.12f}}, {1.06f, {0.175f, 0.124f}},
        {1.18f, {0.195f, 0.132f}}, {1.30f, {0.212f, 0.138f}}, {1.39f, {0.215f, 0.133f}}, {1.45f, {0.19f, 0.117f}},
        {1.49f, {0.12f, 0.088f}}, {1.50f, {0.072f, 0.07f}}};
    // Listed from the top as blended_bone needs, although the torso's rings run from the bottom
    // up; each ring looks up its own height, so their order does not matter. The ring at 1.06
    // follows the spine alone, and the one at 0.96 half the spine and half the hips.
    const std::vector<Joint> waist = {{1.35f, Chest, Chest}, {1.17f, Chest, Spine, 0.07f}, {0.96f, Spine, Hips, 0.06f}};
    std::vector<Ring> rings;
    for (const auto& [y, half] : torso) rings.push_back({{0, y, 0}, half, blended_bone(y, waist, Chest), 2.6f});
    append(m, loft(rings, kX, kZ, kRound, l.jersey));
    // The collar's trim round the neck.
    append(m, loft({{{0, 1.49f, 0}, {0.078f, 0.075f}, bone_pair(Chest, Neck, 0.2f)},
                    {{0, 1.515f, 0}, {0.072f, 0.07f}, bone_pair(Chest, Neck, 0.4f)}},
                   kX, kZ, kRound, l.accent));
    const Mesh ball = shapes::sphere(1, kLimb, 4);
    piece_pair(m, ball, ArmL, at(ArmL, {0.008f, -0.01f, 0}), l.jersey, {0.078f, 0.08f, 0.078f});
    // Has no joints because the sleeve ends above the elbow and follows the upper arm alone. The
    // last ring, of no width, closes the sleeve's mouth.
    limb_pair(m, -0.235f, 0, {{1.41f, 0.076f, 0.075f}, {1.33f, 0.073f, 0.072f}, {1.25f, 0.07f, 0.068f}, {1.245f, 0.0f, 0.0f}},
              {}, ArmL, l.jersey);
    limb_pair(m, -0.235f, 0, {{1.27f, 0.073f, 0.071f}, {1.245f, 0.072f, 0.07f}}, {}, ArmL, l.accent);
    return m;
}

Mesh shorts(const Look& l) {
    Mesh m;
    std::vector<Ring> hips;
    for (const auto& [y, half] : std::vector<std::pair<float, Vec2>>{
             {1.02f, {0.0f, 0.0f}}, {1.015f, {0.15f, 0.11f}}, {0.98f, {0.176f, 0.126f}}, {0.9f, {0.18f, 0.128f}},
             {0.86f, {0.165f, 0.118f}}, {0.84f, {0.11f, 0.085f}}, {0.83f, {0.0f, 0.0f}}})
        hips.push_back({{0, y, 0}, half, static_cast<float>(Hips), 2.6f});
    append(m, loft(hips, kX, kZ, kRound, l.shorts));
    // The legs of the shorts follow the thighs, their tops the hips.
    limb_pair(m, -0.1f, 0, {{0.9f, 0.1f, 0.1f}, {0.8f, 0.098f, 0.097f}, {0.7f, 0.094f, 0.094f}, {0.69f, 0.0f, 0.0f}},
              {{0.86f, Hips, ThighL, 0.05f}}, Hips, l.shorts);
    return m;
}

Mesh socks(const Look& l) {
    Mesh m;
    // The socks go over the body's legs, so their rings must stay wider than the skin's at the
    // same height. The joint near 0.15 lets them bend with the foot at the ankle.
    limb_pair(m, -0.1f, 0,
              {{0.44f, 0.068f, 0.068f}, {0.38f, 0.066f, 0.07f}, {0.28f, 0.058f, 0.062f}, {0.19f, 0.05f, 0.052f},
               {0.12f, 0.052f, 0.054f}, {0.1f, 0.0f, 0.0f}},
              {{0.15f, ShinL, FootL, 0.03f}}, ShinL, l.socks);
    limb_pair(m, -0.1f, 0, {{0.45f, 0.07f, 0.07f}, {0.41f, 0.069f, 0.069f}, {0.405f, 0.0f, 0.0f}}, {}, ShinL, l.accent);
    return m;
}

// Boots shaped as boots: a rounded heel, a low toe, a thin sole a touch wider than the
// upper, and a collar that meets the sock.
Mesh boots(const Look& l) {
    Mesh m;
    // A slice across the boot at depth z, from heel to toe. The slices with no half width are the
    // two ends and close the shoe.
    struct Section {
        float z, top, half_width;
    };
    const Section upper[] = {{-0.08f, 0.07f, 0.0f},   {-0.07f, 0.11f, 0.036f}, {-0.03f, 0.13f, 0.047f},
                             {0.04f, 0.1f, 0.05f},    {0.12f, 0.068f, 0.048f}, {0.18f, 0.05f, 0.034f},
                             {0.2f, 0.035f, 0.0f}};
    constexpr float kSole = 0.016f;
    auto shoe = [&](float x, int foot) {
        std::vector<Ring> rings, sole;
        for (const Section& s : upper) {
            // The upper stands on the sole: a top of 0.13 gives a half height of 0.057 and a
            // centre at 0.073, so the slice spans 0.016 to 0.13. At the ends the height is set to
            // zero along with the width, since loft closes an end only when the ring shrinks to a
            // point.
            const float half_h = (s.top - kSole) * 0.5f;
            rings.push_back({{x, kSole + half_h, s.z}, {s.half_width, s.half_width > 0 ? half_h : 0}, static_cast<float>(foot), 3});
            sole.push_back({{x, kSole * 0.5f, s.z + (s.z < 0 ? -0.005f : 0.005f)},
                            {s.half_width > 0 ? s.half_width + 0.005f : 0, s.half_width > 0 ? kSole * 0.5f : 0},
                            static_cast<float>(foot), 4});
        }
        // Here the rings stand upright across x and y and run along z, where the limbs use x and z
        // and run down.
        append(m, loft(rings, kX, kY, kLimb + 1, l.boots));
        append(m, loft(sole, kX, kY, kSmall, Color::rgb(0xe9ecef)));
    };
    shoe(-0.1f, FootL);
    shoe(0.1f, FootR);
    // The collar round the ankle, bending with it into the sock.
    limb_pair(m, -0.1f, -0.01f, {{0.16f, 0.056f, 0.058f}, {0.12f, 0.058f, 0.06f}, {0.1f, 0.055f, 0.06f}},
              {{0.15f, ShinL, FootL, 0.02f}}, ShinL, l.boots);
    return m;
}

// The skin: the head and neck, arms that bend at the elbow and the wrist into hands,
// and legs from under the shorts over the knee into the socks.
Mesh body(const Look& l) {
    // The skin runs on some way under the sleeves, shorts and socks, so that no gap opens as the
    // joints bend.
    Mesh m = head_and_neck(l);
    limb_pair(m, -0.235f, 0,
              {{1.3f, 0.056f, 0.055f}, {1.2f, 0.054f, 0.053f}, {1.13f, 0.051f, 0.05f}, {1.04f, 0.05f, 0.049f},
               {0.95f, 0.045f, 0.044f}, {0.9f, 0.04f, 0.04f}, {0.88f, 0.0f, 0.0f}},
              {{1.13f, ArmL, ForearmL, 0.05f}, {0.9f, ForearmL, HandL, 0.025f}}, ArmL, l.skin);
    // A mitten of a hand, its palm towards the leg.
    limb_pair(m, -0.235f, 0.004f,
              {{0.9f, 0.034f, 0.042f}, {0.86f, 0.033f, 0.05f}, {0.8f, 0.03f, 0.05f}, {0.76f, 0.026f, 0.042f},
               {0.735f, 0.0f, 0.0f}},
              {}, HandL, l.skin);
    limb_pair(m, -0.1f, 0,
              {{0.8f, 0.082f, 0.082f}, {0.7f, 0.078f, 0.078f}, {0.6f, 0.07f, 0.07f}, {0.5f, 0.062f, 0.064f},
               {0.44f, 0.06f, 0.064f}, {0.4f, 0.058f, 0.062f}},
              {{0.5f, ThighL, ShinL, 0.05f}}, ThighL, l.skin);
    return m;
}

// The goalkeeper's gloves: big padded mittens with a cuff.
Mesh gloves(const Look& l) {
    Mesh m;
    // Starts above the wrist with the same joint as the arm in body, so glove and skin bend
    // together. Its rings are wider than the hand's, which stays inside the glove.
    limb_pair(m, -0.235f, 0.004f,
              {{0.93f, 0.05f, 0.05f}, {0.89f, 0.05f, 0.054f}, {0.86f, 0.046f, 0.062f}, {0.8f, 0.043f, 0.062f},
               {0.755f, 0.036f, 0.052f}, {0.725f, 0.0f, 0.0f}},
              {{0.9f, ForearmL, HandL, 0.025f}}, ForearmL, l.gloves);
    limb_pair(m, -0.235f, 0.004f, {{0.935f, 0.052f, 0.052f}, {0.905f, 0.052f, 0.052f}}, {{0.9f, ForearmL, HandL, 0.025f}},
              ForearmL, shade(l.jersey, 0.8f));
    return m;
}

// The order must match the fields of ModelMeshes. They share one type, so two swapped entries
// would still compile and put a mesh under the wrong name.
ModelMeshes make_meshes(const Look& l) {
    return {finished(jersey(l)), finished(shorts(l)), finished(socks(l)), finished(boots(l)), finished(hair(l)),
            finished(face(l)),   finished(gloves(l)), finished(body(l)),  finished(beard(l))};
}

// The colours come from the vertices, so the materials differ in name alone.
Material kit_material(const char* name) {
    Material m;
    m.shading = Shading::Vertex;
    m.name = name;
    m.specular = 0;  // matt cloth and skin; the rim light gives them their roundness
    m.rim = 0.16f;
    return m;
}

}  // namespace

// Positions outside 0 to 3 are brought to the nearest end: -1 takes the colour of 0, and 7 that of
// 3.
Color jersey_color(int play_pos) { return kit::position_color(static_cast<PositionEnum>(std::clamp(play_pos, 0, 3))); }

// Matches the exact lower-case spelling and gives no value for an unknown name, which leaves the
// fallback to the caller. A new haircut needs an entry here as well as a case in hair.
std::optional<HairStyle> hair_style_named(const std::string& name) {
    static const std::map<std::string, HairStyle> styles = {
        {"crop", HairStyle::Crop},     {"quiff", HairStyle::Quiff},   {"spiky", HairStyle::Spiky},
        {"afro", HairStyle::Afro},     {"buzz", HairStyle::Buzz},     {"mohawk", HairStyle::Mohawk},
        {"side part", HairStyle::SidePart}, {"bald", HairStyle::Bald}, {"bun", HairStyle::Bun},
        {"long", HairStyle::Long},     {"curly", HairStyle::Curly}};
    const auto it = styles.find(name);
    if (it == styles.end()) return std::nullopt;
    return it->second;
}

// Knows "none" as a name of its own, so a caller can tell a wish for no beard from a word it does
// not know.
std::optional<BeardStyle> beard_style_named(const std::string& name) {
    static const std::map<std::string, BeardStyle> beards = {{"none", BeardStyle::None},
                                                             {"stubble", BeardStyle::Stubble},
                                                             {"full", BeardStyle::Full},
                                                             {"moustache", BeardStyle::Moustache},
                                                             {"goatee", BeardStyle::Goatee}};
    const auto it = beards.find(name);
    if (it == beards.end()) return std::nullopt;
    return it->second;
}

// The base layer holds the whole-body clips; three more hold the touches of the right leg, the
// left leg and the head, each turning bones of its own. States are addressed by their names, so
// renaming one affects whoever plays it.
std::shared_ptr<const AnimatorController> make_player_controller() {
    auto c = std::make_shared<AnimatorController>();
    const int body = c->add_layer("Base");
    c->add_state(body, "CardIdle", card_idle());
    c->add_state(body, "Tired", tired());
    c->add_state(body, "Midfield Idle", midfield_idle());
    c->add_state(body, "ShootAnim", shoot());
    c->add_state(body, "PassAnim", pass());
    c->add_state(body, "GK Idle", keeper_idle());
    c->add_state(body, "GK Jump Right", keeper_dive("GK Jump Right", false));
    // Left stands for +x in both the dives and the walks, hence true here and for "GK Walk Left".
    c->add_state(body, "GK Jump Left", keeper_dive("GK Jump Left", true));
    c->add_state(body, "GK Jump Up", keeper_jump_up());
    c->add_state(body, "GK Crouch", keeper_crouch());
    c->add_state(body, "GK Walk Left", keeper_walk("GK Walk Left", true));
    c->add_state(body, "GK Walk Right", keeper_walk("GK Walk Right", false));
    c->add_state(body, "VictoryNew", victory());
    for (const char* save : {"GK Jump Right", "GK Jump Left", "GK Jump Up", "GK Crouch"})
        c->add_transition(body, save, "GK Idle").exit_at(1.0f).blend(0.2f);

    // The juggling layers start empty and weightless; the drill plays their touches.
    const int right = c->add_layer("Right Leg", 0);
    c->add_state(right, "Empty", nullptr);
    c->add_state(right, "Kick Soccerball R", touch("Kick Soccerball R", false, false));
    c->add_state(right, "R Knee Kick", touch("R Knee Kick", true, false));
    const int left = c->add_layer("Left Leg", 0);
    c->add_state(left, "Empty", nullptr);
    c->add_state(left, "Kick Soccerball L", touch("Kick Soccerball L", false, true));
    c->add_state(left, "L Knee Kick", touch("L Knee Kick", true, true));
    const int head = c->add_layer("Head", 0);
    c->add_state(head, "Empty", nullptr);
    c->add_state(head, "Header R", header("Header R", false));
    c->add_state(head, "Header L", header("Header L", true));
    return c;
}

// Lets callers describe a clip by bone names. It adds no events, and it writes the height of the
// hips, so the result is meant for the whole body. If a bone is named twice in one key, the later
// one counts.
std::shared_ptr<const AnimationClip> build_rig_clip(const std::string& name, bool loop, const std::vector<RigKey>& keys) {
    std::vector<Key> rig;
    for (const RigKey& k : keys) {
        Pose pose;
        for (const auto& [bone, euler] : k.pose) {
            int b = 0;
            while (b < kBoneCount && bone != kBones[b].name) ++b;
            // A misspelt bone stops the build with the clip's and the bone's name, instead of
            // leaving a limb that silently does not move.
            if (b == kBoneCount) throw std::invalid_argument("clip " + name + " names no bone of the rig: " + bone);
            pose[b] = euler;
        }
        rig.push_back({k.time, std::move(pose), k.hips, k.grounded});
    }
    return pose_clip(name.c_str(), loop, rig);
}

// Meant to be made once and passed to each model, since the controller and the ball mesh do not
// depend on the player.
PlayerModelKit make_player_model_kit() { return {make_player_controller(), share(shapes::football(0.11f))}; }

Object& build_player_model(Engine& engine, const PlayerModelKit& kit, const std::string& name, int play_pos,
                           uint64_t seed, const PlayerLooks& looks) {
    // The seeded look comes first, so whatever looks leaves empty already has a value.
    Look look = look_for(play_pos, seed);
    auto take = [](Color& into, const std::optional<Color>& from) {
        if (from) into = *from;
    };
    take(look.skin, looks.skin);
    take(look.hair, looks.hair);
    take(look.eyes, looks.eyes);
    take(look.brows, looks.brows);
    take(look.jersey, looks.shirt);
    take(look.accent, looks.trim);
    take(look.shorts, looks.shorts);
    take(look.socks, looks.socks);
    // Must come after the hair has been set above: a beard with no colour of its own then follows
    // the given hair and not the seeded one.
    look.beard_colour = looks.beard_colour.value_or(look.hair);
    if (looks.style) look.style = *looks.style;
    look.beard = looks.beard;
    look.headband = looks.headband;
    Object& root = engine.create_template(name);
    Object& performer = engine.create_object("Performer", &root);
    // Scales the bones, the skinned parts and the anchors together. The ball hangs from the root
    // and keeps its size.
    performer.set_local_scale(Vec3(look.build));

    std::vector<Object*> bones(kBoneCount);
    // One pass is enough because kBones lists parents first. The Hips become the performer's first
    // child, which player_limb_anchors relies on.
    for (int b = 0; b < kBoneCount; ++b) {
        Object* parent = kBones[b].parent < 0 ? &performer : bones[static_cast<size_t>(kBones[b].parent)];
        bones[static_cast<size_t>(b)] = &engine.create_object(kBones[b].name, parent);
        bones[static_cast<size_t>(b)]->set_local_position(kBones[b].offset);
    }
    // Where the juggling ball meets each limb: a ball's radius off the surface.
    struct Anchor {
        const char* name;
        int bone;
        Vec3 at;
    };
    for (const Anchor& a : {Anchor{"AnchorFootL", FootL, {0, 0.1f, 0.12f}}, Anchor{"AnchorFootR", FootR, {0, 0.1f, 0.12f}},
                            Anchor{"AnchorHead", Head, {0, 0.4f, 0.03f}}, Anchor{"AnchorKneeL", ThighL, {0, -0.32f, 0.17f}},
                            Anchor{"AnchorKneeR", ThighR, {0, -0.32f, 0.17f}}})
        engine.create_object(a.name, bones[static_cast<size_t>(a.bone)]).set_local_position(a.at);

    const ModelMeshes meshes = make_meshes(look);
    // The order must stay that of the Bone values, because the vertices refer to bones by number.
    std::vector<Ref<Object>> bone_refs(bones.begin(), bones.end());
    auto skinned = [&](const char* part, const std::shared_ptr<const Mesh>& mesh, Material material) -> Object& {
        Object& o = engine.create_object(part, &performer);
        auto& r = o.add_component<SkinnedMeshRenderer>(mesh, std::move(material));
        r.bind(bone_refs);
        return o;
    };
    // The parts share one finish (the colours are in the meshes), so a player draws with
    // no change of state between them.
    skinned("Jersey", meshes.jersey, kit_material("Jersey"));
    skinned("Shorts", meshes.shorts, kit_material("Shorts"));
    skinned("Socks", meshes.socks, kit_material("Socks"));
    skinned("Boots", meshes.boots, kit_material("Boots"));
    // The headband is part of the hair mesh, so a bald player who wears one still needs this
    // object shown.
    skinned("Hair", meshes.hair, kit_material("Hair")).set_active(look.style != HairStyle::Bald || look.headband);
    skinned("Face", meshes.face, kit_material("Face"));
    // Built for all players and shown for the goalkeeper alone. The same goes for the beard, whose
    // mesh is empty when there is none.
    skinned("Gloves", meshes.gloves, kit_material("Gloves")).set_active(play_pos == 3);
    skinned("Body", meshes.body, kit_material("Skin"));
    skinned("Beard", meshes.beard, kit_material("Beard")).set_active(look.beard != BeardStyle::None);

    performer.add_component<Animator>(kit.controller);
    performer.add_component<BlobShadow>(0.42f, 0.32f).set_ground(0, true);

    // Each model carries a plain ball, hidden until something shows it. Created last, it leaves
    // the performer as the root's first child.
    build_ball(engine, kit.ball_mesh, &root, 0).set_active(false);
    return root;
}

// Returns the anchors in the fixed order left foot, right foot, head, left knee, right knee. It
// expects a model laid out as build_player_model makes it, where the first child is the performer
// and the performer's first child the hips.
std::array<Object*, 5> player_limb_anchors(Object& model) {
    Object& rig = *model.child(0)->child(0);
    return {find_descendant(rig, "ThighL/ShinL/FootL/AnchorFootL"), find_descendant(rig, "ThighR/ShinR/FootR/AnchorFootR"),
            find_descendant(rig, "Spine/Chest/Neck/Head/AnchorHead"), find_descendant(rig, "ThighL/AnchorKneeL"),
            find_descendant(rig, "ThighR/AnchorKneeR")};
}

namespace {
// Reads one look per player, matched by position in the list. Without the file the list is empty
// and the models keep their seeded looks.
std::vector<PlayerLooks> portrait_looks(Resources& resources) {
    std::vector<PlayerLooks> out;
    const auto file = resources.find_file("Cards/Looks", {".json"});
    if (!file) return out;
    try {
        const nlohmann::json looks = nlohmann::json::parse(read_text_file(*file));
        // Takes the first three numbers as red, green and blue; a shorter list throws and lands in
        // the catch below.
        auto colour = [](const nlohmann::json& c) { return Color(c.at(0), c.at(1), c.at(2)); };
        for (const auto& l : looks) {
            PlayerLooks look;
            // Skin and hair are required, so an entry without either throws. The other fields have
            // a fallback or stay empty, which leaves the seeded value in place.
            look.skin = colour(l.at("skin"));
            look.hair = colour(l.at("hair"));
            look.headband = l.value("headband", false);
            // An older file names no haircut, only whether there is (almost) none.
            look.style = l.contains("style") ? hair_style_named(l.at("style").get<std::string>())
                                             : (l.value("bald", false) ? HairStyle::Bald : HairStyle::Crop);
            // An unknown beard name means no beard, whereas an unknown haircut stays empty and
            // falls back to the seeded one.
            look.beard = beard_style_named(l.value("beard", std::string("none"))).value_or(BeardStyle::None);
            auto optional_colour = [&](const char* key, std::optional<Color>& into) {
                if (l.contains(key)) into = colour(l.at(key));
            };
            optional_colour("beardColour", look.beard_colour);
            optional_colour("eyes", look.eyes);
            optional_colour("brows", look.brows);
            optional_colour("shirt", look.shirt);
            optional_colour("trim", look.trim);
            optional_colour("shorts", look.shorts);
            optional_colour("socks", look.socks);
            out.push_back(look);
        }
    } catch (const std::exception& e) {
        log("Cards/Looks.json could not be read (" + std::string(e.what()) + "); the models pick their own looks");
        // Drops the entries read before the error too, so one bad entry sends the whole team back
        // to seeded looks and not just part of it.
        out.clear();
    }
    return out;
}
}  // namespace

void register_player_models(Engine& engine, Resources& resources, const std::vector<int>& play_positions, uint64_t seed) {
    const PlayerModelKit kit = make_player_model_kit();
    const std::vector<PlayerLooks> looks = portrait_looks(resources);
    for (size_t i = 0; i < play_positions.size(); ++i) {
        const std::string path = "Models/Player" + std::to_string(i);
        // Adding the index to the seed gives each player a face of his own that stays the same
        // from run to run. Players beyond the end of the list get an empty PlayerLooks.
        Object& model = build_player_model(engine, kit, "Player" + std::to_string(i), play_positions[i], seed + i,
                                           i < looks.size() ? looks[i] : PlayerLooks{});
        resources.add_template(path, model);
    }
    // The order must match the types in ball_material: 0 plain, 1 water, 2 gold.
    const char* balls[] = {"Balls/Plain", "Balls/Water", "Balls/Gold"};
    for (int t = 0; t < 3; ++t) resources.add<Material>(balls[t], std::make_shared<Material>(ball_material(t)));
}

// Types other than 1 and 2 give the plain ball, which keeps the material's default colour and the
// shine set first.
Material ball_material(int type) {
    Material m;
    m.specular = 0.35f;
    m.shininess = 40;
    switch (type) {
        case 1:
            m.name = "Water";
            m.color = Color::rgb(0x8fd0ff);
            m.emission = Color(0.02f, 0.08f, 0.16f);
            break;
        case 2:
            m.name = "Gold";
            m.color = Color::rgb(0xffcf4a);
            m.emission = Color(0.18f, 0.12f, 0.0f);
            m.specular = 0.9f;
            m.shininess = 60;
            break;
        default: m.name = "Plain"; break;
    }
    return m;
}

Object& build_ball(Engine& engine, const std::shared_ptr<const Mesh>& mesh, Object* parent, int type) {
    // Without a parent the ball stands on its own in the scene; with one, it belongs to a model.
    Object& ball = parent ? engine.create_object("Ball", parent) : engine.create_object("Ball");
    ball.add_component<MeshRenderer>(mesh, ball_material(type));
    auto& trail = ball.add_component<TrailRenderer>();
    trail.set_time(0.28f);
    trail.set_width(0.16f, 0.0f);
    trail.set_colors(Color(1, 1, 1, 0.7f), Color(1, 1, 1, 0));
    // Only the plain ball draws a trail; the other two have their particles instead.
    trail.set_emitting(type == 0);
    ball.add_component<BlobShadow>(0.13f, 0.4f).set_ground(0, parent != nullptr);
    Object& water = engine.create_object("WaterEffect", &ball);
    auto& spray = water.add_component<ParticleSystem>(ParticleSystem::water_spray());
    spray.settings().play_on_start = true;
    // Both effects are created for each ball and only the one that fits its type is switched on,
    // so the child objects are the same whatever the type.
    water.set_active(type == 1);
    Object& gold = engine.create_object("GoldEffect", &ball);
    auto& sparkles = gold.add_component<ParticleSystem>(ParticleSystem::gold_sparkles());
    sparkles.settings().play_on_start = true;
    gold.set_active(type == 2);
    return ball;
}
