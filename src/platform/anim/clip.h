#pragma once
// Clips: keyframed tracks on the animated object and its children, and marked frames that
// call a named operation on the animated object. Clips are authored in code:
//
//   auto wave = ClipBuilder("Wave").loop().interpolation(Interp::Smooth)
//                   .euler("Body/ArmR", {{0, {0, 0, 10}}, {0.5f, {0, 0, 80}}, {1, {0, 0, 10}}})
//                   .event(0.5f, "WaveTop")
//                   .build();
//
// A track names its object by a path of child names from the animated object ("" is the
// object itself, "Panel/Wipe", "Row[2]" for the third child named Row) and its property by
// a registered name (see property.h).
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/curve.h"
#include "platform/anim/property.h"

namespace tl {

struct ClipTrack {
    std::string path;
    std::string property;
    ValueKind kind = ValueKind::Float;
    KeyCurve curve;
};

struct ClipEvent {
    float time = 0;
    std::string name;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds; a state's normalized time is its time over this
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // by time
};

// The child at a path of names below `root` ("" is root itself); null when none matches.
Object* find_descendant(Object& root, std::string_view path);

class ClipBuilder {
public:
    explicit ClipBuilder(std::string name);

    ClipBuilder& loop(bool looping = true);
    // The clip's length; by default the time of its last key or marked frame.
    ClipBuilder& length(float seconds);
    // How the values of the tracks added from now on travel between keys.
    ClipBuilder& interpolation(Interp interp);

    using Keys1 = std::initializer_list<std::pair<float, float>>;
    using Keys2 = std::initializer_list<std::pair<float, Vec2>>;
    using Keys3 = std::initializer_list<std::pair<float, Vec3>>;
    using KeysColor = std::initializer_list<std::pair<float, Color>>;

    ClipBuilder& position(std::string path, Keys3 keys);
    ClipBuilder& euler(std::string path, Keys3 keys);  // degrees, each angle keyed on its own
    ClipBuilder& scale(std::string path, Keys3 keys);
    ClipBuilder& active(std::string path, std::initializer_list<std::pair<float, bool>> keys);
    ClipBuilder& anchored_position(std::string path, Keys2 keys);
    ClipBuilder& size_delta(std::string path, Keys2 keys);
    ClipBuilder& color(std::string path, std::string property, KeysColor keys);
    ClipBuilder& value(std::string path, std::string property, Keys1 keys);
    // Any registered property with keys of its kind's channel count.
    ClipBuilder& track(std::string path, std::string property, ValueKind kind, std::vector<ClipKey> keys);
    // A marked frame: at `time` the operation `name` is called on the animated object.
    ClipBuilder& event(float time, std::string name);

    std::shared_ptr<const AnimationClip> build();

private:
    template <class List, class Fn>
    ClipBuilder& add(std::string path, std::string property, ValueKind kind, const List& keys, Fn to_vec4);

    AnimationClip clip_;
    Interp interp_ = Interp::Smooth;
    bool length_set_ = false;
};

}  // namespace tl
