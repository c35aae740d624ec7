/*
 * Builds the state machines that animate the match's outfield players and goalkeeper. Poses are
 * lists of bone names with Euler angles. Small helpers mirror or override them, and the clip
 * functions place them on a timeline through build_rig_clip. Each controller mixes such clips, or
 * clips taken from the models' own controller, as named states on one layer. Any-state transitions
 * on the integer "Set" choose among them, so game code switches animation by writing a single
 * number, whatever is playing at the time.
 */
#include "scenes/match_clips.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "scenes/player_model.h"

namespace {

using Pose = std::vector<std::pair<std::string, tl::Vec3>>;

// Left and right swapped, as seen in a mirror across the body's middle.
Pose mirrored(const Pose& pose) {
    // The angles flip along with the names: x, the forward and backward swing, stays, while y and
    // z change sign. ThighR {-38, 0, 2} comes out as ThighL {-38, 0, -2}.
    Pose out;
    for (const auto& [bone, e] : pose) {
        std::string other = bone;
        // Only the last letter decides the side, so Spine, Head and Hips keep their names. A bone
        // name must not be empty, since back() needs a character, and a central bone whose name
        // ended in a capital L or R would be renamed by mistake.
        if (bone.back() == 'L') other.back() = 'R';
        else if (bone.back() == 'R') other.back() = 'L';
        out.emplace_back(other, tl::Vec3(e.x, -e.y, -e.z));
    }
    return out;
}

// Lays `over` on top of `base`: bones named in both take the angles of `over`, the others keep
// theirs. `base` is taken by value, so shared poses such as kStand stay unchanged.
Pose with(Pose base, const Pose& over) {
    for (const auto& [bone, e] : over) {
        bool replaced = false;
        for (auto& [b, v] : base)
            if (b == bone) v = e, replaced = true;
        // A bone the base doesn't name is added at the end, which lets a partial pose like kArmsUp
        // gain legs.
        if (!replaced) base.emplace_back(bone, e);
    }
    return base;
}

// Right foot down in front, left arm forward; the run's other stride mirrors it.
const Pose kStride{{"Spine", {14, 0, 0}},       {"Head", {-10, 0, 0}},      {"ThighR", {-38, 0, 2}},
                   {"ShinR", {18, 0, 0}},       {"FootR", {-6, 0, 0}},      {"ThighL", {26, 0, -2}},
                   {"ShinL", {62, 0, 0}},       {"FootL", {22, 0, 0}},      {"ArmL", {-38, 0, -10}},
                   {"ForearmL", {-75, 0, 0}},   {"ArmR", {34, 0, 10}},      {"ForearmR", {-55, 0, 0}}};
// The right leg carries the body while the left one swings through.
const Pose kPassing{{"Spine", {12, 0, 0}},     {"Head", {-8, 0, 0}},       {"ThighR", {-4, 0, 2}},
                    {"ShinR", {28, 0, 0}},     {"FootR", {-10, 0, 0}},     {"ThighL", {-26, 0, -2}},
                    {"ShinL", {98, 0, 0}},     {"FootL", {15, 0, 0}},      {"ArmL", {-6, 0, -10}},
                    {"ForearmL", {-70, 0, 0}}, {"ArmR", {6, 0, 10}},       {"ForearmR", {-70, 0, 0}}};
// Names the same twelve bones as the running poses, so a pose made by overriding this one leaves
// none of them out. In x, a negative thigh or arm angle swings the limb forward and a positive
// shin angle bends the knee.
const Pose kStand{{"ThighL", {-8, 0, 0}},  {"ThighR", {-8, 0, 0}}, {"ShinL", {14, 0, 0}},   {"ShinR", {14, 0, 0}},
                  {"FootL", {-6, 0, 0}},   {"FootR", {-6, 0, 0}},  {"ArmL", {0, 0, -7}},    {"ArmR", {0, 0, 7}},
                  {"ForearmL", {-12, 0, 0}}, {"ForearmR", {-12, 0, 0}}, {"Spine", {2, 0, 0}}, {"Head", {-2, 0, 0}}};
// Upper body only; whoever uses it has to supply the legs through with().
const Pose kArmsUp{{"ArmL", {0, 0, -160}}, {"ArmR", {0, 0, 160}}, {"ForearmL", {-15, 0, 0}}, {"ForearmR", {-15, 0, 0}},
                   {"Head", {-20, 0, 0}},  {"Spine", {-6, 0, 0}}};

std::shared_ptr<const tl::AnimationClip> run_clip() {
    // Two strides, 0.32 each, the second being the first mirrored. The last key repeats the first
    // pose, so the cycle closes without a jump; change one and the other must follow. At a
    // run_speed of 0.7 the 0.64 cycle takes about 0.91.
    return build_rig_clip("Run", true,
                          {{0, kStride},
                           {0.16f, kPassing, 0.04f},
                           {0.32f, mirrored(kStride)},
                           {0.48f, mirrored(kPassing), 0.04f},
                           {0.64f, kStride}});
}

// Stumbles, goes down on his knees and ends face down on the grass.
std::shared_ptr<const tl::AnimationClip> fall_clip() {
    const Pose stumble{{"Spine", {38, 0, 0}},      {"Head", {-28, 0, 0}},   {"ThighR", {-62, 0, 4}},
                       {"ShinR", {45, 0, 0}},      {"ThighL", {18, 0, -4}}, {"ShinL", {55, 0, 0}},
                       {"ArmL", {-75, 0, -25}},    {"ArmR", {-70, 0, 25}},  {"ForearmL", {-20, 0, 0}},
                       {"ForearmR", {-20, 0, 0}}};
    const Pose knees{{"Spine", {32, 0, 0}},   {"Head", {-30, 0, 0}}, {"ThighL", {-4, 0, -4}}, {"ThighR", {-4, 0, 4}},
                     {"ShinL", {92, 0, 0}},   {"ShinR", {92, 0, 0}}, {"FootL", {40, 0, 0}},   {"FootR", {40, 0, 0}},
                     {"ArmL", {-80, 0, -20}}, {"ArmR", {-80, 0, 20}}};
    // The forward lean moves from the spine (38, then 32) to the hips (82) here, so the whole body
    // tips over instead of folding at the waist.
    const Pose down{{"Hips", {82, 0, 0}},     {"Spine", {4, 0, 0}},    {"Head", {-55, 0, 0}},
                    {"ThighL", {-4, 0, -5}},  {"ThighR", {-4, 0, 5}},  {"ShinL", {22, 0, 0}},
                    {"ShinR", {30, 0, 0}},    {"FootL", {50, 0, 0}},   {"FootR", {50, 0, 0}},
                    {"ArmL", {-150, 0, -30}}, {"ArmR", {-150, 0, 30}}, {"ForearmL", {-10, 0, 0}},
                    {"ForearmR", {-10, 0, 0}}};
    // Starts from the running stride, because a fall interrupts a run. The last key changes only
    // the head, from -55 to -40, as he settles.
    return build_rig_clip("Fall", false,
                          {{0, kStride},
                           {0.22f, stumble},
                           {0.5f, knees, -0.45f, false},
                           {0.85f, down, -0.8f, false},
                           {1.2f, with(down, {{"Head", {-40, 0, 0}}}), -0.81f, false}});
}

// A sliding tackle, feet first, and sitting up on the grass after it.
std::shared_ptr<const tl::AnimationClip> tackle_clip() {
    const Pose launch{{"Hips", {-25, 0, 0}},  {"Spine", {10, 0, 0}},   {"ThighR", {-70, 0, 3}}, {"ShinR", {10, 0, 0}},
                      {"ThighL", {-10, 0, -3}}, {"ShinL", {80, 0, 0}}, {"ArmL", {10, 0, -50}},  {"ArmR", {10, 0, 50}}};
    // The hips turn the opposite way to the fall's, -62 against 82, which lays him back with the
    // right leg leading and the left one folded.
    const Pose slide{{"Hips", {-62, 0, 0}},   {"Spine", {22, 0, 0}},  {"Head", {-12, 0, 0}},  {"ThighR", {-32, 0, 3}},
                     {"ShinR", {0, 0, 0}},    {"FootR", {30, 0, 0}},  {"ThighL", {12, 0, -6}}, {"ShinL", {100, 0, 0}},
                     {"ArmL", {40, 0, -60}},  {"ArmR", {25, 0, 70}},  {"ForearmL", {-10, 0, 0}}};
    const Pose sit{{"Hips", {-35, 0, 0}},    {"Spine", {28, 0, 0}},   {"Head", {-5, 0, 0}},   {"ThighR", {-60, 0, 4}},
                   {"ShinR", {25, 0, 0}},    {"ThighL", {-42, 0, -6}}, {"ShinL", {110, 0, 0}}, {"ArmL", {30, 0, -30}},
                   {"ArmR", {30, 0, 30}},    {"ForearmL", {-10, 0, 0}}, {"ForearmR", {-10, 0, 0}}};
    // The slide pose is keyed twice, at 0.35 and 0.9, to hold it while he travels; with one key he
    // would start sitting up at once.
    return build_rig_clip("Tackle", false,
                          {{0, kStride},
                           {0.15f, launch, -0.2f, false},
                           {0.35f, slide, -0.68f, false},
                           {0.9f, slide, -0.7f, false},
                           {1.3f, sit, -0.72f, false}});
}

// The shot with the right foot, then a jump with both arms up and a little dance.
std::shared_ptr<const tl::AnimationClip> shot_clip() {
    const Pose back{{"ThighR", {35, 0, 3}},    {"ShinR", {95, 0, 0}},    {"FootR", {20, 0, 0}},   {"ThighL", {-20, 0, -3}},
                    {"ShinL", {25, 0, 0}},     {"FootL", {-10, 0, 0}},   {"Spine", {-5, -15, 0}}, {"ArmL", {-30, 0, -50}},
                    {"ArmR", {30, 0, 35}},     {"ForearmL", {-30, 0, 0}}, {"ForearmR", {-20, 0, 0}}};
    // The right thigh whips from 35 in the wind-up to -55 here and -85 in the follow-through,
    // while the spine's y twist reverses from -15 to 12 and then 15.
    const Pose strike{{"ThighR", {-55, 0, 3}}, {"ShinR", {10, 0, 0}},    {"FootR", {25, 0, 0}},   {"ThighL", {-20, 0, -3}},
                      {"ShinL", {30, 0, 0}},   {"FootL", {-10, 0, 0}},   {"Spine", {10, 12, 0}},  {"ArmL", {-40, 0, -60}},
                      {"ArmR", {40, 0, 40}},   {"ForearmL", {-25, 0, 0}}, {"ForearmR", {-15, 0, 0}}};
    const Pose follow = with(strike, {{"ThighR", {-85, 0, 3}}, {"ShinR", {20, 0, 0}}, {"Spine", {8, 15, 0}}});
    const Pose crouch = with(kStand, {{"ThighL", {-40, 0, -4}}, {"ThighR", {-40, 0, 4}}, {"ShinL", {70, 0, 0}},
                                      {"ShinR", {70, 0, 0}},   {"FootL", {-25, 0, 0}},  {"FootR", {-25, 0, 0}},
                                      {"Spine", {20, 0, 0}},   {"ArmL", {30, 0, -15}},  {"ArmR", {30, 0, 15}}});
    const Pose leap = with(kArmsUp, {{"ThighL", {-10, 0, -4}}, {"ThighR", {-10, 0, 4}}, {"ShinL", {25, 0, 0}},
                                     {"ShinR", {25, 0, 0}},    {"FootL", {25, 0, 0}},   {"FootR", {25, 0, 0}}});
    // Replaces all six leg bones of the leap and keeps its raised arms, so only the knees and feet
    // absorb the landing.
    const Pose land = with(leap, {{"ThighL", {-25, 0, -4}}, {"ThighR", {-25, 0, 4}}, {"ShinL", {40, 0, 0}},
                                  {"ShinR", {40, 0, 0}},    {"FootL", {-15, 0, 0}},  {"FootR", {-15, 0, 0}}});
    const Pose pump = with(kStand, {{"ArmL", {0, 0, -140}}, {"ArmR", {0, 0, 140}}, {"ForearmL", {-80, 0, 0}},
                                    {"ForearmR", {-80, 0, 0}}, {"Head", {-15, 0, 0}}});
    // The order matters: kStand names every bone of kArmsUp, so swapping the arguments would put
    // the arms back down.
    const Pose up = with(kStand, kArmsUp);
    // Opens on the mirrored stride, with the left foot planted and the right leg already behind,
    // ready to swing. The dance is pump and up in turn, ending with the arms raised.
    return build_rig_clip("Shot", false,
                          {{0, mirrored(kStride)},
                           {0.08f, back},
                           {0.2f, strike},
                           {0.4f, follow},
                           {0.8f, kStand},
                           {1.1f, crouch},
                           {1.4f, leap, 0.22f, false},
                           {1.7f, land},
                           {2.0f, pump},
                           {2.35f, up},
                           {2.7f, pump},
                           {3.1f, up}});
}

// Finds a clip by its state's name on the first layer of the models' controller. A missing name
// throws, so renaming a state there stops the scene from building instead of leaving a figure
// without its animation.
std::shared_ptr<const tl::AnimationClip> borrowed(const tl::AnimatorController& model, const char* state) {
    for (const auto& s : model.layers().at(0).states)
        if (s.name == state) return s.clip;
    throw std::invalid_argument(std::string("the models' controller has no state ") + state);
}

// Lets `state` be entered from whichever state is current once "Set" equals `value`. The name must
// match the one given to add_state.
void on_set(tl::AnimatorController& c, int layer, const char* state, int value, float blend) {
    c.add_any_state_transition(layer, state).when("Set", tl::Cond::Equals, static_cast<float>(value)).blend(blend);
}

}  // namespace

// `model` must have the states "Midfield Idle" and "Tired" on its first layer. Each call builds a
// new controller, so runners and joggers can have different run speeds; `run_speed` touches no
// state but Run.
std::shared_ptr<const tl::AnimatorController> make_match_player_controller(const tl::AnimatorController& model,
                                                                           float run_speed) {
    auto c = std::make_shared<tl::AnimatorController>();
    // A point's start: everyone waits ready until the first press.
    c->add_parameter("Set", tl::ParamType::Int, 5);
    const int base = c->add_layer("Base");
    c->add_state(base, "Ready", borrowed(model, "Midfield Idle"));
    c->add_state(base, "Run", run_clip(), run_speed);
    c->add_state(base, "Fall", fall_clip());
    c->add_state(base, "Tackle", tackle_clip());
    c->add_state(base, "Shot", shot_clip());
    c->add_state(base, "Beaten", borrowed(model, "Tired"));
    on_set(*c, base, "Run", 0, 0.15f);
    on_set(*c, base, "Fall", 1, 0.1f);
    on_set(*c, base, "Tackle", 2, 0.1f);
    // The shortest blend of the six, as the wind-up is reached at 0.08 and the strike at 0.2.
    on_set(*c, base, "Shot", 3, 0.08f);
    on_set(*c, base, "Beaten", 4, 0.3f);
    on_set(*c, base, "Ready", 5, 0.2f);
    return c;
}

std::shared_ptr<const tl::AnimatorController> make_match_keeper_controller(const tl::AnimatorController& model) {
    auto c = std::make_shared<tl::AnimatorController>();
    // The default matches Ready's number below, so the keeper stays on his line until told
    // otherwise.
    c->add_parameter("Set", tl::ParamType::Int, 5);
    const int base = c->add_layer("Base");
    c->add_state(base, "Ready", borrowed(model, "GK Idle"));
    // Facing the runner, the keeper's right is the world's +x, where the shot goes.
    c->add_state(base, "Dive", borrowed(model, "GK Jump Right"));
    // The same number means something else here: 1 is a dive for the keeper but a fall for the
    // players. The values 0, 2, 3 and 4 have no transition and leave him in his current state.
    on_set(*c, base, "Dive", 1, 0.08f);
    on_set(*c, base, "Ready", 5, 0.2f);
    return c;
}
