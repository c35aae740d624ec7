/*
 * Turns slash-separated child paths into objects and assembles keyframed clips through chained
 * calls. The typed track calls widen their keys to four components in add(), which stamps them
 * with the builder's current interpolation and passes them to track(). Because that setting is
 * shared by the whole chain, it affects only tracks added after it changes. build() comes last: it
 * orders the marked frames, settles the length and gives the clip away.
 */
#include "platform/anim/clip.h"

#include <algorithm>
#include <cstdlib>

namespace tl {

// Walks down one name at a time, looking only at direct children. An empty path returns root
// itself, and a level without a match sets o to null, which ends the loop. A trailing slash
// changes nothing: "Panel/" leaves an empty rest after "Panel".
Object* find_descendant(Object& root, std::string_view path) {
    Object* o = &root;
    while (o && !path.empty()) {
        const size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        int nth = 0;
        if (!seg.empty() && seg.back() == ']') {
            const size_t open = seg.rfind('[');
            if (open != std::string_view::npos) {
                // For "Row[2]" the bracket sits at 3 and the size is 6, so one character from
                // position 4 is read and nth becomes 2. Text that is not a number gives 0, the
                // first match.
                nth = std::atoi(std::string(seg.substr(open + 1, seg.size() - open - 2)).c_str());
                seg = seg.substr(0, open);
            }
        }
        Object* next = nullptr;
        int seen = 0;
        for (Object* ch : o->children()) {
            if (ch->name() != seg) continue;
            // Only children with the wanted name advance the count, so siblings with other names
            // between them don't shift the index.
            if (seen++ == nth) {
                next = ch;
                break;
            }
        }
        o = next;
    }
    return o;
}

ClipBuilder::ClipBuilder(std::string name) { clip_.name = std::move(name); }

ClipBuilder& ClipBuilder::loop(bool looping) {
    clip_.loop = looping;
    return *this;
}

ClipBuilder& ClipBuilder::length(float seconds) {
    clip_.length = seconds;
    // The flag, not the value, marks an explicit length, so build() keeps even a zero or one
    // shorter than the last key.
    length_set_ = true;
    return *this;
}

ClipBuilder& ClipBuilder::interpolation(Interp interp) {
    interp_ = interp;
    return *this;
}

template <class List, class Fn>
ClipBuilder& ClipBuilder::add(std::string path, std::string property, ValueKind kind, const List& keys, Fn convert) {
    std::vector<ClipKey> frames;
    frames.reserve(keys.size());
    // The mode is stored per key and governs the stretch from that key to the next, so tracks
    // within one clip can differ.
    for (const auto& [t, v] : keys) frames.push_back({t, convert(v), interp_});
    return track(std::move(path), std::move(property), kind, std::move(frames));
}

ClipBuilder& ClipBuilder::position(std::string path, Keys3 keys) {
    return add(std::move(path), "localPosition", ValueKind::Vec3, keys, [](const Vec3& v) { return Vec4(v, 0); });
}

ClipBuilder& ClipBuilder::euler(std::string path, Keys3 keys) {
    return add(std::move(path), "localEuler", ValueKind::Rotation, keys, [](const Vec3& v) { return Vec4(v, 0); });
}

ClipBuilder& ClipBuilder::scale(std::string path, Keys3 keys) {
    return add(std::move(path), "localScale", ValueKind::Vec3, keys, [](const Vec3& v) { return Vec4(v, 0); });
}

ClipBuilder& ClipBuilder::active(std::string path, std::initializer_list<std::pair<float, bool>> keys) {
    const Interp saved = interp_;
    // A toggle has no meaningful value between 0 and 1, so its keys hold until the next one. The
    // saved mode is put back for the tracks that follow.
    interp_ = Interp::Step;
    add(std::move(path), "active", ValueKind::Toggle, keys, [](bool on) { return Vec4(on ? 1.0f : 0.0f, 0, 0, 0); });
    interp_ = saved;
    return *this;
}

ClipBuilder& ClipBuilder::anchored_position(std::string path, Keys2 keys) {
    return add(std::move(path), "anchoredPosition", ValueKind::Vec2, keys, [](const Vec2& v) { return Vec4(v, 0, 0); });
}

ClipBuilder& ClipBuilder::size_delta(std::string path, Keys2 keys) {
    return add(std::move(path), "sizeDelta", ValueKind::Vec2, keys, [](const Vec2& v) { return Vec4(v, 0, 0); });
}

ClipBuilder& ClipBuilder::color(std::string path, std::string property, KeysColor keys) {
    return add(std::move(path), std::move(property), ValueKind::Color, keys, [](const Color& c) { return to_vec4(c); });
}

ClipBuilder& ClipBuilder::value(std::string path, std::string property, Keys1 keys) {
    return add(std::move(path), std::move(property), ValueKind::Float, keys, [](float v) { return Vec4(v, 0, 0, 0); });
}

ClipBuilder& ClipBuilder::track(std::string path, std::string property, ValueKind kind, std::vector<ClipKey> keys) {
    // Keys may arrive in any order, since KeyCurve sorts them by time.
    clip_.tracks.push_back({std::move(path), std::move(property), kind, KeyCurve(channel_count(kind), std::move(keys))});
    return *this;
}

ClipBuilder& ClipBuilder::event(float time, std::string name) {
    clip_.events.push_back({time, std::move(name)});
    return *this;
}

std::shared_ptr<const AnimationClip> ClipBuilder::build() {
    // Stable, so marked frames at the same time keep the order in which they were added.
    std::stable_sort(clip_.events.begin(), clip_.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    if (!length_set_) {
        float end = 0;
        for (auto& t : clip_.tracks) end = std::max(end, t.curve.end_time());
        for (auto& e : clip_.events) end = std::max(end, e.time);
        clip_.length = end;
    }
    // Moves the clip out, so the builder no longer holds its tracks and events and should not be
    // built from again.
    return std::make_shared<const AnimationClip>(std::move(clip_));
}

}  // namespace tl
