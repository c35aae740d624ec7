#pragma once
// A place sounds are played from. play_one_shot starts a clip once, over whatever is
// playing already; a null clip, or a source that is switched off, plays nothing.
#include <memory>

#include "platform/core/component.h"

namespace tl {

class AudioClip;

class AudioSource : public ComponentT<AudioSource> {
public:
    float volume() const { return volume_; }
    void set_volume(float volume) { volume_ = volume; }
    bool mute() const { return mute_; }
    void set_mute(bool mute) { mute_ = mute; }

    // volume_scale multiplies the source's own volume (0 plays silently, but still plays).
    void play_one_shot(const std::shared_ptr<AudioClip>& clip, float volume_scale = 1);

private:
    float volume_ = 1;
    bool mute_ = false;
};

}  // namespace tl
