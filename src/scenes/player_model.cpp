/*
 * Builds the footballers in code, with no model or clip files: a 17-bone skeleton, low-poly
 * skinned meshes, and the poses and clips that move them. Clips are lists of timed poses that
 * pose_clip turns into rotation tracks plus a hips height track, and make_player_controller sorts
 * them into layers. build_player_model lays out the bones, hangs meshes modelled round the same
 * rest places on them, and adds animator, shadow and ball. register_player_models runs this for
 * each player with one shared controller and ball mesh. The order of the Bone list ties skeleton,
 * meshes and pose arithmetic together.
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
            // The order matters. A parent comes before its children, so the skeleton can be built
            // in one pass, and each thigh is followed at once by its shin and foot, because
            // ground_offset finds them as thigh + 1 and thigh + 2. kBoneCount has to stay last,
            // since it sizes the tables.
            ThighL, ShinL, FootL, ThighR, ShinR, FootR, kBoneCount };

// One row per bone, in the order of Bone, so that a bone's number is also its row. No rest
// rotation is stored: at rest all bones are unrotated, which is why offsets can simply be added
// up.
struct BoneDef {
    const char* name;
    int parent;   // -1: the performer
    Vec3 offset;  // rest place in the parent's space
};

// These two must agree with the leg offsets in kBones: 0.93 - 0.03 - 0.40 - 0.40 = 0.10, the ankle
// of a straight leg. Change one leg length alone and ground_offset no longer gives 0 for the rest
// pose, so standing figures sink or float.
constexpr float kHipsHeight = 0.93f;
constexpr float kAnkleHeight = 0.10f;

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

// Walks up to the hips and joins the names with slashes, for example "Hips/ThighL/ShinL". Clip
// tracks find their bone by this path below the performer, so it has to match the object tree that
// build_player_model makes.
std::string bone_path(int b) {
    return kBones[b].parent < 0 ? kBones[b].name : bone_path(kBones[b].parent) + "/" + kBones[b].name;
}

// The bone's rest place in the performer's space.
Vec3 rest_position(int b) {
    // Adding offsets is enough because the bones have no rotation at rest. The chest, for
    // instance, comes out at 0.93 + 0.10 + 0.20 = 1.23.
    return kBones[b].parent < 0 ? kBones[b].offset : rest_position(kBones[b].parent) + kBones[b].offset;
}

// Bones on the middle line (hips, spine, chest, neck, head) are in no pair and return themselves.
// That lets mirrored and add_limb_pair take any bone without asking first.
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

// An entry in `over` replaces the whole angle triple, not single axes: overriding only the x of a
// thigh still means repeating its z, or the leg loses its spread. Bones that `over` leaves out
// keep the value from `base`.
Pose with(Pose base, const Pose& over) {
    for (const auto& [b, e] : over) base[b] = e;
    return base;
}

// Left and right swapped, as seen in a mirror across the body's middle.
Pose mirrored(const Pose& p) {
    // Reflecting across the x axis keeps turns about x and reverses those about y and z. An ArmL
    // of {0, 0, -155} becomes an ArmR of {0, 0, 155}, and a nod forward stays a nod forward.
    Pose out;
    for (const auto& [b, e] : p) out[mirror_bone(b)] = {e.x, -e.y, -e.z};
    return out;
}

// The defaults suit a standing key. With `grounded` set, `hips` is added to the height that
// ground_offset works out; with it cleared, `hips` counts straight from the rest height, as leaps
// and lying poses need.
struct Key {
    float time;
    Pose pose;
    float hips = 0;         // height of the hips over where the pose puts them
    bool grounded = true;   // the lower foot stands on the ground
};

// How far the hips must drop (negative) or rise so that the lower ankle of the pose sits
// at its rest height.
float ground_offset(const Pose& p) {
    // A bone the pose does not name counts as unrotated, the same reading pose_clip gives it.
    auto rot = [&p](int b) {
        auto it = p.find(b);
        return it == p.end() ? Quat(1, 0, 0, 0) : quat_from_euler(it->second);
    };
    // Follows hips, thigh and shin down to each ankle and keeps the lower one, so a raised kicking
    // leg has no say and the standing leg carries the body. The rest pose gives -0.83 and so an
    // offset of 0; the bent knees of kReady give about -0.02. The foot's own rotation is left out
    // because it turns about the ankle and cannot move it.
    float lowest = 1e9f;
    for (int thigh : {ThighL, ThighR}) {
        const int shin = thigh + 1, foot = thigh + 2;
        const Vec3 ankle = rot(Hips) * (kBones[thigh].offset + rot(thigh) * (kBones[shin].offset + rot(shin) * kBones[foot].offset));
        lowest = std::min(lowest, ankle.y);
    }
    return kAnkleHeight - kHipsHeight - lowest;
}

// A named event at a time in seconds from the start of the clip. The name is what the listening
// code matches on, so it must be changed on both sides together.
struct Mark {
    float time;
    const char* name;
};

// Turns keys into a clip: one rotation track for each bone that any key names, and a height track
// for the hips unless `moves_hips` is false. Bones that no key names get no track. `keys` must not
// be empty and the latest key must come last, because its time becomes the length. A looping clip
// should end on the pose it began with, or it jumps at the seam.
std::shared_ptr<const AnimationClip> pose_clip(const char* name, bool loop, const std::vector<Key>& keys,
                                               const std::vector<Mark>& marks = {}, bool moves_hips = true) {
    ClipBuilder clip(name);
    clip.loop(loop).length(keys.back().time);
    std::map<int, bool> used;
    for (const Key& k : keys)
        for (const auto& [b, e] : k.pose) used[b] = true;
    // Every used bone gets a frame at every key, with zero where a pose leaves it out. Skipping
    // those frames would let the bone glide between the keys that do name it instead of coming
    // back to rest in between.
    for (const auto& [b, unused] : used) {
        std::vector<ClipKey> frames;
        for (const Key& k : keys) {
            auto it = k.pose.find(b);
            frames.push_back({k.time, Vec4(it == k.pose.end() ? Vec3(0) : it->second, 0), Interp::Smooth});
        }
        clip.track(bone_path(b), "localEuler", ValueKind::Rotation, std::move(frames));
    }
    // The track sets the whole local position, so x and z stay at 0 and travel across the pitch
    // has to come from elsewhere. A grounded rest pose gives 0.93; an ungrounded key with hips
    // -0.76 gives 0.17, a body lying on the grass.
    if (moves_hips) {
        std::vector<ClipKey> frames;
        for (const Key& k : keys) {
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
// How the signs read: a negative x swings a thigh or an arm forward, a positive x bends a knee
// back or leans the spine forward. Thigh, shin and foot add up to zero (-14 + 24 - 10), which
// keeps the boot level; the head's -10 likewise undoes most of the spine and chest lean, so the
// player looks ahead.
const Pose kReady{{ThighL, {-14, 0, -3}}, {ThighR, {-14, 0, 3}}, {ShinL, {24, 0, 0}},  {ShinR, {24, 0, 0}},
                  {FootL, {-10, 0, 0}},   {FootR, {-10, 0, 0}},  {Spine, {10, 0, 0}},  {Chest, {2, 0, 0}},
                  {Head, {-10, 0, 0}},    {ArmL, {-10, 0, -20}}, {ArmR, {-10, 0, 20}}, {ForearmL, {-30, 0, 0}},
                  {ForearmR, {-30, 0, 0}}};
// A deeper, wider crouch built on the same balance: -28 + 45 - 17 = 0 keeps the boots level. The
// keeper's saves begin and end in this pose, which is also the first key of the idle, so going
// from one to the other does not snap.
const Pose kKeeper{{ThighL, {-28, 0, -10}}, {ThighR, {-28, 0, 10}}, {ShinL, {45, 0, 0}},  {ShinR, {45, 0, 0}},
                   {FootL, {-17, 0, 0}},    {FootR, {-17, 0, 0}},   {Spine, {22, 0, 0}},  {Chest, {5, 0, 0}},
                   {Head, {-22, 0, 0}},     {ArmL, {-45, 0, -30}},  {ArmR, {-45, 0, 30}}, {ForearmL, {-35, 0, 0}},
                   {ForearmR, {-35, 0, 0}}};
// Slightly bent knees under the relaxed upper body. The shot and the pass start and finish here.
const Pose kStand = with(kRelaxed, {{ThighL, {-8, 0, 0}}, {ThighR, {-8, 0, 0}}, {ShinL, {14, 0, 0}},
                                    {ShinR, {14, 0, 0}}, {FootL, {-6, 0, 0}}, {FootR, {-6, 0, 0}}});

// Neither pose names a leg, so the ground offset is 0 throughout and the 0.006 alone lifts the
// hips, from 0.93 to 0.936 at the top of the breath.
std::shared_ptr<const AnimationClip> card_idle() {
    const Pose breath = with(kRelaxed, {{Chest, {-4, 0, 0}}, {Spine, {1, 0, 0}}, {ArmL, {0, 0, -9}}, {ArmR, {0, 0, 9}},
                                        {Head, {-4, 6, 0}}, {ForearmL, {-15, 0, 0}}, {ForearmR, {-15, 0, 0}}});
    return pose_clip("CardIdle", true, {{0, kRelaxed}, {1.5f, breath, 0.006f}, {3.0f, kRelaxed}});
}

std::shared_ptr<const AnimationClip> tired() {
    const Pose bent{{ThighL, {-35, 0, -6}}, {ThighR, {-35, 0, 6}}, {ShinL, {45, 0, 0}},   {ShinR, {45, 0, 0}},
                    {FootL, {-10, 0, 0}},   {FootR, {-10, 0, 0}},  {Spine, {35, 0, 0}},   {Chest, {18, 0, 0}},
                    {Neck, {-10, 0, 0}},    {Head, {-30, 0, 0}},   {ArmL, {-60, 0, -12}}, {ArmR, {-60, 0, 12}},
                    {ForearmL, {-10, 0, 0}}, {ForearmR, {-10, 0, 0}}};
    // Only chest, spine and head change, so both poses give the same ground offset and the hips
    // hold still while the back heaves.
    const Pose heave = with(bent, {{Chest, {25, 0, 0}}, {Spine, {33, 0, 0}}, {Head, {-25, 0, 0}}});
    return pose_clip("Tired", true, {{0, bent}, {1.0f, heave}, {2.0f, bent}});
}

// No hips value is given for the bob: bending the knees from 24 to 34 degrees shortens the legs,
// and ground_offset lowers the body to match while the feet stay down.
std::shared_ptr<const AnimationClip> midfield_idle() {
    const Pose low = with(kReady, {{ThighL, {-20, 0, -3}}, {ThighR, {-20, 0, 3}}, {ShinL, {34, 0, 0}},
                                   {ShinR, {34, 0, 0}}, {FootL, {-14, 0, 0}}, {FootR, {-14, 0, 0}}, {Spine, {12, 0, 0}}});
    return pose_clip("Midfield Idle", true, {{0, kReady}, {0.4f, low}, {0.8f, kReady}});
}

// A touch of the juggling ball with the right leg; the others mirror or move the head.
std::shared_ptr<const AnimationClip> touch(const char* name, bool knee, bool left) {
    // These are the right-leg angles of kReady, so the touch leaves from and returns to the stance
    // of the midfield idle. Only leg bones are named, and the final `false` leaves out the hips
    // track, so the Base layer keeps control of the arms, trunk and height.
    const Pose rest{{ThighR, {-14, 0, 3}}, {ShinR, {24, 0, 0}}, {FootR, {-10, 0, 0}}};
    const Pose lift = knee ? Pose{{ThighR, {-50, 0, 4}}, {ShinR, {55, 0, 0}}, {FootR, {-5, 0, 0}}}
                           : Pose{{ThighR, {-30, 0, 3}}, {ShinR, {40, 0, 0}}, {FootR, {-5, 0, 0}}};
    const Pose hit = knee ? Pose{{ThighR, {-88, 0, 4}}, {ShinR, {80, 0, 0}}, {FootR, {5, 0, 0}}}
                          : Pose{{ThighR, {-55, 0, 4}}, {ShinR, {30, 0, 0}}, {FootR, {-12, 0, 0}}};
    auto side = [left](const Pose& p) { return left ? mirrored(p) : p; };
    // The event sits on the same 0.5 s as the hit pose. Move one and the other must follow, or the
    // ball bounces before or after the leg reaches it.
    return pose_clip(name, false,
                     {{0, side(rest)}, {0.3f, side(lift)}, {0.5f, side(hit)}, {0.8f, side(rest)}},
                     {{0.5f, "UltimateBounceBall"}}, false);
}

// Only the nod goes through `side`, since it alone has turns about y and z: a head of {8, 12, -6}
// becomes {8, -12, 6}. The other two poses turn about x only, and mirroring would leave them as
// they are. The event again falls on the moment of contact, at 0.5 s.
std::shared_ptr<const AnimationClip> header(const char* name, bool left) {
    const Pose rest{{Head, {-10, 0, 0}}, {Neck, {0, 0, 0}}, {Spine, {10, 0, 0}}};
    const Pose look{{Head, {-30, 0, 0}}, {Neck, {-10, 0, 0}}, {Spine, {0, 0, 0}}};
    const Pose nod{{Head, {8, 12, -6}}, {Neck, {8, 0, 0}}, {Spine, {14, 0, 0}}};
    auto side = [left](const Pose& p) { return left ? mirrored(p) : p; };
    return pose_clip(name, false, {{0, rest}, {0.3f, look}, {0.5f, side(nod)}, {0.8f, rest}},
                     {{0.5f, "UltimateBounceBall"}}, false);
}

// Wind-up, strike, follow-through and return. All keys are grounded, and since the right leg is
// lifted in the swing, the left ankle is the lower one and sets the height of the hips. The
// follow-through names neither chest nor head, so both are back at rest by 0.75 s.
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
    const Pose settle = with(kStand, {{ThighR, {-15, 0, 0}}, {ShinR, {25, 0, 0}}, {FootR, {-10, 0, 0}}, {Spine, {4, 0, 0}}});
    // The leg strikes at 0.5 s, but the event is on the last key at 1.5 s, so the listener hears
    // of the shot once the player stands again. If the clip's length changes, the event time has
    // to move with it.
    return pose_clip("ShootAnim", false,
                     {{0, kStand}, {0.3f, back}, {0.5f, strike}, {0.75f, follow}, {1.1f, settle}, {1.5f, kStand}},
                     {{1.5f, "UltimateShootBall"}});
}

// Each pose builds on the one before, so a change to `back` carries into `push` and `after`
// wherever they do not override it. The y turn of the right thigh and foot points the toes
// outward, so the ball is met with the side of the boot. As in the shot, the event waits for the
// last key, here at 1.4 s.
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

// Sinks the keeper's crouch by `depth` degrees at the thigh. The factors 1.6 and 0.6 keep the
// boots level at any depth: a depth of 8 gives -36 + 57.8 - 21.8 = 0.
Pose keeper_low(float depth) {
    return with(kKeeper, {{ThighL, {-28 - depth, 0, -10}}, {ThighR, {-28 - depth, 0, 10}}, {ShinL, {45 + depth * 1.6f, 0, 0}},
                          {ShinR, {45 + depth * 1.6f, 0, 0}}, {FootL, {-17 - depth * 0.6f, 0, 0}},
                          {FootR, {-17 - depth * 0.6f, 0, 0}}});
}

std::shared_ptr<const AnimationClip> keeper_idle() {
    std::vector<Key> keys;
    // Nine keys 0.3 s apart alternate between depth 0 and 6, a loop of 2.4 s. The count has to
    // stay odd, so that the last key equals the first and the loop closes.
    for (int i = 0; i <= 8; ++i) keys.push_back({0.3f * static_cast<float>(i), keeper_low(i % 2 ? 6.0f : 0.0f)});
    return pose_clip("GK Idle", true, keys, {{0.8f, "UltimateSaveBall"}});
}

// A dive to the keeper's own left, which is the screen's right seen from the shooter.
std::shared_ptr<const AnimationClip> keeper_dive(const char* name, bool to_plus_x) {
    // Height of the hips in the keeper's crouch relative to rest. The stretch key is ungrounded,
    // so it needs this figure to be set 0.25 below the crouch rather than below a straight stand.
    const float g = ground_offset(kKeeper);
    const Pose load = with(keeper_low(8), {{Hips, {0, 0, 10}}});
    const Pose stretch{{Hips, {0, 0, 75}},   {Spine, {0, 0, 5}},    {ArmL, {0, 0, -165}}, {ArmR, {0, 0, 160}},
                       {ThighL, {0, 0, -8}}, {ThighR, {0, 0, 20}},  {ShinL, {10, 0, 0}},  {ShinR, {25, 0, 0}},
                       {Head, {0, 0, -10}},  {ForearmL, {-5, 0, 0}}, {ForearmR, {-5, 0, 0}}};
    const Pose down = with(stretch, {{Hips, {0, 0, 88}}, {ThighR, {0, 0, 12}}, {ShinR, {30, 0, 0}}});
    const Pose rise{{Hips, {0, 0, 40}},     {Spine, {20, 0, 0}},   {ArmL, {0, 0, -60}},  {ArmR, {0, 0, 40}},
                    {ThighL, {-60, 0, -10}}, {ShinL, {90, 0, 0}},  {ThighR, {-30, 0, 10}}, {ShinR, {60, 0, 0}}};
    // As written, the poses roll the hips by a positive z, which tips the body toward -x; the dive
    // toward +x is therefore the mirrored one. keeper_walk is written leaning the other way, so
    // its test is reversed.
    auto side = [to_plus_x](const Pose& p) { return to_plus_x ? mirrored(p) : p; };
    // The airborne and lying keys are ungrounded: with the hips rolled by 75 degrees or more the
    // ankles are no longer what holds the body up, and their height would say nothing useful about
    // the hips. Lying puts the hips at 0.93 - 0.76 = 0.17. The first event falls while the keeper
    // lies still (0.95 to 1.3 s), the second just as he begins to rise.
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

std::shared_ptr<const AnimationClip> keeper_jump_up() {
    // A depth of 27 puts the thighs at -55 and the shins at 88.2 degrees, the spring before the
    // leap.
    const Pose deep = with(keeper_low(27), {{Spine, {30, 0, 0}}, {ArmL, {-20, 0, -25}}, {ArmR, {-20, 0, 25}}});
    const Pose reach{{ArmL, {-170, 0, -15}}, {ArmR, {-170, 0, 15}}, {ForearmL, {-10, 0, 0}}, {ForearmR, {-10, 0, 0}},
                     {ThighL, {-5, 0, -4}},  {ThighR, {-5, 0, 4}},   {ShinL, {10, 0, 0}},     {ShinR, {10, 0, 0}},
                     {FootL, {25, 0, 0}},    {FootR, {25, 0, 0}},    {Spine, {-5, 0, 0}},     {Head, {-20, 0, 0}}};
    // During the reach the hips are at 0.93 + 0.05 = 0.98 whatever the legs do; grounding those
    // keys would pull the feet back to the floor. The landing at 1.4 s is grounded again, and the
    // event comes just after it.
    return pose_clip("GK Jump Up", false,
                     {{0, kKeeper}, {0.55f, deep}, {0.85f, reach, 0.05f, false}, {1.2f, reach, 0.05f, false},
                      {1.4f, keeper_low(15)}, {1.6f, kKeeper}},
                     {{1.45f, "ReturnBack"}});
}

// Goes down in 0.25 s and holds until 0.8 s by repeating the same pose in two keys. Unlike the
// dives and the jump, this save carries no event.
std::shared_ptr<const AnimationClip> keeper_crouch() {
    const Pose low{{ThighL, {-70, 0, -12}}, {ThighR, {-70, 0, 12}}, {ShinL, {110, 0, 0}},   {ShinR, {110, 0, 0}},
                   {FootL, {-40, 0, 0}},    {FootR, {-40, 0, 0}},   {Spine, {45, 0, 0}},    {Chest, {10, 0, 0}},
                   {Head, {-35, 0, 0}},     {ArmL, {-75, 0, -10}},  {ArmR, {-75, 0, 10}},   {ForearmL, {-15, 0, 0}},
                   {ForearmR, {-15, 0, 0}}};
    return pose_clip("GK Crouch", false, {{0, kKeeper}, {0.25f, low}, {0.8f, low}, {1.2f, kKeeper}});
}

// A sidestep on the spot: the trailing leg starts wide, lifts, and closes in while the other goes
// wide, then that one lifts in turn. The hips lean 4 degrees toward +x as written, so here the
// walk toward -x is the mirrored one. The last key repeats the first to close the loop.
std::shared_ptr<const AnimationClip> keeper_walk(const char* name, bool to_plus_x) {
    const Pose a = with(kKeeper, {{ThighL, {-28, 0, -18}}, {ThighR, {-28, 0, 4}}, {Hips, {0, 0, -4}}});
    const Pose b = with(a, {{ThighL, {-38, 0, -14}}, {ShinL, {62, 0, 0}}});
    const Pose c = with(kKeeper, {{ThighL, {-28, 0, -4}}, {ThighR, {-28, 0, 18}}, {Hips, {0, 0, -4}}});
    const Pose d = with(c, {{ThighR, {-38, 0, 14}}, {ShinR, {62, 0, 0}}});
    auto side = [to_plus_x](const Pose& p) { return to_plus_x ? p : mirrored(p); };
    return pose_clip(name, true, {{0, side(a)}, {0.2f, side(b)}, {0.4f, side(c)}, {0.6f, side(d)}, {0.8f, side(a)}});
}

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
    // Only the leap at 0.55 s is ungrounded, with the hips at 0.93 + 0.18 = 1.11. The landing and
    // the arm pumps are grounded, so their knee bend sets the height.
    return pose_clip("VictoryNew", true,
                     {{0, kRelaxed}, {0.25f, crouch}, {0.55f, up, 0.18f, false}, {0.85f, land},
                      {1.15f, pump}, {1.45f, reach}, {1.75f, pump}, {2.0f, kRelaxed}});
}

// ----- meshes -------------------------------------------------------------------------

// Segments round the parts: few enough for the software renderer to draw twenty players,
// enough to stay round at phone size.
constexpr int kRound = 8;  // head, torso, hips, boots
// Going below this count makes the limbs visibly angular, and going above it costs on each limb of
// every player.
constexpr int kLimb = 6;   // arms, legs, hands, bands

// Meshes are modelled in the performer's space with the skeleton at rest. Placing the parts
// through this function keeps them on their joints when an offset in kBones changes.
Vec3 at(int bone, const Vec3& from_bone = Vec3(0)) { return rest_position(bone) + from_bone; }

// Everything that can differ between two players' meshes. make_meshes bakes the colours into the
// vertices, so changing a Look afterwards has no effect on a model already built.
struct Look {
    Color jersey, accent, shorts, socks, boots, skin, hair, gloves;
    HairStyle style = HairStyle::Crop;
    bool headband = false;
    float build = 1;  // overall scale
};

Look look_for(int play_pos, uint64_t seed) {
    // The same seed gives the same player each time, as long as the draws below keep their number
    // and order: skin, hair, style, build. A new draw belongs at the end, or existing players
    // change their appearance.
    Random r(seed * 7919 + 17);
    static constexpr unsigned kSkins[] = {0xf3cfb1, 0xe8b48f, 0xd19a6e, 0xa8714a, 0x7a4a2c, 0x5c3620};
    static constexpr unsigned kHair[] = {0x2a1a10, 0x1b1b1e, 0x5b3a22, 0x9a6a3a, 0xd6b06a, 0x7e2f16};
    Look l;
    l.jersey = jersey_color(play_pos);
    l.accent = Color::rgb(0xffffff);
    const bool keeper = play_pos == 3;
    l.shorts = keeper ? Color::rgb(0x23262e) : Color::rgb(0xf4f5f7);
    l.socks = l.jersey;
    l.boots = Color::rgb(0x1e2126);
    l.gloves = Color::rgb(0xf7f7f2);
    // The upper bound of `range` has to be exclusive here, as each table has six entries, 0 to 5.
    // Adding a colour means raising this bound too.
    l.skin = Color::rgb(kSkins[r.range(0, 6)]);
    l.hair = Color::rgb(kHair[r.range(0, 6)]);
    l.style = r.range(0, 2) == 1 ? HairStyle::Quiff : HairStyle::Crop;
    l.build = r.range(0.96f, 1.04f);
    return l;
}

// Scales the three colour channels and leaves alpha alone. Nothing is clamped, so a factor above 1
// can push a channel past 1.
Color shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
// A `t` of 0 gives `a` and 1 gives `b`; the alpha is taken from `a` whatever `t` is. The cropped
// cuts mix some skin into the hair this way, so the scalp seems to show through.
Color blend(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}


Mesh limb(float radius, float length) { return shapes::capsule(radius, length, kLimb, 1); }
// A plain round piece (a knee, a sock), and a band round a limb, open at both ends.
Mesh piece(float radius, float height) { return shapes::cylinder(radius, height, kLimb); }
// The `false` leaves off the end discs, which the limb running through the band would hide anyway.
Mesh band(float radius, float height) { return shapes::cylinder(radius, height, kLimb, false); }

// Vertices of `from` above a height follow `to` instead: one part bending over a joint.
void split_bone(Mesh& m, int from, int to, float above) {
    // Each vertex follows a single bone, so the mesh bends along one sharp row. Bone numbers are
    // small whole values that a float holds exactly, which makes the equality test reliable.
    for (Vertex& v : m.vertices)
        if (v.bone == static_cast<float>(from) && v.position.y > above) v.bone = static_cast<float>(to);
}

// A part on a left-side bone and its mirror image on the right one.
void add_limb_pair(MeshBuilder& m, const Mesh& part, int left_bone, const Vec3& left_at, const Color& paint,
                   const Vec3& scale = Vec3(1)) {
    // Only the position and the bone are mirrored, not the part's own shape, so `part` must be
    // symmetrical from left to right. With a bone on the middle line, such as Head, both copies
    // land on that same bone, which is how eyes, brows and ears are placed.
    m.add(part, place(left_at, Vec3(0), scale), paint, static_cast<float>(left_bone));
    const Vec3 right_at(-left_at.x, left_at.y, left_at.z);
    m.add(part, place(right_at, Vec3(0), scale), paint, static_cast<float>(mirror_bone(left_bone)));
}

// The haircut, on the head bone. Every cut starts from a cap that covers the crown and
// the back of the head and slips behind the face below the hairline (the head is a
// sphere of 0.14 round 0.145 above the neck); the showy cuts add their pieces to it.
std::shared_ptr<const Mesh> hair_mesh(const Look& l) {
    MeshBuilder m;
    const Color hair = l.hair;
    const Color dark = shade(hair, 0.85f);
    auto piece = [&](const Mesh& part, const Vec3& from_head, const Vec3& euler, const Vec3& scale, const Color& c) {
        m.add(part, place(at(Head, from_head), euler, scale), c, Head);
    };
    // A unit sphere shared by most pieces; the scale passed to `piece` becomes its radii.
    const Mesh ball = shapes::sphere(1, kRound, 5);
    // With a radius of 0.152 the cap reaches 0.128 forward, while the face at that height reaches
    // about 0.137 and so stays in front. At the back the cap reaches 0.176 against the head's
    // 0.14, and it tops out at 0.312 over a crown of 0.292. Small changes to these figures can put
    // hair through the forehead.
    auto cap = [&](float radius, const Color& c) {
        piece(ball, {0, 0.172f, -0.024f}, Vec3(0), {radius, radius * 0.92f, radius}, c);
    };
    switch (l.style) {
        // Adds nothing, so the mesh stays empty unless a headband follows; build_player_model
        // switches the hair object off in that case.
        case HairStyle::Bald: break;
        case HairStyle::Buzz: piece(ball, {0, 0.165f, -0.02f}, Vec3(0), {0.146f, 0.134f, 0.146f}, blend(hair, l.skin, 0.35f)); break;
        case HairStyle::Crop: cap(0.152f, hair); break;
        case HairStyle::SidePart:
            cap(0.152f, hair);
            piece(ball, {0.05f, 0.29f, 0.05f}, {0, 0, -12}, {0.1f, 0.04f, 0.08f}, dark);
            break;
        case HairStyle::Quiff:
            cap(0.152f, hair);
            piece(ball, {0.01f, 0.3f, 0.075f}, {-25, 0, 0}, {0.1f, 0.055f, 0.075f}, hair);
            break;
        case HairStyle::Spiky:
            cap(0.15f, hair);
            // Seven cones fan across the crown from -60 to 60 degrees in steps of 20. The tilt of
            // -0.6 times the angle leans each one outward: the first stands at x = -0.078 and
            // leans 36 degrees to that same side. Odd ones are darker so the spikes can be told
            // apart.
            for (int i = 0; i < 7; ++i) {
                const float a = -60.0f + 20.0f * static_cast<float>(i);
                const float rad = glm::radians(a);
                piece(shapes::cone(0.034f, 0.11f, kLimb), {0.09f * std::sin(rad), 0.3f, 0.02f - 0.05f * std::cos(rad) * 0.5f},
                      {-15, 0, -a * 0.6f}, Vec3(1), i % 2 ? dark : hair);
            }
            break;
        case HairStyle::Mohawk:
            piece(ball, {0, 0.165f, -0.02f}, Vec3(0), {0.146f, 0.134f, 0.146f}, blend(hair, l.skin, 0.55f));
            piece(ball, {0, 0.29f, -0.02f}, {-10, 0, 0}, {0.03f, 0.07f, 0.16f}, hair);
            break;
        case HairStyle::Afro: piece(ball, {0, 0.23f, -0.06f}, Vec3(0), {0.19f, 0.171f, 0.19f}, hair); break;
        case HairStyle::Bun:
            cap(0.152f, hair);
            piece(ball, {0, 0.33f, -0.07f}, Vec3(0), Vec3(0.062f), dark);
            break;
        case HairStyle::Long:
            cap(0.154f, hair);
            piece(ball, {0, 0.07f, -0.07f}, Vec3(0), {0.15f, 0.17f, 0.085f}, hair);
            break;
        case HairStyle::Curly:
            cap(0.154f, hair);
            // Eight balls stand 45 degrees apart on a ring of radius 0.1. The sine of three times
            // the angle varies their height between 0.25 and 0.29, so the curls do not form an
            // even crown.
            for (int i = 0; i < 8; ++i) {
                const float a = glm::radians(45.0f * static_cast<float>(i));
                piece(ball, {0.1f * std::cos(a), 0.27f + 0.02f * std::sin(a * 3), -0.02f + 0.1f * std::sin(a)}, Vec3(0),
                      Vec3(0.05f), i % 2 ? dark : hair);
            }
            break;
    }
    // Added after the haircut and independent of it, so a bald head can wear the band too.
    if (l.headband)
        m.add(band(0.15f, 0.035f), place(at(Head, {0, 0.222f, -0.012f}), {-8, 0, 0}, {1, 1, 0.97f}), Color::rgb(0xf4f5f7), Head);
    return m.share();
}

// One mesh per part rather than one for the whole body, so that hair and gloves can be switched
// off by themselves.
struct ModelMeshes {
    std::shared_ptr<const Mesh> jersey, shorts, socks, boots, hair, face, gloves, body;
};

ModelMeshes make_meshes(const Look& l) {
    // Chunky, friendly proportions: a big head, round limbs, boots a size too large.
    ModelMeshes out;
    {
        MeshBuilder m;
        m.add(shapes::capsule(0.185f, 0.64f, kRound, 2), place(at(Spine, {0, 0.15f, 0}), Vec3(0), {1.08f, 1, 0.75f}), l.jersey, Spine);
        // Placed by the neck but tied to the chest, so the collar stays with the shirt when the
        // head and neck turn.
        m.add(band(0.075f, 0.05f), place(at(Neck, {0, -0.025f, 0})), l.accent, Chest);
        add_limb_pair(m, band(0.074f, 0.2f), ArmL, at(ArmL, {0, -0.04f, 0}), l.jersey);
        add_limb_pair(m, band(0.076f, 0.03f), ArmL, at(ArmL, {0, -0.14f, 0}), l.accent);
        // A band of the accent colour across the chest.
        m.add(shapes::box({0.4f, 0.04f, 0.29f}), place(at(Chest, {0, 0.02f, 0})), l.accent, Chest);
        Mesh jersey = m.build();
        // The torso is added wholly on the spine, and this hands everything above 1.23 - 0.04 =
        // 1.19 to the chest so the shirt bends with it. It has to run after build, on the finished
        // vertices; the parts already on the chest or arms are left alone.
        split_bone(jersey, Spine, Chest, at(Chest).y - 0.04f);
        out.jersey = share(std::move(jersey));
    }
    {
        MeshBuilder m;
        m.add(shapes::capsule(0.17f, 0.32f, kRound, 1), place(at(Hips, {0, -0.02f, 0}), Vec3(0), {1.08f, 0.6f, 0.76f}), l.shorts, Hips);
        add_limb_pair(m, band(0.092f, 0.24f), ThighL, at(ThighL, {0, -0.11f, 0}), l.shorts);
        out.shorts = m.share();
    }
    {
        MeshBuilder m;
        add_limb_pair(m, piece(0.064f, 0.34f), ShinL, at(ShinL, {0, -0.2f, 0}), l.socks);
        add_limb_pair(m, band(0.067f, 0.045f), ShinL, at(ShinL, {0, -0.06f, 0}), l.accent);
        out.socks = m.share();
    }
    {
        MeshBuilder m;
        add_limb_pair(m, shapes::sphere(1, kLimb, 3), FootL, at(FootL, {0, -0.035f, 0.05f}), l.boots, {0.07f, 0.06f, 0.145f});
        add_limb_pair(m, shapes::box({0.13f, 0.022f, 0.29f}), FootL, at(FootL, {0, -0.085f, 0.05f}), Color::rgb(0xe9ecef));
        out.boots = m.share();
    }
    out.hair = hair_mesh(l);
    {
        MeshBuilder m;
        const Color eye = Color::rgb(0x20232a);
        // The eyes sit slightly proud of the head sphere, with the brows above them. Each pair
        // hangs on the one Head bone, because mirror_bone returns Head for itself.
        add_limb_pair(m, shapes::sphere(0.022f, 4, 2), Head, at(Head, {-0.05f, 0.155f, 0.127f}), eye);
        add_limb_pair(m, shapes::box({0.05f, 0.012f, 0.014f}), Head, at(Head, {-0.05f, 0.193f, 0.131f}), shade(l.hair, 0.9f));
        m.add(shapes::box({0.05f, 0.01f, 0.014f}), place(at(Head, {0, 0.085f, 0.132f})), shade(l.skin, 0.6f), Head);
        out.face = m.share();
    }
    {
        MeshBuilder m;
        // Slightly larger than the bare hands in `body`, which are always there beneath, so the
        // glove covers the hand completely.
        add_limb_pair(m, shapes::sphere(0.072f, kLimb, 3), HandL, at(HandL, {0, -0.045f, 0}), l.gloves);
        add_limb_pair(m, band(0.062f, 0.05f), ForearmL, at(ForearmL, {0, -0.23f, 0}), shade(l.jersey, 0.8f));
        out.gloves = m.share();
    }
    {
        MeshBuilder m;
        m.add(shapes::sphere(0.14f, kRound, 6), place(at(Head, {0, 0.145f, 0}), Vec3(0), {1, 1.05f, 1}), l.skin, Head);
        add_limb_pair(m, shapes::sphere(0.034f, 4, 2), Head, at(Head, {-0.139f, 0.14f, 0}), l.skin);
        m.add(shapes::sphere(0.025f, 4, 2), place(at(Head, {0, 0.125f, 0.138f})), shade(l.skin, 0.95f), Head);
        m.add(band(0.062f, 0.14f), place(at(Neck, {0, 0.04f, 0})), l.skin, Neck);
        add_limb_pair(m, limb(0.058f, 0.2f), ArmL, at(ArmL, {0, -0.17f, 0}), l.skin);
        add_limb_pair(m, limb(0.054f, 0.27f), ForearmL, at(ForearmL, {0, -0.125f, 0}), l.skin);
        add_limb_pair(m, shapes::sphere(0.062f, 5, 3), HandL, at(HandL, {0, -0.045f, 0}), l.skin, {0.9f, 1.1f, 1});
        add_limb_pair(m, piece(0.072f, 0.2f), ThighL, at(ThighL, {0, -0.3f, 0}), l.skin);
        out.body = m.share();
    }
    return out;
}

Material kit_material(const char* name) {
    Material m;
    m.shading = Shading::Vertex;
    m.name = name;
    m.specular = 0;  // matt cloth and skin; the rim light gives them their roundness
    m.rim = 0.22f;
    return m;
}

}  // namespace

// Clamped before the cast so that the value is one of the four positions: -1 takes the colour of
// 0, and 7 that of 3.
Color jersey_color(int play_pos) { return kit::position_color(static_cast<PositionEnum>(std::clamp(play_pos, 0, 3))); }

// The match is exact, lower case and with the space in "side part". An unknown name gives nothing
// instead of a default, which leaves the choice to the caller.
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

// Registers each clip under the state name that other code uses to play it. The controller is made
// once and handed to every player as const, so nothing particular to one player belongs in it.
std::shared_ptr<const AnimatorController> make_player_controller() {
    auto c = std::make_shared<AnimatorController>();
    const int body = c->add_layer("Base");
    c->add_state(body, "CardIdle", card_idle());
    c->add_state(body, "Tired", tired());
    c->add_state(body, "Midfield Idle", midfield_idle());
    c->add_state(body, "ShootAnim", shoot());
    c->add_state(body, "PassAnim", pass());
    c->add_state(body, "GK Idle", keeper_idle());
    // The flag says whether the keeper moves toward +x, his own right or left being named as on
    // screen: the Left states go toward +x and the Right ones toward -x, for jumps and walks
    // alike.
    c->add_state(body, "GK Jump Right", keeper_dive("GK Jump Right", false));
    c->add_state(body, "GK Jump Left", keeper_dive("GK Jump Left", true));
    c->add_state(body, "GK Jump Up", keeper_jump_up());
    c->add_state(body, "GK Crouch", keeper_crouch());
    c->add_state(body, "GK Walk Left", keeper_walk("GK Walk Left", true));
    c->add_state(body, "GK Walk Right", keeper_walk("GK Walk Right", false));
    c->add_state(body, "VictoryNew", victory());
    // The four saves are the only states that move on by themselves, at the end of their clip and
    // blended over 0.2 s. The rest stay until something plays another state.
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

std::shared_ptr<const AnimationClip> build_rig_clip(const std::string& name, bool loop, const std::vector<RigKey>& keys) {
    std::vector<Key> rig;
    for (const RigKey& k : keys) {
        Pose pose;
        for (const auto& [bone, euler] : k.pose) {
            // Looks the name up in kBones; running off the end means no bone has it. That throws
            // instead of being skipped, so a misspelt bone is noticed when the clip is built and
            // not as a limb that quietly stays still.
            int b = 0;
            while (b < kBoneCount && bone != kBones[b].name) ++b;
            if (b == kBoneCount) throw std::invalid_argument("clip " + name + " names no bone of the rig: " + bone);
            pose[b] = euler;
        }
        rig.push_back({k.time, std::move(pose), k.hips, k.grounded});
    }
    // pose_clip reads the last key for the length, so `keys` must hold at least one. Clips made
    // this way carry no events and always move the hips.
    return pose_clip(name.c_str(), loop, rig);
}

PlayerModelKit make_player_model_kit() { return {make_player_controller(), share(shapes::football(0.11f))}; }

Object& build_player_model(Engine& engine, const PlayerModelKit& kit, const std::string& name, int play_pos,
                           uint64_t seed, const PlayerLooks& looks) {
    // The seed decides everything first and the given looks then replace single choices. The draws
    // therefore do not depend on what is given, and a player keeps the same build with or without
    // a portrait.
    Look look = look_for(play_pos, seed);
    if (looks.skin) look.skin = *looks.skin;
    if (looks.hair) look.hair = *looks.hair;
    if (looks.style) look.style = *looks.style;
    look.headband = looks.headband;
    Object& root = engine.create_template(name);
    Object& performer = engine.create_object("Performer", &root);
    // Scaling here, about the performer's origin on the ground, makes bones, meshes and clip
    // heights grow together, so one set of clips serves all builds and the feet stay on the floor.
    performer.set_local_scale(Vec3(look.build));

    std::vector<Object*> bones(kBoneCount);
    // A single pass works because every parent has a lower number than its children. The bones
    // must also be made before anything else under the performer: player_limb_anchors expects the
    // hips to be its first child.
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
    // The head anchor shows the sum: the crown is 0.145 + 0.147 = 0.292 above the head bone, and
    // the ball's radius of 0.11 brings that to about 0.4. The knee anchors hang on the thighs, so
    // they rise with the knee and ignore the swing of the shin.
    for (const Anchor& a : {Anchor{"AnchorFootL", FootL, {0, 0.1f, 0.12f}}, Anchor{"AnchorFootR", FootR, {0, 0.1f, 0.12f}},
                            Anchor{"AnchorHead", Head, {0, 0.4f, 0.03f}}, Anchor{"AnchorKneeL", ThighL, {0, -0.32f, 0.17f}},
                            Anchor{"AnchorKneeR", ThighR, {0, -0.32f, 0.17f}}})
        engine.create_object(a.name, bones[static_cast<size_t>(a.bone)]).set_local_position(a.at);

    const ModelMeshes meshes = make_meshes(look);
    // Kept in the order of Bone, because the number stored in each vertex is an index into this
    // list.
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
    // A bald head without a band has an empty mesh, so the object is turned off. With a band it
    // must stay on, since the band is part of the hair mesh.
    skinned("Hair", meshes.hair, kit_material("Hair")).set_active(look.style != HairStyle::Bald || look.headband);
    skinned("Face", meshes.face, kit_material("Face"));
    skinned("Gloves", meshes.gloves, kit_material("Gloves")).set_active(play_pos == 3);
    skinned("Body", meshes.body, kit_material("Skin"));

    // The animator belongs on the performer and not on the root, because the track paths start at
    // "Hips", which is the performer's child.
    performer.add_component<Animator>(kit.controller);
    performer.add_component<BlobShadow>(0.42f, 0.32f).set_ground(0, true);

    // The ball hangs on the root beside the performer, so the player's scale and animation do not
    // touch it. It starts hidden, and it must come after the performer, which has to remain the
    // root's first child.
    build_ball(engine, kit.ball_mesh, &root, 0).set_active(false);
    return root;
}

// Returns left foot, right foot, head, left knee, right knee, and callers depend on that order.
// The first child of the first child is the hips, so this holds only for a model with the layout
// build_player_model gives it, and the paths below start from there.
std::array<Object*, 5> player_limb_anchors(Object& model) {
    Object& rig = *model.child(0)->child(0);
    return {find_descendant(rig, "ThighL/ShinL/FootL/AnchorFootL"), find_descendant(rig, "ThighR/ShinR/FootR/AnchorFootR"),
            find_descendant(rig, "Spine/Chest/Neck/Head/AnchorHead"), find_descendant(rig, "ThighL/AnchorKneeL"),
            find_descendant(rig, "ThighR/AnchorKneeR")};
}

namespace {
// Reads one entry per player, matched by place in the list. A missing file gives an empty list
// without a message. A haircut name that is not known leaves `style` unset, so the seed picks one.
std::vector<PlayerLooks> portrait_looks(Resources& resources) {
    std::vector<PlayerLooks> out;
    const auto file = resources.find_file("Cards/Looks", {".json"});
    if (!file) return out;
    try {
        const nlohmann::json looks = nlohmann::json::parse(read_text_file(*file));
        auto colour = [](const nlohmann::json& c) { return Color(c.at(0), c.at(1), c.at(2)); };
        for (const auto& l : looks) {
            PlayerLooks look{colour(l.at("skin")), colour(l.at("hair")), std::nullopt, l.value("headband", false)};
            // An older file names no haircut, only whether there is (almost) none.
            look.style = l.contains("style") ? hair_style_named(l.at("style").get<std::string>())
                                             : (l.value("bald", false) ? HairStyle::Bald : HairStyle::Crop);
            out.push_back(look);
        }
    } catch (const std::exception& e) {
        log("Cards/Looks.json could not be read (" + std::string(e.what()) + "); the models pick their own looks");
        // One bad entry drops them all, including those already read. Keeping the first few would
        // give some players their portrait looks and the others random ones.
        out.clear();
    }
    return out;
}
}  // namespace

void register_player_models(Engine& engine, Resources& resources, const std::vector<int>& play_positions, uint64_t seed) {
    const PlayerModelKit kit = make_player_model_kit();
    const std::vector<PlayerLooks> looks = portrait_looks(resources);
    // Adding the index to the seed gives each player different draws while the whole squad stays
    // repeatable. Players beyond the end of the looks list get an empty PlayerLooks and so keep
    // what their seed chose.
    for (size_t i = 0; i < play_positions.size(); ++i) {
        const std::string path = "Models/Player" + std::to_string(i);
        Object& model = build_player_model(engine, kit, "Player" + std::to_string(i), play_positions[i], seed + i,
                                           i < looks.size() ? looks[i] : PlayerLooks{});
        resources.add_template(path, model);
    }
    // The order must match the type numbers in ball_material: 0 plain, 1 water, 2 gold.
    const char* balls[] = {"Balls/Plain", "Balls/Water", "Balls/Gold"};
    for (int t = 0; t < 3; ++t) resources.add<Material>(balls[t], std::make_shared<Material>(ball_material(t)));
}

// Any type other than 1 or 2 gives the plain ball, which keeps the default colour and has no glow
// of its own.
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

// Without a parent the ball stands on its own in the scene. The mesh is shared, while the material
// is made afresh for each ball.
Object& build_ball(Engine& engine, const std::shared_ptr<const Mesh>& mesh, Object* parent, int type) {
    Object& ball = parent ? engine.create_object("Ball", parent) : engine.create_object("Ball");
    ball.add_component<MeshRenderer>(mesh, ball_material(type));
    auto& trail = ball.add_component<TrailRenderer>();
    trail.set_time(0.28f);
    trail.set_width(0.16f, 0.0f);
    trail.set_colors(Color(1, 1, 1, 0.7f), Color(1, 1, 1, 0));
    // Only the plain ball leaves the trail, which narrows from 0.16 to nothing and fades out over
    // 0.28 s. The other two have their particles instead.
    trail.set_emitting(type == 0);
    ball.add_component<BlobShadow>(0.13f, 0.4f).set_ground(0, parent != nullptr);
    Object& water = engine.create_object("WaterEffect", &ball);
    auto& spray = water.add_component<ParticleSystem>(ParticleSystem::water_spray());
    spray.settings().play_on_start = true;
    // Both effect objects are made for every ball and at most one is active, so the type can be
    // changed later by switching them, without building anything new.
    water.set_active(type == 1);
    Object& gold = engine.create_object("GoldEffect", &ball);
    auto& sparkles = gold.add_component<ParticleSystem>(ParticleSystem::gold_sparkles());
    sparkles.settings().play_on_start = true;
    gold.set_active(type == 2);
    return ball;
}
